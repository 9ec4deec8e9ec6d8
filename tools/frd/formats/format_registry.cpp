/*
 * Finds out which format an input has and has the matching reader turn it into flights. ImportFile
 * reads the bytes and hands them to ImportBytes, which unpacks them, picks an entry of
 * kImportFormats by the given format name or through DetectFormat, and calls its Import function.
 * Position-only formats then pass through FromPositionFlights, which estimates the other fields,
 * while .fdr version 1 and G1000 logs become tracks directly. ImportFile last splits flights
 * longer than the record limit. The table also feeds the help text, where formats without their
 * library are listed as unreadable.
 */
#include "formats/format_registry.h"

#include <iterator>
#include <sstream>

#include "failure.h"
#include "formats/fdr_format.h"
#include "flight/flight_track.h"
#include "formats/csv_track_reader.h"
#include "formats/fdr4_format.h"
#include "formats/igc_reader.h"
#include "formats/input_bytes.h"
#include "formats/g1000_import.h"
#include "formats/g1000_log.h"
#include "record_file.h"
#include "geo/geoid.h"
#if defined(FRD_WITH_PUGIXML)
#include "formats/xml_track_reader.h"
#endif
#if defined(FRD_WITH_JSON)
#include "formats/readsb_reader.h"
#endif

namespace tarnwick::frd {

namespace {

std::string Lower(std::string text) {
    for (char &c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Only the name is put in lower case, so the ending must be given in lower case.
bool EndsWith(const std::string &name, const char *end) {
    const std::string lower = Lower(name), tail(end);
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
}

// Drops a UTF-8 byte-order mark and then leading blanks and line ends. The view points into the
// bytes and is valid only while they are alive and unchanged.
std::string_view Start(const std::string &bytes) {
    std::string_view view(bytes);
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    while (!view.empty() &&
           (view.front() == ' ' || view.front() == '\t' || view.front() == '\r' || view.front() == '\n'))
        view.remove_prefix(1);
    return view;
}


// Looks at no more than the first 65536 bytes, so a long file of another kind of XML is not
// searched to its end.
bool LooksGpx(std::string_view start, const std::string &) {
    return !start.empty() && start.front() == '<' && start.substr(0, 1 << 16).find("<gpx") != std::string_view::npos;
}

bool LooksKml(std::string_view start, const std::string &) {
    return !start.empty() && start.front() == '<' && start.substr(0, 1 << 16).find("<kml") != std::string_view::npos;
}

// A brace alone would fit any JSON, so the name or a "trace" key must agree. The name may still
// end in .gz here, although ImportBytes has unpacked the bytes.
bool LooksReadsb(std::string_view start, const std::string &name) {
    return !start.empty() && start.front() == '{' &&
           (EndsWith(name, ".json") || EndsWith(name, ".gz") || start.find("\"trace\"") != std::string_view::npos);
}

bool LooksFdr(std::string_view start, const std::string &) { return FdrVersion(start) > 0; }

bool LooksG1000(std::string_view start, const std::string &) { return start.substr(0, 14) == "#airframe_info"; }

// An .fdr file can start with 'A' too, so the letter is not enough: a later line must start as a
// date header or a B record. The line feed in each pattern ties it to the start of a line.
bool LooksIgc(std::string_view text, const std::string &) {
    const std::string_view head = text.substr(0, 1 << 16);
    return !text.empty() && text[0] == 'A' &&
           (head.find("\nHFDTE") != std::string_view::npos || head.find("\nHODTE") != std::string_view::npos ||
            head.find("\nB") != std::string_view::npos);
}

// Only once no content and no name tells: a first line of comma-separated cells.
bool LooksCsv(std::string_view start, const std::string &) {
    // With no line feed at all, find gives npos and the whole text counts as the first line.
    return start.substr(0, start.find('\n')).find(',') != std::string_view::npos;
}

std::vector<ImportedFlight> FromPositionFlights(std::vector<PositionFlight> flights, const ImportOptions &options,
                                                std::vector<std::string> &warnings) {
    std::vector<ImportedFlight> imported;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        // Warnings are gathered per flight so that each can be given its flight's number before it
        // joins the caller's list.
        std::vector<std::string> own;
        FlightTrack track;
        try {
            track = TrackFromPositionFlight(std::move(flights[i]), options.Estimate, own);
        } catch (const Failure &failure) {
            // With a single flight the number would tell nothing, so the message goes on
            // unchanged; otherwise it reads like "flight 2 of 3: ...".
            if (flights.size() == 1) throw;
            throw Failure("flight " + std::to_string(i + 1) + " of " + std::to_string(flights.size()) + ": " +
                          failure.what());
        }
        for (const std::string &warning : own)
            warnings.push_back(flights.size() == 1 ? warning : "flight " + std::to_string(i + 1) + ": " + warning);
        // Number, Part and Parts keep their default of 1 here; ImportFile sets them.
        imported.push_back({std::move(track.Flight), track.Estimated});
    }
    return imported;
}

std::vector<ImportedFlight> OneFlight(PositionFlight flight, const ImportOptions &options,
                                      std::vector<std::string> &warnings) {
    std::vector<PositionFlight> flights;
    // Moved in, because a braced initializer list would copy the whole flight.
    flights.push_back(std::move(flight));
    return FromPositionFlights(std::move(flights), options, warnings);
}

std::vector<ImportedFlight> ImportIgc(std::string &bytes, const ImportOptions &options,
                                      std::vector<std::string> &warnings) {
    return FromPositionFlights(ReadIgc(bytes, warnings), options, warnings);
}

std::vector<ImportedFlight> ImportCsv(std::string &bytes, const ImportOptions &options,
                                      std::vector<std::string> &warnings) {
    std::istringstream in(bytes);
    // The options serve twice: in reading the columns and in estimating what they do not give.
    return OneFlight(ReadCsvTrack(in, options, warnings), options, warnings);
}

// Version 1 rows carry every field the record has; version 4 a position track.
std::vector<ImportedFlight> ImportFdr(std::string &bytes, const ImportOptions &options,
                                      std::vector<std::string> &warnings) {
    // Text that is no .fdr at all has version 0 and goes to ReadFdr4 as well, which can happen
    // when the format was given by name.
    if (FdrVersion(bytes) != 1) return OneFlight(ReadFdr4(bytes, warnings), options, warnings);
    std::istringstream in(bytes);
    const FdrFile file = ReadFdr(in, warnings);
    std::vector<ImportedFlight> flights;
    // Bad values are refused here, as `lenient` keeps its default of false. Nothing is estimated,
    // so that text stays empty.
    flights.push_back({TrackFromFdr(file, warnings), ""});
    return flights;
}

// Takes no import options, since the log's own columns become the track and no estimate is made.
std::vector<ImportedFlight> ImportG1000(std::string &bytes, const ImportOptions &, std::vector<std::string> &warnings) {
    std::istringstream in(bytes);
    const G1000Log log = ReadG1000Log(in, warnings);
    G1000Import imported = TrackFromG1000Log(log, warnings);
    std::vector<ImportedFlight> flights;
    flights.push_back({std::move(imported.Flight), ""});
    return flights;
}

std::string DescribeG1000() { return "G1000 / Perspective data logs: as frd import-g1000 --help lists.\n"; }

#if defined(FRD_WITH_PUGIXML)
std::vector<ImportedFlight> ImportGpx(std::string &bytes, const ImportOptions &options,
                                      std::vector<std::string> &warnings) {
    // The file's heights are read as mean sea level unless the options say they are above the
    // ellipsoid.
    const GpxAltitude altitude = options.AltitudeEllipsoid ? GpxAltitude::Ellipsoid : GpxAltitude::MeanSeaLevel;
    return FromPositionFlights(ReadGpx(bytes, altitude, warnings), options, warnings);
}
std::vector<ImportedFlight> ImportKml(std::string &bytes, const ImportOptions &options,
                                      std::vector<std::string> &warnings) {
    // A KMZ archive never gets this far packed: ImportBytes has replaced it by the KML inside.
    return FromPositionFlights(ReadKml(bytes), options, warnings);
}
// Fills two neighbouring members of a table entry, Import and Describe. Without the library both
// become null and the reader's name vanishes from the table, so it need not be declared.
#define FRD_XML_READER(reader, describe) reader, describe
#else
#define FRD_XML_READER(reader, describe) nullptr, nullptr
#endif

#if defined(FRD_WITH_JSON)
std::vector<ImportedFlight> ImportReadsb(std::string &bytes, const ImportOptions &options,
                                         std::vector<std::string> &warnings) {
    return FromPositionFlights(ReadReadsbTrace(bytes, warnings), options, warnings);
}
#define FRD_JSON_READER(reader, describe) reader, describe
#else
#define FRD_JSON_READER(reader, describe) nullptr, nullptr
#endif

// Every format frd import reads, in the order their content is tried.
struct ImportFormat {
    const char *Name;   // what --format takes
    const char *Title;  // for messages
    // In lower case, as EndsWith expects. An empty list means that the name never tells this
    // format.
    std::vector<const char *> Endings;
    // Whether the content (from its first non-blank byte) is of this format.
    bool (*Looks)(std::string_view start, const std::string &name);
    bool OnlyAfterNames;  // Looks is weak: tried only when no content and no name tells
    // Null when this build lacks the library.
    std::vector<ImportedFlight> (*Import)(std::string &bytes, const ImportOptions &options,
                                          std::vector<std::string> &warnings);
    std::string (*Describe)();  // which field comes from where, for --help
    const char *Library;        // what Import needs beyond the C++ library ("" nothing)
};

// The first entry whose Looks agrees wins, so order matters where tests could overlap: fdr stands
// before igc because both can begin with 'A'. Name must also be the one used in kDescribedOrder,
// whose entries are looked up here.
const ImportFormat kImportFormats[] = {
    {"gpx", "GPX", {".gpx"}, LooksGpx, false, FRD_XML_READER(ImportGpx, DescribeGpxFields), "pugixml (an XML parser)"},
    {"kml",
     "KML",
     {".kml", ".kmz"},
     LooksKml,
     false,
     FRD_XML_READER(ImportKml, DescribeKmlFields),
     "pugixml (an XML parser)"},
    {"readsb",
     "readsb trace",
     {".json", ".json.gz"},
     LooksReadsb,
     false,
     FRD_JSON_READER(ImportReadsb, DescribeReadsbFields),
     "nlohmann-json (a JSON parser)"},
    {"fdr", "X-Plane .fdr", {".fdr"}, LooksFdr, false, ImportFdr, DescribeFdrFields, ""},
    {"g1000", "G1000 data log", {}, LooksG1000, false, ImportG1000, DescribeG1000, ""},
    {"igc", "IGC", {".igc"}, LooksIgc, false, ImportIgc, DescribeIgcFields, ""},
    {"csv", "CSV", {".csv"}, LooksCsv, true, ImportCsv, DescribeCsvFields, ""},
};

#undef FRD_XML_READER
#undef FRD_JSON_READER

// Matches the exact spelling, upper and lower case included, and gives null for an unknown name.
const ImportFormat *FindFormat(const std::string &name) {
    for (const ImportFormat &format : kImportFormats)
        if (name == format.Name) return &format;
    return nullptr;
}

bool HasEnding(const ImportFormat &format, const std::string &name) {
    for (const char *ending : format.Endings)
        if (EndsWith(name, ending)) return true;
    return false;
}

// The order the --help text lists the formats in.
const char *const kDescribedOrder[] = {"igc", "gpx", "kml", "fdr", "readsb", "csv", "g1000"};

}  // namespace

// Built on the first call and then shared, so the reference stays valid for callers.
const std::vector<std::string> &ImportFormats() {
    static const std::vector<std::string> formats(std::begin(kDescribedOrder), std::end(kDescribedOrder));
    return formats;
}

std::string FormatNames() {
    std::string names;
    for (const std::string &name : ImportFormats()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Content comes before name, and a weak look at content comes last. IGC text in a file called
// track.csv is "igc"; lines of comma-separated cells in track.txt pass the first two rounds untold
// and are "csv" by the third.
std::string DetectFormat(const std::string &bytes, const std::string &name) {
    // An archive's bytes are no text to look into, so a ZIP is taken for a KMZ at once.
    if (LooksZip(bytes)) return "kml";
    const std::string_view start = Start(bytes);
    // Also the case for a file of nothing but blanks or a byte-order mark.
    if (start.empty()) throw Failure(name + " is empty");
    for (const ImportFormat &format : kImportFormats)
        if (!format.OnlyAfterNames && format.Looks(start, name)) return format.Name;
    for (const ImportFormat &format : kImportFormats)
        if (HasEnding(format, name)) return format.Name;
    for (const ImportFormat &format : kImportFormats)
        if (format.OnlyAfterNames && format.Looks(start, name)) return format.Name;
    throw Failure("cannot tell the format of " + name + " from its content or name: give --format");
}

ImportedFile ImportBytes(std::string bytes, const std::string &name, const ImportOptions &options,
                         std::vector<std::string> &warnings) {
    // Must come before detection, which looks at unpacked content. Either the name or the bytes
    // are enough to call for unpacking.
    if (EndsWith(name, ".gz") || LooksGzip(bytes)) bytes = Gunzip(bytes, name);
    ImportedFile file;
    // A format given by the user is not checked against the content; the reader finds out.
    file.Format = options.Format.empty() ? DetectFormat(bytes, name) : options.Format;
    const ImportFormat *format = FindFormat(file.Format);
    if (format == nullptr) throw UsageError("--format " + file.Format + " is not one of " + FormatNames());
    // The entry is kept in the table without its library so that the message can name what is
    // lacking.
    if (format->Import == nullptr)
        throw Failure(std::string(format->Title) + " files cannot be read by this frd: it is built without " +
                      format->Library);
    // Done after the format is known, so it also serves an archive given with the format name
    // "kml".
    if (file.Format == "kml" && LooksZip(bytes)) bytes = KmlOfKmz(bytes, name);
    // Needed besides the check in DetectFormat, which is skipped when the format is given and sees
    // a KMZ only in its packed form.
    if (bytes.empty()) throw Failure(name + " is empty");
    file.Flights = format->Import(bytes, options, warnings);
    return file;
}

ImportedFile ImportFile(const std::string &path, const ImportOptions &options, std::vector<std::string> &warnings) {
    ImportedFile file = ImportBytes(ReadInputFile(path), path == "-" ? "standard input" : path, options, warnings);
    const std::size_t most = static_cast<std::size_t>(options.MaxRecords);
    std::vector<ImportedFlight> parted;
    for (std::size_t f = 0; f < file.Flights.size(); ++f) {
        std::vector<Track> parts;
        // A limit of 0 means no limit, and the flight stays in one part.
        if (most > 0)
            parts = SplitAtRecordLimit(file.Flights[f].Flight, most);
        else
            parts.push_back(std::move(file.Flights[f].Flight));
        if (parts.size() > 1)
            warnings.push_back((file.Flights.size() > 1 ? "flight " + std::to_string(f + 1) + ": " : std::string()) +
                               "longer than --max-records " + std::to_string(most) + ", written in " +
                               std::to_string(parts.size()) + " parts, each starting where the one before ends");
        // Every part repeats the flight's number and estimate text: the second flight cut in three
        // comes out as flight 2, parts 1, 2 and 3 of 3. Estimated is copied, not moved, since
        // later parts need it too.
        for (std::size_t p = 0; p < parts.size(); ++p)
            parted.push_back({std::move(parts[p]), file.Flights[f].Estimated, static_cast<int>(f + 1),
                              static_cast<int>(p + 1), static_cast<int>(parts.size())});
    }
    file.Flights = std::move(parted);
    return file;
}

std::string DescribeImportFormats() {
    std::string text = "\n", missing;
    for (const char *name : kDescribedOrder) {
        // The lookup's result is used directly, so every name in kDescribedOrder must be in the
        // table.
        const ImportFormat &format = *FindFormat(name);
        if (format.Describe != nullptr)
            text += format.Describe();
        else if (format.Library[0] != '\0')
            missing += " " + std::string(format.Title) + " (no " + format.Library + ");";
    }
    text += "\n" + DescribePositionFields() + "\n" + DescribeEstimates();
#if !defined(FRD_WITH_MINIZIP)
    missing += " KMZ (no minizip);";
#endif
#if !defined(FRD_WITH_ZLIB)
    missing += " .gz (no zlib);";
#endif
    // Asked while running, unlike the libraries above, which are settled when the program is
    // built.
    if (!geo::HaveGeoid())
        missing += " heights above the ellipsoid: IGC GNSS altitudes, readsb geometric altitudes (no PROJ);";
    // Each entry brings its own leading space and closing semicolon, so they are simply strung
    // together.
    if (!missing.empty()) text += "\nThis build cannot read:" + missing + "\n";
    return text;
}

}  // namespace tarnwick::frd
