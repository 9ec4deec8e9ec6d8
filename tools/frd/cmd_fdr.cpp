// frd to-fdr and from-fdr: X-Plane's flight-data-recorder text files.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "commands.h"
#include "failure.h"
#include "formats/fdr_format.h"
#include "common/progress.h"
#include "formats/fdr4_format.h"
#include "formats/format_registry.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;


namespace {

// The ACFT line holds one line of text: a newline would start lines of its own.
std::string AircraftOption(const Arguments &args) {
    // Without --aircraft the text is empty and goes to the header function as it is.
    const std::string aircraft = args.Option("--aircraft").value_or("");
    // The cast keeps the bytes of UTF-8 letters from counting as control characters where char is
    // signed, so a path with accents is accepted. 0x7f is the delete character, which the first
    // comparison does not cover.
    for (char c : aircraft)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw UsageError(
                "--aircraft must be one line of text (a path from the X-Plane folder), without control characters");
    return aircraft;
}

}  // namespace

// The whole command line is judged before the input is opened, so a wrong option ends the command
// with no file touched. Rows are then written as they are made, so memory does not grow with the
// length of the flight.
int RunToFdr(Arguments &args) {
    const std::string input = args.Positional("FILE");
    const std::string output = args.RequiredOption("-o");
    const std::string aircraft = AircraftOption(args);
    const std::int64_t version = args.Number("--version", 4);
    if (version != 1 && version != 4) throw UsageError("--version takes 4 or 1");
    args.Finish();
    RecordFileReader file(input);
    // Made after the reader, so an input that cannot be opened is reported before any output is
    // begun. The list keeps the output from replacing the input.
    CommandOutput out(args, output, {input});
    const std::string comment = "Tarnwick flight " + std::filesystem::path(input).filename().string();
    const std::string header = version == 4 ? Fdr4HeaderText(comment, aircraft) : FdrHeaderText(comment, aircraft);
    out.Write(header.data(), header.size());
    Progress progress("writing " + output, file.Records());
    // Used by version 1 only, and filled anew for each record.
    double row[kFdrColumns];
    ForEachChunk(file, {0, file.Records() - 1}, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        for (std::int64_t i = 0; i < count; ++i) {
            const unsigned char *record = chunk + i * kRecordSize;
            // The time is worked out from the record's index and not summed up, so rounding errors
            // do not build up over a long flight: index 250 is 10.0 s.
            const double seconds = static_cast<double>(at + i) / kRecordsPerSecond;
            std::string line;
            if (version == 4) {
                line = Fdr4RowLine(record, seconds);
            } else {
                // Version 1 goes through an array of fixed columns, which FdrDataLine then turns
                // into text; version 4 makes its line straight from the record.
                FdrRowFromRecord(record, seconds, row);
                line = FdrDataLine(row);
            }
            out.Write(line.data(), line.size());
        }
        progress.Update(at + count);
    });
    // Commit comes after the last row and before the report, so the message appears only when the
    // file is complete.
    out.Commit();
    std::fprintf(out.Report(), "wrote %lld rows (version %lld) to %s\n", static_cast<long long>(file.Records()),
                 static_cast<long long>(version), out.Name().c_str());
    return 0;
}

const Command kToFdrCommand = {
    "to-fdr",
    "a data file as an X-Plane .fdr file",
    std::string("usage: frd to-fdr FILE -o OUT.fdr [--version 4|1] [--aircraft PATH]\n"
                "Writes X-Plane's flight-data-recorder text format. Version 4 (the default, what X-Plane 11 and\n"
                "12 read): one row per record of time of day (from 00:00:00), longitude, latitude, altitude (ft\n"
                "MSL), heading, pitch, roll, then one column per DREF line (speeds, flight path, flaps, gear,\n"
                "trim and the engines' datarefs). Version 1: one DATA row per record: time, position,\n"
                "attitude, speeds, controls (as ratios of a nominal 20 degree travel), flaps, gear, trim,\n"
                "markers and the engine columns; columns the record has no value for hold 0 (OAT 15 C,\n"
                "altimeter 29.92). --aircraft names the ACFT line (a path from the X-Plane folder, one line).\n") +
        kOutputHelp,
    {"-o", "--aircraft", "--version"},
    RunToFdr,
    nullptr,
    {"--force"}};

// The data passes through three forms: ReadFdr turns the text into rows, TrackFromFdr turns the
// rows into a track, and WriteTrackFile resamples the track to 25 records a second.
int RunFromFdr(Arguments &args) {
    const std::string input = args.Positional("IN.fdr");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    InputText in = OpenInput(input);
    CommandOutput out(args, output, {input});
    // Both reading steps add to this one list. It is printed only after both have succeeded; when
    // either throws, the error stands alone.
    std::vector<std::string> warnings;
    const FdrFile fdr = ReadFdr(in.Stream(), warnings);
    const Track track = TrackFromFdr(fdr, warnings, args.Flag("--lenient"));
    for (const std::string &warning : warnings) Warn(warning);
    const std::int64_t records = WriteTrackFile(track, out);
    WarnAboutLength(records);
    // The two counts differ by design: rows are those of the source, records those after
    // resampling. The duration follows from the records, so 250 records are 10.0 s.
    std::fprintf(out.Report(), "read %zu rows into %lld records (%.1f s) in %s%s\n", fdr.Rows.size(),
                 static_cast<long long>(records), static_cast<double>(records) / kRecordsPerSecond, out.Name().c_str(),
                 ReplacedNote(track).c_str());
    return 0;
}

// --lenient and --force stand in the last list because they take no value; only -o does.
const Command kFromFdrCommand = {
    "from-fdr",
    "an X-Plane .fdr file as a data file",
    std::string("usage: frd from-fdr IN.fdr -o FILE [--lenient] [--force]\n"
                "Reads X-Plane's flight-data-recorder text format, version 1, and resamples its rows to 25\n"
                "records a second, the columns to-fdr writes going back to their fields. A value that is\n"
                "NaN, infinite or out of its physical range is an error naming its line and column.\n") +
        kLenientAndOutputHelp,
    {"-o"},
    RunFromFdr,
    nullptr,
    {"--force", "--lenient"}};

}  // namespace tarnwick::frd
