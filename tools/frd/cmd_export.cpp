// frd to-kml and to-gpx: a data file as the tracks people share and view.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "failure.h"
#include "formats/iso_time.h"
#include "common/number_text.h"
#include "record_columns.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {


// Text of a name in XML: the five characters XML gives meaning escaped.
std::string EscapedForXml(const std::string &text) {
    // Characters below 0x20 become spaces, because XML 1.0 forbids most of them even when escaped.
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // compare below 0x20 and be lost.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out;
}

// A NaN or an infinity is written as 0, since its text would not be a valid number in a coordinate
// or an elevation.
void Append(std::string &text, double value) {
    char number[tarnwick::number_text::kMaxShortest];
    text.append(number, tarnwick::number_text::WriteShortest(number, std::isfinite(value) ? value : 0.0));
}

// Seconds count from the first record of the file, and the altitude is already converted from the
// record's feet.
struct TrackPoint {
    double Seconds, Latitude, Longitude, AltitudeMetres, Heading, Pitch, Roll;
};

// One point a second (every 25th record) and the last record.
template <typename Visit>
void ForEachSecond(const std::string &input, Visit visit) {
    // Both exports finish this walk before they open their output, so an input that is empty or
    // fails to read stops the command with no output begun.
    RecordFileReader file(input);
    if (file.Records() == 0) throw Failure(input + " holds no records");
    const RecordColumn *lat = FindRecordColumn("Latitude"), *lon = FindRecordColumn("Longitude"),
                       *alt = FindRecordColumn("Altitude"), *heading = FindRecordColumn("Heading"),
                       *pitch = FindRecordColumn("Pitch"), *roll = FindRecordColumn("Roll");
    ForEachChunk(file, {0, file.Records() - 1}, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t index = at + i;
            // A file of 60 records gives the indices 0, 25, 50 and 59, so the track runs to the
            // true end. With 51 records the last index is 50, which meets both conditions and is
            // still visited once.
            if (index % kRecordsPerSecond != 0 && index != file.Records() - 1) continue;
            const unsigned char *r = chunk + i * kRecordSize;
            // The cast comes before the division and keeps the fraction: index 59 gives 2.36 s,
            // not 2.
            visit(TrackPoint{static_cast<double>(index) / kRecordsPerSecond, ReadValue(*lat, r), ReadValue(*lon, r),
                             ReadValue(*alt, r) * kMetresPerFoot, ReadValue(*heading, r), ReadValue(*pitch, r),
                             ReadValue(*roll, r)});
        }
    });
}

// The seconds are taken as time since 1970-01-01. The result is made a std::string here because
// the buffer is local.
std::string TimeText(double seconds) {
    char text[40];
    return std::string(FormatIsoTime(seconds, text));
}

// Writes the file and says how many points it holds (on standard error when
// the file itself goes to standard output).
void WriteWhole(const Arguments &args, const std::string &input, const std::string &path, const std::string &text,
                std::size_t points) {
    // The list names the files this output must not replace; cut passes an empty one because it
    // may overwrite its source.
    CommandOutput out(args, path, {input});
    out.Write(text.data(), text.size());
    out.Commit();
    std::fprintf(out.Report(), "wrote %zu points (one a second) to %s\n", points, out.Name().c_str());
}

}  // namespace

// A gx:Track pairs its when, gx:coord and gx:angles elements by position, so each point must add
// exactly one of each. They are collected in three strings because the file lists all the times
// first, then all the coordinates, then all the angles.
int RunToKml(Arguments &args) {
    const std::string input = args.Positional("FILE");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    std::string whens, coords, angles;
    std::size_t points = 0;
    ForEachSecond(input, [&](const TrackPoint &p) {
        whens += "<when>" + TimeText(p.Seconds) + "</when>\n";
        coords += "<gx:coord>";
        // KML puts longitude before latitude, the reverse of the usual spoken order. The comma
        // operators run from left to right, so the pieces are appended as they read.
        Append(coords, p.Longitude), coords += ' ', Append(coords, p.Latitude), coords += ' ',
            Append(coords, p.AltitudeMetres);
        coords += "</gx:coord>\n";
        angles += "<gx:angles>";
        Append(angles, p.Heading), angles += ' ', Append(angles, p.Pitch), angles += ' ', Append(angles, p.Roll);
        angles += "</gx:angles>\n";
        ++points;
    });
    // Only the file name goes into the document, without its folders; it serves as the name of
    // both the document and the placemark.
    const std::string name = EscapedForXml(std::filesystem::path(input).filename().string());
    WriteWhole(args, input, output,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
               "<Document><name>" +
                   name + "</name>\n<Placemark><name>" + name +
                   "</name>\n<gx:Track><altitudeMode>absolute</altitudeMode>\n" + whens + coords + angles +
                   "</gx:Track></Placemark></Document></kml>\n",
               points);
    return 0;
}

const Command kToKmlCommand = {
    "to-kml",
    "a data file as a KML track (Google Earth)",
    std::string("usage: frd to-kml FILE -o OUT.kml\n"
                "Writes a KML 2.2 gx:Track of the records, one point a second (every 25th record): time from\n"
                "1970-01-01 (the record holds no date), position, altitude absolute (metres MSL), and\n"
                "gx:angles heading, tilt (pitch) and roll.\n") +
        kOutputHelp,
    {"-o"},
    RunToKml,
    nullptr,
    {"--force"}};

// One string is enough here, unlike in RunToKml, because each trkpt element carries its own
// position, elevation and time.
int RunToGpx(Arguments &args) {
    const std::string input = args.Positional("FILE");
    const std::string output = args.RequiredOption("-o");
    args.Finish();
    const std::string name = EscapedForXml(std::filesystem::path(input).filename().string());
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"frd\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>" +
        name + "</name><trkseg>\n";
    std::size_t points = 0;
    ForEachSecond(input, [&](const TrackPoint &p) {
        text += "<trkpt lat=\"";
        Append(text, p.Latitude), text += "\" lon=\"", Append(text, p.Longitude), text += "\"><ele>";
        Append(text, p.AltitudeMetres);
        // The GPX 1.1 schema fixes the order of a point's children: ele has to come before time.
        text += "</ele><time>" + TimeText(p.Seconds) + "</time></trkpt>\n";
        ++points;
    });
    // The closing tags are added only here, after the last point, and match the trk and trkseg
    // opened in the text above.
    WriteWhole(args, input, output, text + "</trkseg></trk>\n</gpx>\n", points);
    return 0;
}

const Command kToGpxCommand = {
    "to-gpx",
    "a data file as a GPX 1.1 track",
    std::string("usage: frd to-gpx FILE -o OUT.gpx\n"
                "Writes a GPX 1.1 track of the records, one point a second (every 25th record): lat, lon, ele\n"
                "(metres MSL) and time from 1970-01-01 (the record holds no date).\n") +
        kOutputHelp,
    {"-o"},
    RunToGpx,
    nullptr,
    {"--force"}};

}  // namespace tarnwick::frd
