// frd import: flights of any format frd reads, as data files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "commands.h"
#include "failure.h"
#include "formats/format_registry.h"

namespace tarnwick::frd {

namespace {

namespace fs = std::filesystem;

// Checks the values of --format, --altitude, --alt-unit and --max-records while no input has been
// opened yet. An empty string stands for an option that was not given. --columns and --date are
// passed on as typed.
ImportOptions ReadImportOptions(const Arguments &args) {
    ImportOptions options;
    options.Format = args.Option("--format").value_or("");
    const std::vector<std::string> &formats = ImportFormats();
    if (!options.Format.empty() && std::find(formats.begin(), formats.end(), options.Format) == formats.end())
        throw UsageError("--format " + options.Format + " is not one of " + FormatNames());
    const std::string altitude = args.Option("--altitude").value_or("msl");
    if (altitude != "msl" && altitude != "ellipsoid")
        throw UsageError("--altitude takes msl or ellipsoid, not " + altitude);
    options.AltitudeEllipsoid = altitude == "ellipsoid";
    options.AltitudeUnit = args.Option("--alt-unit").value_or("");
    if (!options.AltitudeUnit.empty() && options.AltitudeUnit != "ft" && options.AltitudeUnit != "m")
        throw UsageError("--alt-unit takes ft or m, not " + options.AltitudeUnit);
    options.Columns = args.Option("--columns").value_or("");
    options.Date = args.Option("--date").value_or("");
    // The flag is negative and the field positive: estimating is on unless --no-estimate is given.
    options.Estimate = !args.Flag("--no-estimate");
    options.MaxRecords = args.Number("--max-records", 0);
    // 0 is the inner value for no limit, so it must not be accepted when typed: the second
    // condition refuses 0 and 1 given by the user, but lets the default 0 through. Each part
    // starts where the one before ends, so a part of one record would get no further.
    if (options.MaxRecords < 0 || (args.Option("--max-records") && options.MaxRecords < 2))
        throw UsageError("--max-records takes a number of records, 2 or more");
    return options;
}

// "trace.json.gz" -> "trace", "flight.igc" -> "flight".
std::string Stem(const std::string &path) {
    // Two steps for a compressed file: "trace.json.gz" first loses ".gz" and then ".json". Only
    // the last extension goes otherwise, so "a.b.igc" gives "a.b".
    fs::path name = fs::path(path).filename();
    if (name.extension() == ".gz" || name.extension() == ".GZ") name = name.stem();
    return name.stem().string();
}

// One input after reading. Outputs[k] is the target of File.Flights[k], and RunImport indexes both
// with the same k.
struct Planned {
    std::string Input;
    ImportedFile File;
    std::vector<std::string> Outputs;  // one per flight
};

std::vector<std::string> OutputNames(const std::string &input, const std::string &output, bool folder,
                                     std::size_t flights) {
    // Standard output cannot be numbered like files, so it takes a single flight.
    if (output == "-") {
        if (flights > 1)
            throw Failure(input + " holds " + std::to_string(flights) +
                          " flights (or parts), and standard output takes one: give -o a folder");
        return {output};
    }
    // With a folder "out", the input "flight.igc" gives "out/flight.frd"; otherwise the name given
    // by -o is the base.
    const fs::path base = folder ? fs::path(output) / (Stem(input) + ".frd") : fs::path(output);
    // A single flight keeps the given name exactly: no number, and no extension added when it has
    // none.
    if (flights == 1) return {base.string()};
    std::vector<std::string> names;
    // Two flights written to "trip.frd" give "trip-1.frd" and "trip-2.frd". The base "trip" gives
    // the same names, because ".frd" is the default extension here.
    const std::string extension = base.has_extension() ? base.extension().string() : ".frd";
    for (std::size_t k = 1; k <= flights; ++k)
        names.push_back((base.parent_path() / (base.stem().string() + "-" + std::to_string(k) + extension)).string());
    return names;
}

// Reads every input before anything is written, and names each output.
std::vector<Planned> PlanImports(const std::vector<std::string> &inputs, const std::string &output, bool folder,
                                 const ImportOptions &options) {
    std::vector<Planned> plans;
    std::vector<std::string> taken;
    for (const std::string &input : inputs) {
        std::vector<std::string> warnings;
        Planned plan{input, {}, {}};
        try {
            plan.File = ImportFile(input, options, warnings);
        } catch (const Failure &failure) {
            // The input is named only when there are several, as with the warnings below; with one
            // input it is plain which file is meant.
            throw Failure(inputs.size() == 1 ? std::string(failure.what()) : input + ": " + failure.what());
        }
        for (const std::string &warning : warnings) Warn(inputs.size() == 1 ? warning : input + ": " + warning);
        // The words for "-" serve only the error message of OutputNames. They never become a file
        // name, since RunImport refuses standard input together with a folder.
        plan.Outputs = OutputNames(input == "-" ? "standard input" : input, output, folder, plan.File.Flights.size());
        // Inputs from different folders can share a stem: "a/flight.igc" and "b/flight.gpx" both
        // lead to "flight.frd" in the output folder. Without this check the second would be
        // written over the first.
        for (const std::string &name : plan.Outputs) {
            if (std::find(taken.begin(), taken.end(), name) != taken.end())
                throw Failure("two inputs would both be written to " + name + ": rename one");
            taken.push_back(name);
        }
        // Part of the planning so that a flight refused for its length stops the import before any
        // output exists.
        for (const ImportedFlight &flight : plan.File.Flights) RequireReasonableLength(flight.Flight);
        plans.push_back(std::move(plan));
    }
    return plans;
}

void ReportImported(const Planned &plan, const ImportedFlight &flight, std::int64_t records, const std::string &name,
                    std::FILE *report) {
    // Flights holds one entry per part, so its size is not the number of flights. With a first
    // flight in three parts and a second whole there are four entries, and the last one's Number,
    // 2, is the total. The list must not be empty, which holds because the caller is looping over
    // it.
    const int flights = plan.File.Flights.back().Number;
    std::string which;
    if (flights > 1) which += ", flight " + std::to_string(flight.Number) + " of " + std::to_string(flights);
    if (flight.Parts > 1) which += ", part " + std::to_string(flight.Part) + " of " + std::to_string(flight.Parts);
    std::fprintf(report, "imported %zu fixes of %s (%s%s) into %lld records (%.1f s) in %s\n",
                 flight.Flight.Samples.size(), plan.Input == "-" ? "standard input" : plan.Input.c_str(),
                 plan.File.Format.c_str(), which.c_str(), static_cast<long long>(records),
                 static_cast<double>(records) / kRecordsPerSecond, name.c_str());
    if (!flight.Estimated.empty()) std::fprintf(report, "  estimated: %s\n", flight.Estimated.c_str());
}

}  // namespace

std::string ImportHelp() { return DescribeImportFormats(); }

int RunImport(Arguments &args) {
    // Takes all positional arguments, and has to run before Finish, which throws when some are
    // left over.
    const std::vector<std::string> inputs = args.RemainingPositionals();
    if (inputs.empty()) throw UsageError("missing FILE");
    const std::string output = args.RequiredOption("-o");
    const ImportOptions options = ReadImportOptions(args);
    args.Finish();
    std::error_code error;
    // With the error code, a path that does not exist gives false instead of an exception, and is
    // then taken as the name of the file to write.
    const bool folder = output != "-" && fs::is_directory(output, error);
    if (!folder && inputs.size() > 1) throw UsageError("several inputs need -o to name an existing folder");
    if (folder && std::find(inputs.begin(), inputs.end(), "-") != inputs.end())
        throw UsageError("standard input has no name to name its output after: give -o a file");

    // Reading and writing are separate phases: all inputs are read and all names settled here, so
    // one bad input leaves nothing written for the good ones.
    const std::vector<Planned> plans = PlanImports(inputs, output, folder, options);
    // Every target is checked before the first is written.
    std::vector<std::unique_ptr<CommandOutput>> outputs;
    // Each output gets the full list of inputs, so it can replace none of them, not just not its
    // own. The order of these loops must match that of the writing loops below, which find their
    // output by counting.
    for (const Planned &plan : plans)
        for (const std::string &name : plan.Outputs)
            outputs.push_back(std::make_unique<CommandOutput>(args, name, inputs));
    // Runs on across the plans and is not reset: with two flights in the first input and three in
    // the second, they use outputs 0 to 1 and 2 to 4.
    std::size_t next = 0;
    for (const Planned &plan : plans) {
        for (std::size_t k = 0; k < plan.File.Flights.size(); ++k) {
            const ImportedFlight &flight = plan.File.Flights[k];
            CommandOutput &out = *outputs[next++];
            const std::int64_t records = WriteTrackFile(flight.Flight, out);
            // Left out when --max-records is given, since the user has then already chosen the
            // length of the parts.
            if (options.MaxRecords <= 0) WarnAboutLength(records, "--max-records 250000 writes it in parts it loads");
            ReportImported(plan, flight, records, plan.Outputs[k] == "-" ? out.Name() : plan.Outputs[k], out.Report());
        }
    }
    return 0;
}

// The formats in this text are written by hand, while --format is checked against ImportFormats(),
// so a new format needs a change here too.
const Command kImportCommand = {
    "import",
    "flights of other formats as data files",
    std::string("usage: frd import FILE... -o OUT [--format FORMAT] [--no-estimate] [--altitude msl|ellipsoid]\n"
                "                  [--alt-unit ft|m] [--columns NAME=FIELD,...] [--date YYYY-MM-DD]\n"
                "Reads IGC, GPX, KML/KMZ, X-Plane .fdr (versions 4 and 1), readsb ADS-B traces (.json, .json.gz),\n"
                "G1000 data logs and CSV, the format told by the content (and the name where the content does\n"
                "not tell), or forced with --format igc|gpx|kml|fdr|readsb|csv|g1000. OUT is the data file of one\n"
                "input, or an existing folder for any number, each output named after its input (NAME.frd; a\n"
                "file holding several flights gives NAME-1.frd, NAME-2.frd, ...). Each flight is resampled to\n"
                "25 records a second from its own clock (linear, angles the short way round; gaps longer than\n"
                "5 s are reported; a cut-off last line is left out with a warning). Nothing is written unless\n"
                "every input reads, and never over an input. FILE - reads standard input (a pipe or FIFO reads\n"
                "too); -o - writes the records alone to standard output, the messages to standard error.\n"
                "--no-estimate leaves what the source lacks at its defaults; --altitude ellipsoid takes GPX ele\n"
                "as above the WGS-84 ellipsoid. --max-records N writes a flight longer than N records in parts\n"
                "of at most N, each starting where the one before ends: --max-records 250000 for X-Plane 10 and\n"
                "older, where the plug-in loads no more; from X-Plane 11 on it loads a flight of any length.\n") +
        kOutputHelp,
    {"-o", "--format", "--altitude", "--alt-unit", "--columns", "--date", "--max-records"},
    RunImport,
    ImportHelp,
    {"--no-estimate", "--force"}};

}  // namespace tarnwick::frd
