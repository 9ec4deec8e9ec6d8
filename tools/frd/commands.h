#pragma once
// The subcommands of frd. Each returns the process's exit code and throws
// Failure or UsageError for the one-line error message.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cli.h"
#include "data/safe_output.h"
#include "record_file.h"

namespace tarnwick::frd {

// One subcommand: its name, its line in the overview, its --help text and
// the function that runs it. Each is defined beside its Run.
struct Command {
    const char *Name;
    const char *Summary;
    std::string Usage;  // the --help text
    std::vector<std::string> ValueOptions;
    int (*Run)(Arguments &args);
    std::string (*MoreHelp)();            // appended to Usage, or null
    std::vector<std::string> Flags = {};  // options without a value
};

extern const Command kInfoCommand, kDumpCommand, kMakeCommand, kCutCommand, kCheckCommand, kImportG1000Command,
    kImportCommand, kToFdrCommand, kToKmlCommand, kToGpxCommand, kFromFdrCommand;

// What every command that writes a file says about -o (and --lenient).
extern const char kOutputHelp[];
extern const char kLenientAndOutputHelp[];
// The record's fields, for the help of dump and make.
std::string FieldListHelp();

// Records `First` to `Last` (indices), from data point numbers counted from
// 1 as the control window counts them.
struct RecordRange {
    std::int64_t First, Last;
    std::int64_t Count() const { return Last - First + 1; }
};
// --from and --to of a file of `records`; without them the whole file.
RecordRange PointRange(const Arguments &args, std::int64_t records, bool required);

// Streams the chosen records in chunks to `visit(chunk bytes, records in it, index of the first)`.
template <typename Visit>
void ForEachChunk(RecordFileReader &file, RecordRange range, Visit visit) {
    std::vector<unsigned char> chunk;
    file.Seek(range.First);
    for (std::int64_t at = range.First; at <= range.Last;) {
        const std::int64_t got = file.Read(std::min(kChunkRecords, range.Last - at + 1), chunk);
        visit(chunk.data(), got, at);
        at += got;
    }
}

// An input text file, or standard input for "-"; throws Failure when it
// cannot be opened. `Bytes` is its size when known (a regular file), else -1.
struct InputText {
    std::ifstream File;
    bool IsStandardInput = false;
    std::int64_t Bytes = -1;
    std::istream &Stream();
};
InputText OpenInput(const std::string &path);

// Warns when the plug-in in older simulators would not load all of a file's
// records; `howToSplit` says how the command writes it in parts ("" none).
void WarnAboutLength(std::int64_t records, const char *howToSplit = "");


// The output file of a command (-o): a regular file or none, replaced whole
// when complete; "-" is standard output. --force replaces a read-only or
// multiply linked file.
class CommandOutput {
public:
    // Throws Failure when the target cannot be written, or is one of the
    // command's `inputs` (the same file, by its device and inode, whatever
    // the names): it would replace its source.
    CommandOutput(const Arguments &args, const std::string &path, const std::vector<std::string> &inputs);
    void Write(const void *data, std::size_t size) { out_.Write(data, size); }
    // Puts the file in place; throws Failure.
    void Commit();
    // Where the command reports what it wrote: standard error when the
    // output itself goes to standard output.
    std::FILE *Report() const { return out_.IsStandardOutput() ? stderr : stdout; }
    const std::string &Name() const { return out_.Target(); }

private:
    tarnwick::SafeOutput out_;
};

// Writes a track's records to a data file; returns how many.
struct Track;
// For an import's summary: "; N bad values took ..." when --lenient replaced any.
std::string ReplacedNote(const Track &track);
std::int64_t WriteTrackFile(const Track &track, CommandOutput &out);

}  // namespace tarnwick::frd
