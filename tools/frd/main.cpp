// frd: make, inspect, check, cut and convert Tarnwick flight data files.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "commands.h"
#include "common/printable.h"
#include "data/safe_output.h"
#include "flight_position.h"
#include "failure.h"
#include "record_columns.h"
#include "tarnwick/version.h"

namespace tarnwick::frd {

namespace {

// Builds the extra help that dump and make print after their usage text, through the MoreHelp
// entry of the command table. The names come from RecordColumns, so the list follows the record
// layout with no second copy to keep in step.
std::string FieldList() {
    std::string text = "\nFields (one per value of the 772-byte record, in record order):\n";
    std::string line = " ";
    for (const RecordColumn &column : RecordColumns()) {
        if (line.size() + column.Name.size() > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + column.Name;
    }
    // The loop only flushes a line when the next name does not fit, so the last line is still
    // pending here and has to be added by hand.
    return text + line + "\n";
}

}  // namespace

// What every command that writes a file says about -o.
#define OUTPUT_HELP                                                                                     \
    "-o names a regular file or one that does not exist yet (- writes to standard output); it is\n"     \
    "written beside its place and put there whole. A read-only file, or one with several hard links,\n" \
    "is replaced only with --force.\n"
// These help texts are macros because the compiler joins only adjacent string literals; a named
// constant could not be glued into the usage strings below. The joined text is one literal, so a
// table entry can hold a plain pointer to it.
#define LENIENT_AND_OUTPUT_HELP "--lenient  replace bad values by the last good one of their column.\n" OUTPUT_HELP

// The one table behind both the command list that PrintOverview prints and the lookup in main. It
// is built on the first call and lives until the program ends, so callers may keep references into
// it. The order of the entries is the order in which the overview lists them.
const std::vector<Command> &Commands() {
    // Static because the check entry below keeps only the c_str() pointer of this text: a local
    // string would be gone after the first call and leave the table pointing at freed memory. It
    // also has to be declared before the table that reads it. The cast drops any fraction of the
    // step limit, so the help shows whole metres.
    static const std::string checkUsage =
        "usage: frd check FILE\n"
        "Reports a partial record at the end, more records than the plug-in loads (250000), NaN or\n"
        "infinite values, latitudes or longitudes out of range, position jumps farther than an aircraft\n"
        "flies in 1/25 s (" +
        std::to_string(static_cast<int>(tarnwick::flight_position::kLongestStepMetres)) +
        " m), and a file name the file dialog does not list. Exit code 0 only when\n"
        "the file is clean.\n";
    // The entries are filled by position: name, summary, usage text, options that take a value,
    // the function to run, a function for more help or null, and flags that stand alone. An option
    // has to be in the right one of the two lists, since RunCommand hands both to Arguments to
    // read the command line with. The check entry stops before the flags, which leaves that list
    // empty.
    static const std::vector<Command> commands = {
        {"info",
         "what a data file holds",
         "usage: frd info FILE\n"
         "Prints the number of records, the bytes after the last whole record, the duration at 25 records\n"
         "a second, the first and last position, and per field its minimum, maximum, how many records\n"
         "change it and how many NaN and infinite values it holds.\n",
         {},
         RunInfo,
         nullptr,
         {}},
        {"dump",
         "records as CSV",
         "usage: frd dump FILE [--fields A,B,...] [--from N --to M]\n"
         "Writes CSV to standard output: a header of field names, then one line per record, each value\n"
         "in the shortest text that reads back to the same bits (NaNs as nan, -nan or nan(0xBITS)).\n"
         "--from and --to choose data points, counted from 1 as the control window counts them.\n",
         {"--fields", "--from", "--to"},
         RunDump,
         FieldList,
         {}},
        {"make",
         "a data file from CSV",
         "usage: frd make CSV -o FILE\n"
         "The reverse of dump: the CSV's first line names the columns (any subset of the fields, in any\n"
         "order); fields it does not name are 0. A bad value, an unknown column or a short row is an\n"
         "error naming the line and column, and nothing is written. CSV as RFC 4180 has it: quoted\n"
         "cells may hold commas, doubled quotes and line breaks. CSV - reads standard input.\n" OUTPUT_HELP,
         {"-o"},
         RunMake,
         FieldList,
         {"--force"}},
        {"cut",
         "a segment of a data file",
         "usage: frd cut FILE --from N --to M -o OUT\n"
         "Writes data points N to M (counted from 1, as the control window counts them) record for\n"
         "record, as the plug-in's Save Segment writes the segment marked from N to M.\n" OUTPUT_HELP,
         {"--from", "--to", "-o"},
         RunCut,
         nullptr,
         {"--force"}},
        {"check", "what would make playback misbehave", checkUsage.c_str(), {}, RunCheck, nullptr},
        {"import-g1000",
         "a G1000 / Perspective data log as a data file",
         "usage: frd import-g1000 LOG.csv -o FILE [--lenient] [--force]\n"
         "Reads a Garmin G1000 / Perspective data log (log_*.csv: #airframe_info line, units line,\n"
         "column names, one row a second), finds its columns by name, skips the rows before the first\n"
         "position fix and resamples the rest to 25 records a second (linear; headings the short way\n"
         "round; gaps longer than 5 s are reported). A log cut off in the middle of a line keeps its\n"
         "whole rows, with a warning. The order of day and month in dates is decided once for the\n"
         "whole log, by its first date that can be read only one way; times after midnight follow on\n"
         "the next day, with or without a date column. A value that is NaN, infinite or out of its\n"
         "physical range is an error naming its line and column; with --lenient it takes the last\n"
         "good value of its column instead and the summary counts them.\n" LENIENT_AND_OUTPUT_HELP,
         {"-o"},
         RunImportG1000,
         ImportG1000Help,
         {"--force", "--lenient"}},
        {"import",
         "flights of other formats as data files",
         "usage: frd import FILE... -o OUT [--format FORMAT] [--no-estimate] [--altitude msl|ellipsoid]\n"
         "                  [--alt-unit ft|m] [--columns NAME=FIELD,...] [--date YYYY-MM-DD]\n"
         "Reads IGC, GPX, KML/KMZ, X-Plane .fdr (versions 4 and 1), readsb ADS-B traces (.json, .json.gz),\n"
         "G1000 data logs and CSV, the format told by the content (and the name where the content does\n"
         "not tell), or forced with --format igc|gpx|kml|fdr|readsb|csv|g1000. OUT is the data file of one\n"
         "input, or an existing folder for any number, each output named after its input (NAME.frd; a\n"
         "file holding several flights gives NAME-1.frd, NAME-2.frd, ...). Each flight is resampled to\n"
         "25 records a second from its own clock (linear, angles the short way round; gaps longer than\n"
         "5 s are reported; a cut-off last line is left out with a warning). Nothing is written unless\n"
         "every input reads.\n"
         "--no-estimate leaves what the source lacks at its defaults; --altitude ellipsoid takes GPX ele\n"
         "as above the WGS-84 ellipsoid.\n" OUTPUT_HELP,
         {"-o", "--format", "--altitude", "--alt-unit", "--columns", "--date"},
         RunImport,
         ImportHelp,
         {"--no-estimate", "--force"}},
        {"to-fdr",
         "a data file as an X-Plane .fdr file",
         "usage: frd to-fdr FILE -o OUT.fdr [--version 4|1] [--aircraft PATH]\n"
         "Writes X-Plane's flight-data-recorder text format. Version 4 (the default, what X-Plane 11 and\n"
         "12 read): one row per record of time of day (from 00:00:00), longitude, latitude, altitude (ft\n"
         "MSL), heading, pitch, roll, then one column per DREF line (speeds, flight path, flaps, gear,\n"
         "trim and the engines' datarefs). Version 1: one DATA row per record: time, position,\n"
         "attitude, speeds, controls (as ratios of a nominal 20 degree travel), flaps, gear, trim,\n"
         "markers and the engine columns; columns the record has no value for hold 0 (OAT 15 C,\n"
         "altimeter 29.92). --aircraft names the ACFT line (a path from the X-Plane folder, one line).\n" OUTPUT_HELP,
         {"-o", "--aircraft", "--version"},
         RunToFdr,
         nullptr,
         {"--force"}},
        {"to-kml",
         "a data file as a KML track (Google Earth)",
         "usage: frd to-kml FILE -o OUT.kml\n"
         "Writes a KML 2.2 gx:Track of the records, one point a second (every 25th record): time from\n"
         "1970-01-01 (the record holds no date), position, altitude absolute (metres MSL), and\n"
         "gx:angles heading, tilt (pitch) and roll.\n" OUTPUT_HELP,
         {"-o"},
         RunToKml,
         nullptr,
         {"--force"}},
        {"to-gpx",
         "a data file as a GPX 1.1 track",
         "usage: frd to-gpx FILE -o OUT.gpx\n"
         "Writes a GPX 1.1 track of the records, one point a second (every 25th record): lat, lon, ele\n"
         "(metres MSL) and time from 1970-01-01 (the record holds no date).\n" OUTPUT_HELP,
         {"-o"},
         RunToGpx,
         nullptr,
         {"--force"}},
        {"from-fdr",
         "an X-Plane .fdr file as a data file",
         "usage: frd from-fdr IN.fdr -o FILE [--lenient] [--force]\n"
         "Reads X-Plane's flight-data-recorder text format, version 1, and resamples its rows to 25\n"
         "records a second, the columns to-fdr writes going back to their fields. A value that is\n"
         "NaN, infinite or out of its physical range is an error naming its line and column.\n" LENIENT_AND_OUTPUT_HELP,
         {"-o"},
         RunFromFdr,
         nullptr,
         {"--force", "--lenient"}},
    };
    return commands;
}

namespace {

// An error message as one line of reasonable length, whatever input it quotes.
std::string OneLine(const char *text) {
    // Counted in bytes of the printable form. A message of exactly 400 bytes stays as it is; one
    // of 401 is cut to 400 and gets three dots, 403 in all.
    constexpr std::size_t kLongest = 400;
    // Converted before the length is tested, so the limit holds for the text that is really
    // printed, whatever length the conversion gives it.
    std::string line = tarnwick::tools::Printable(text);
    if (line.size() > kLongest) line = line.substr(0, kLongest) + "...";
    return line;
}

// Serves both a request for help and a call without arguments; it goes to standard output in
// either case, and main picks the exit code.
void PrintOverview() {
    std::printf(
        "usage: frd COMMAND [ARGUMENTS]   (frd COMMAND --help for one command)\n\n"
        "Makes, inspects, checks, cuts and converts Tarnwick flight data files (.frd: records of\n"
        "772 bytes, 25 a second).\n\nCommands:\n");
    // Names are padded to 13 columns so that the summaries line up. The longest name now,
    // import-g1000, has 12 characters; one of more than 13 would push its own summary out of line.
    for (const Command &command : Commands()) std::printf("  %-13s %s\n", command.Name, command.Summary);
    std::printf(
        "\nOutput files are written beside their target and put in its place whole; an interrupted\n"
        "command leaves nothing behind.\n"
        "Exit codes: 0 success, 1 failure (or problems found by check), 2 a wrong command line.\n");
}

// Runs one command and turns its outcome into the process exit code: 2 for a wrong command line, 1
// for a failure, otherwise whatever the command returns. The arguments start after the command
// name.
int RunCommand(const Command &command, std::vector<std::string> args) {
    try {
        // Built inside the try block so that a UsageError thrown while the options are read ends
        // in the handler below, like one thrown by the command itself.
        Arguments arguments(std::move(args), command.ValueOptions, command.Flags);
        // Tested before Run, so a request for help does none of the command's work.
        if (arguments.WantsHelp()) {
            // MoreHelp returns a temporary string; it lives until the end of this full expression,
            // so the pointer from c_str() stays valid while printf uses it. Storing that pointer
            // in a variable first would leave it dangling.
            std::printf("%s%s", command.Usage, command.MoreHelp != nullptr ? command.MoreHelp().c_str() : "");
            return 0;
        }
        // The result is passed on unchanged, which lets a command report a negative outcome
        // without throwing, such as exit code 1 from check for a file with problems.
        return command.Run(arguments);
    } catch (const UsageError &error) {
        // Handlers are tried from top to bottom, so this one has to stay ahead of the more general
        // ones: a base class caught earlier would turn exit code 2 into 1. Only this message
        // points to the command's help, as the others are not about how it was called.
        std::fprintf(stderr, "frd %s: %s (frd %s --help)\n", command.Name, OneLine(error.what()).c_str(), command.Name);
        return 2;
    } catch (const Failure &error) {
        std::fprintf(stderr, "frd %s: %s\n", command.Name, OneLine(error.what()).c_str());
        return 1;
    } catch (const std::exception &error) {
        // Catches what the library throws, such as std::bad_alloc. Without it such an exception
        // would leave main and end the program through std::terminate, with no message of this
        // form and no exit code 1.
        std::fprintf(stderr, "frd %s: %s\n", command.Name, OneLine(error.what()).c_str());
        return 1;
    }
}

}  // namespace

}  // namespace tarnwick::frd

// Answers the global options itself and hands everything else to the command table. The global
// names are tested first, so a table entry called help would never be reached.
int main(int argc, char **argv) {
    // Comes before any command runs, so the handling of signals is in place by the time the first
    // temporary output file can exist.
    tarnwick::RemoveTemporaryFilesOnSignals();
    // Has to come before argv[1] is read: with no arguments that pointer is null, and a
    // std::string cannot be made from null. The text is the same as for --help, but the exit code
    // is 2, so a script can tell a missing command from a request for help.
    if (argc < 2) {
        tarnwick::frd::PrintOverview();
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        tarnwick::frd::PrintOverview();
        return 0;
    }
    if (name == "--version") {
        std::printf("frd %s\n", TARNWICK_VERSION);
        return 0;
    }
    // The name has to match exactly; abbreviations are not accepted. The command gets what follows
    // its name: for "frd cut a.frd --from 1" argc is 5 and the vector holds a.frd, --from and 1.
    // With argc 2 both ends of the range are equal and the vector is empty.
    for (const tarnwick::frd::Command &command : tarnwick::frd::Commands())
        if (name == command.Name)
            return tarnwick::frd::RunCommand(command, std::vector<std::string>(argv + 2, argv + argc));
    // The name is raw input from the command line, so it goes through Printable like the text of
    // error messages.
    std::fprintf(stderr, "frd: unknown command \"%s\" (frd --help lists them)\n",
                 tarnwick::tools::Printable(name).c_str());
    return 2;
}
