#include "formats/format_registry.h"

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

bool EndsWith(const std::string &name, const char *end) {
    const std::string lower = Lower(name), tail(end);
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
}

std::string_view Start(const std::string &bytes) {
    std::string_view view(bytes);
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    while (!view.empty() &&
           (view.front() == ' ' || view.front() == '\t' || view.front() == '\r' || view.front() == '\n'))
        view.remove_prefix(1);
    return view;
}

bool LooksIgc(std::string_view text) {
    const std::string_view head = text.substr(0, 1 << 16);
    return !text.empty() && text[0] == 'A' &&
           (head.find("\nHFDTE") != std::string_view::npos || head.find("\nHODTE") != std::string_view::npos ||
            head.find("\nB") != std::string_view::npos);
}

std::string ByName(const std::string &name) {
    static const std::pair<const char *, const char *> kExtensions[] = {
        {".igc", "igc"}, {".gpx", "gpx"},     {".kml", "kml"},        {".kmz", "kml"},
        {".fdr", "fdr"}, {".json", "readsb"}, {".json.gz", "readsb"}, {".csv", "csv"}};
    for (const auto &[extension, format] : kExtensions)
        if (EndsWith(name, extension)) return format;
    return "";
}

#if !defined(FRD_WITH_PUGIXML) || !defined(FRD_WITH_JSON)
[[noreturn]] void NotBuilt(const char *format, const char *library) {
    throw Failure(std::string(format) + " files cannot be read by this frd: it is built without " + library);
}
#endif

std::vector<ImportedFlight> FromPositionFlights(std::vector<PositionFlight> flights, const ImportOptions &options,
                                                std::vector<std::string> &warnings) {
    std::vector<ImportedFlight> imported;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        std::vector<std::string> own;
        FlightTrack track;
        try {
            track = TrackFromPositionFlight(std::move(flights[i]), options.Estimate, own);
        } catch (const Failure &failure) {
            if (flights.size() == 1) throw;
            throw Failure("flight " + std::to_string(i + 1) + " of " + std::to_string(flights.size()) + ": " +
                          failure.what());
        }
        for (const std::string &warning : own)
            warnings.push_back(flights.size() == 1 ? warning : "flight " + std::to_string(i + 1) + ": " + warning);
        imported.push_back({std::move(track.Flight), track.Estimated});
    }
    return imported;
}

std::vector<PositionFlight> ReadXmlOrJson(const std::string &format, std::string &bytes, const ImportOptions &options,
                                          std::vector<std::string> &warnings) {
#if defined(FRD_WITH_PUGIXML)
    if (format == "gpx")
        return ReadGpx(bytes, options.AltitudeEllipsoid ? GpxAltitude::Ellipsoid : GpxAltitude::MeanSeaLevel, warnings);
    if (format == "kml") return ReadKml(bytes);
#else
    if (format == "gpx" || format == "kml") NotBuilt(format == "gpx" ? "GPX" : "KML", "pugixml (an XML parser)");
#endif
#if defined(FRD_WITH_JSON)
    if (format == "readsb") return ReadReadsbTrace(bytes, warnings);
#else
    if (format == "readsb") NotBuilt("readsb trace", "nlohmann-json (a JSON parser)");
#endif
    (void)options;
    (void)warnings;
    (void)bytes;
    throw Failure("unknown format " + format);
}

std::vector<ImportedFlight> ReadG1000(const std::string &bytes, std::vector<std::string> &warnings) {
    std::istringstream in(bytes);
    const G1000Log log = ReadG1000Log(in, warnings);
    G1000Import imported = TrackFromG1000Log(log, warnings);
    return {{std::move(imported.Flight), ""}};
}

std::vector<ImportedFlight> ReadFdrVersion1(const std::string &bytes, std::vector<std::string> &warnings) {
    std::istringstream in(bytes);
    const FdrFile file = ReadFdr(in, warnings);
    return {{TrackFromFdr(file, warnings), ""}};
}

}  // namespace

const std::vector<std::string> &ImportFormats() {
    static const std::vector<std::string> formats = {"igc", "gpx", "kml", "fdr", "readsb", "csv", "g1000"};
    return formats;
}

std::string DetectFormat(const std::string &bytes, const std::string &name) {
    if (LooksZip(bytes)) return "kml";
    const std::string_view start = Start(bytes);
    if (start.empty()) throw Failure(name + " is empty");
    if (start.front() == '<') {
        const std::string_view head = start.substr(0, 1 << 16);
        if (head.find("<gpx") != std::string_view::npos) return "gpx";
        if (head.find("<kml") != std::string_view::npos) return "kml";
    }
    if (start.front() == '{' &&
        (EndsWith(name, ".json") || EndsWith(name, ".gz") || start.find("\"trace\"") != std::string_view::npos))
        return "readsb";
    if (FdrVersion(bytes) > 0) return "fdr";
    if (start.substr(0, 14) == "#airframe_info") return "g1000";
    if (LooksIgc(start)) return "igc";
    const std::string named = ByName(name);
    if (!named.empty()) return named;
    const std::string_view firstLine = start.substr(0, start.find('\n'));
    if (firstLine.find(',') != std::string_view::npos) return "csv";
    throw Failure("cannot tell the format of " + name + " from its content or name: give --format");
}

