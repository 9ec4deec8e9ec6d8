// Pieces the subcommands share: data point ranges and writing tracks.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "failure.h"
#include "common/progress.h"
#include "record_columns.h"
#include "track.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;

// A macro, so that the same literal can be joined to another one at compile time. Both help texts
// are thus plain constant arrays, ready before the Command objects in other files build their
// std::string usage from them during start-up.
#define FRD_OUTPUT_HELP                                                                                 \
    "-o names a regular file or one that does not exist yet (- writes to standard output); it is\n"     \
    "written beside its place and put there whole. A read-only file, or one with several hard links,\n" \
    "is replaced only with --force.\n"
const char kOutputHelp[] = FRD_OUTPUT_HELP;
const char kLenientAndOutputHelp[] =
    "--lenient  replace bad values by the last good one of their column.\n" FRD_OUTPUT_HELP;
#undef FRD_OUTPUT_HELP

std::string FieldListHelp() {
    std::string text = "\nFields (one per value of the 772-byte record, in record order):\n";
    std::string line = " ";
    for (const RecordColumn &column : RecordColumns()) {
        // The blank added before each name is not counted here, so a line holds at most 79
        // characters: 70 plus a name of 8 still fits, a name of 9 starts a new line.
        if (line.size() + column.Name.size() > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + column.Name;
    }
    // The loop adds a line only when the next name overflows it, so the last one is added here.
    return text + line + "\n";
}

RecordRange PointRange(const Arguments &args, std::int64_t records, bool required) {
    // Called only for the error they raise when an option is missing; the values are read below.
    if (required) {
        args.RequiredOption("--from");
        args.RequiredOption("--to");
    }
    const std::int64_t from = args.Number("--from", 1);
    const std::int64_t to = args.Number("--to", records);
    // An empty file taken whole is the valid range 0 to -1, whose Count() is 0. With either option
    // given, the checks below reject it, as no data point exists.
    if (records == 0 && !args.Option("--from") && !args.Option("--to")) return {0, -1};
    if (from < 1 || from > records)
        throw Failure("--from " + std::to_string(from) + " is not a data point of the file (1 to " +
                      std::to_string(records) + ")");
    if (to < from || to > records)
        throw Failure("--to " + std::to_string(to) + " must lie between --from and the last data point (" +
                      std::to_string(records) + ")");
    // From numbers counted from 1 to indices, both ends included: --from 101 --to 200 becomes 100
    // to 199, a Count() of 100.
    return {from - 1, to - 1};
}

namespace {

// The output's path, once it is known not to be one of the inputs.
const std::string &NotAnInput(const std::string &output, const std::vector<std::string> &inputs) {
    if (output == "-") return output;
    for (const std::string &input : inputs) {
        std::error_code error;
        // An output that does not exist yet cannot be compared; the call then returns false and
        // the path is accepted.
        if (input != "-" && std::filesystem::equivalent(output, input, error) && !error)
            throw Failure(output + " is also an input (" + input +
                          "): refused, as writing it would replace its source");
    }
    return output;
}

}  // namespace

InputText OpenInput(const std::string &path) {
    InputText input;
    if (path == "-") {
        input.IsStandardInput = true;
        return input;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Some systems let a folder be opened for reading and fail only at the first read, so it is
    // refused by name here. If the status itself cannot be had, the open below decides.
    if (!error && std::filesystem::is_directory(status)) throw Failure("cannot open " + path + ": it is a folder");
    // Binary mode keeps stream positions equal to byte offsets, which progress compares with
    // Bytes.
    input.File.open(path, std::ios::binary);
    if (!input.File) throw Failure("cannot open " + path);
    if (!error && std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error) input.Bytes = static_cast<std::int64_t>(size);
    }
    return input;
}

// Chosen at each call instead of stored, so an InputText can be moved without leaving a reference
// to the old File.
std::istream &InputText::Stream() { return IsStandardInput ? std::cin : File; }

// Both arguments are evaluated before out_ is constructed, so an output that is also an input is
// refused before it is opened.
CommandOutput::CommandOutput(const Arguments &args, const std::string &path, const std::vector<std::string> &inputs)
    : out_(NotAnInput(path, inputs), [&] {
          tarnwick::OutputRules rules;
          rules.Force = args.Flag("--force");
          rules.DashIsStandardOutput = true;
          return rules;
      }()) {
    if (!out_.IsOpen()) throw Failure(out_.Error());
}

void CommandOutput::Commit() {
    if (!out_.Commit()) throw Failure(out_.Error());
}

std::int64_t WriteTrackFile(const Track &track, CommandOutput &out) {
    RequireReasonableLength(track);
    // Serves the progress display only; the result is the count of records really handed to the
    // output.
    const std::int64_t total = static_cast<std::int64_t>(CountResampledRows(track.Samples));
    Progress progress("writing " + out.Name(), total);
    std::int64_t written = 0;
    WriteTrackRecords(track, [&](const unsigned char *records, std::size_t count) {
        out.Write(records, count * kRecordSize);
        written += static_cast<std::int64_t>(count);
        progress.Update(written);
    });
    out.Commit();
    return written;
}

}  // namespace tarnwick::frd
