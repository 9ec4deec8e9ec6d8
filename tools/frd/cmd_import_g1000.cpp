// frd import-g1000: a G1000 / Perspective data log as a data file.
#include <cstdio>
#include <fstream>

#include "commands.h"
#include "failure.h"
#include "formats/g1000_import.h"
#include "formats/g1000_mapping.h"

namespace tarnwick::frd {


// The leading newline leaves a blank line between the usage text, which ends in a newline itself,
// and the mapping appended to it.
std::string ImportG1000Help() { return "\n" + DescribeG1000Mapping(); }

// The target is opened before the log is parsed, so an output that cannot be written stops the
// command early. Nothing is put in its place until WriteTrackFile commits, after the whole log has
// been read and converted.
int RunImportG1000(Arguments &args) {
    const std::string input = args.Positional("LOG.csv");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    InputText in = OpenInput(input);
    CommandOutput out(args, output, {input});
    // Reading and conversion add to this one list, and it is printed once both have returned.
    std::vector<std::string> warnings;
    const G1000Log log = ReadG1000Log(in.Stream(), warnings);
    const G1000Import imported = TrackFromG1000Log(log, warnings, args.Flag("--lenient"));
    for (const std::string &warning : warnings) Warn(warning);
    const std::int64_t records = WriteTrackFile(imported.Flight, out);
    WarnAboutLength(records);
    // The cast to double keeps the fraction of a second: 260 records at 25 a second are 10.4 s,
    // not 10. Taking front() needs at least one sample in the track. Without an airframe name the
    // text reads "rows of the log".
    std::fprintf(out.Report(),
                 "imported %zu rows of %s%s (from line %d, the first position fix; %d engine%s) into %lld records "
                 "(%.1f s) in %s%s\n",
                 imported.Flight.Samples.size(), log.Airframe.empty() ? "the log" : log.Airframe.c_str(),
                 log.Airframe.empty() ? "" : "'s log", imported.Flight.Samples.front().Line, imported.Engines,
                 imported.Engines == 1 ? "" : "s", static_cast<long long>(records),
                 static_cast<double>(records) / kRecordsPerSecond, out.Name().c_str(),
                 ReplacedNote(imported.Flight).c_str());
    return 0;
}

// Starts with its own separator, so the caller can append it unconditionally: no replaced values
// give an empty string and the summary ends at the file name.
std::string ReplacedNote(const Track &track) {
    if (track.ReplacedValues == 0) return "";
    return "; " + std::to_string(track.ReplacedValues) + " bad values took the last good value of their column";
}

// Exactly kPluginRecordLimit records give no warning, one more does. howToSplit must not be null,
// since its first character is read to decide whether the brackets are added.
void WarnAboutLength(std::int64_t records, const char *howToSplit) {
    if (records > kPluginRecordLimit)
        Warn(std::to_string(records) + " records: in X-Plane 10 and older the plug-in loads only the first " +
             std::to_string(kPluginRecordLimit) + (howToSplit[0] != '\0' ? std::string(" (") + howToSplit + ")" : ""));
}

// The extern declaration in commands.h gives this const object external linkage; without that
// include it would be local to this file. The values follow the member order of Command.
const Command kImportG1000Command = {
    "import-g1000",
    "a G1000 / Perspective data log as a data file",
    std::string("usage: frd import-g1000 LOG.csv -o FILE [--lenient] [--force]\n"
                "Reads a Garmin G1000 / Perspective data log (log_*.csv: #airframe_info line, units line,\n"
                "column names, one row a second), finds its columns by name, skips the rows before the first\n"
                "position fix and resamples the rest to 25 records a second (linear; headings the short way\n"
                "round; gaps longer than 5 s are reported). A log cut off in the middle of a line keeps its\n"
                "whole rows, with a warning. The order of day and month in dates is decided once for the\n"
                "whole log, by its first date that can be read only one way; times after midnight follow on\n"
                "the next day, with or without a date column. A value that is NaN, infinite or out of its\n"
                "physical range is an error naming its line and column; with --lenient it takes the last\n"
                "good value of its column instead and the summary counts them.\n") +
        kLenientAndOutputHelp,
    {"-o"},
    RunImportG1000,
    ImportG1000Help,
    {"--force", "--lenient"}};

}  // namespace tarnwick::frd