ImportedFile ImportBytes(std::string bytes, const std::string &name, const ImportOptions &options,
                         std::vector<std::string> &warnings) {
    if (EndsWith(name, ".gz") || LooksGzip(bytes)) bytes = Gunzip(bytes, name);
    ImportedFile file;
    file.Format = options.Format.empty() ? DetectFormat(bytes, name) : options.Format;
    if (file.Format == "kml" && LooksZip(bytes)) bytes = KmlOfKmz(bytes, name);
    if (bytes.empty()) throw Failure(name + " is empty");
    if (file.Format == "igc") {
        file.Flights = FromPositionFlights(ReadIgc(bytes, warnings), options, warnings);
    } else if (file.Format == "csv") {
        std::istringstream in(bytes);
        std::vector<PositionFlight> flights;
        flights.push_back(ReadCsvTrack(in, options, warnings));
        file.Flights = FromPositionFlights(std::move(flights), options, warnings);
    } else if (file.Format == "fdr") {
        if (FdrVersion(bytes) == 1) {
            file.Flights = ReadFdrVersion1(bytes, warnings);
        } else {
            std::vector<PositionFlight> flights;
            flights.push_back(ReadFdr4(bytes, warnings));
            file.Flights = FromPositionFlights(std::move(flights), options, warnings);
        }
    } else if (file.Format == "g1000") {
        file.Flights = ReadG1000(bytes, warnings);
    } else if (file.Format == "gpx" || file.Format == "kml" || file.Format == "readsb") {
        file.Flights = FromPositionFlights(ReadXmlOrJson(file.Format, bytes, options, warnings), options, warnings);
    } else {
        throw UsageError("--format " + file.Format + " is not one of igc, gpx, kml, fdr, readsb, csv, g1000");
    }
    return file;
}

ImportedFile ImportFile(const std::string &path, const ImportOptions &options, std::vector<std::string> &warnings) {
    ImportedFile file = ImportBytes(ReadInputFile(path), path, options, warnings);
    std::vector<ImportedFlight> parted;
    for (std::size_t f = 0; f < file.Flights.size(); ++f) {
        std::vector<Track> parts = SplitAtRecordLimit(file.Flights[f].Flight, kPluginRecordLimit);
        if (parts.size() > 1)
            warnings.push_back((file.Flights.size() > 1 ? "flight " + std::to_string(f + 1) + ": " : std::string()) +
                               "longer than the plug-in loads (" + std::to_string(kPluginRecordLimit) +
                               " records), written in " + std::to_string(parts.size()) +
                               " parts, each starting where the one before ends");
        for (std::size_t p = 0; p < parts.size(); ++p)
            parted.push_back({std::move(parts[p]), file.Flights[f].Estimated, static_cast<int>(f + 1),
                              static_cast<int>(p + 1), static_cast<int>(parts.size())});
    }
    file.Flights = std::move(parted);
    return file;
}

std::string DescribeImportFormats() {
    std::string text = "\n" + DescribeIgcFields();
#if defined(FRD_WITH_PUGIXML)
    text += DescribeGpxFields() + DescribeKmlFields();
#endif
    text += DescribeFdrFields();
#if defined(FRD_WITH_JSON)
    text += DescribeReadsbFields();
#endif
    text += DescribeCsvFields();
    text += "G1000 / Perspective data logs: as frd import-g1000 --help lists.\n\n";
    text += DescribePositionFields() + "\n" + DescribeEstimates();
    std::string missing;
#if !defined(FRD_WITH_PUGIXML)
    missing += " GPX and KML (no pugixml);";
#endif
#if !defined(FRD_WITH_MINIZIP)
    missing += " KMZ (no minizip);";
#endif
#if !defined(FRD_WITH_ZLIB)
    missing += " .gz (no zlib);";
#endif
#if !defined(FRD_WITH_JSON)
    missing += " readsb traces (no nlohmann-json);";
#endif
    if (!geo::HaveGeoid())
        missing += " heights above the ellipsoid: IGC GNSS altitudes, readsb geometric altitudes (no PROJ);";
    if (!missing.empty()) text += "\nThis build cannot read:" + missing + "\n";
    return text;
}

}  // namespace tarnwick::frd
