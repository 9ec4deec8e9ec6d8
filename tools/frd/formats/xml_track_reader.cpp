/*
 * Turns GPX or KML text into flights of timed position fixes. ReadGpx and ReadKml parse the
 * caller's buffer in place, check the root element, then walk the tree by local name; a position
 * or time that cannot be read ends the import with a Failure naming its line. The nodes point into
 * that buffer, so the text must outlive the document and stay untouched while nodes are in use.
 * Altitudes leave in feet: KML converts each one as it is read, GPX a whole flight at a time. One
 * LineFinder per document supplies the line numbers.
 */
#include "formats/xml_track_reader.h"

#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "failure.h"
#include "formats/iso_time.h"
#include "geo/geoid.h"
#include "common/number_text.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {


// The element's name without its namespace prefix ("gx:Track" -> "Track").
const char *LocalName(const pugi::xml_node &node) {
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

// Compares without the prefix but with case, so "gx:coord" and "coord" both match "coord" while
// "Coord" does not.
bool Is(const pugi::xml_node &node, const char *name) { return std::strcmp(LocalName(node), name) == 0; }

// First direct child of that local name, or an empty node. An empty node tests false and reads as
// empty text, so callers can chain child_value() onto the result without a check.
pugi::xml_node Child(const pugi::xml_node &node, const char *name) {
    for (pugi::xml_node child : node.children())
        if (Is(child, name)) return child;
    return {};
}

// Every descendant of that local name, in document order.
template <typename Visit>
void ForEachNamed(const pugi::xml_node &root, const char *name, Visit visit) {
    // Walks the tree without recursion, so deep nesting costs no stack. A matched element is
    // handed to visit and not entered: a match nested inside another match is not reported. Other
    // nodes are entered first, then left through the nearest ancestor that still has a next
    // sibling.
    for (pugi::xml_node node = root.first_child(); node;) {
        if (node.type() == pugi::node_element && Is(node, name)) {
            visit(node);
        } else if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root) node = node.parent();
        // Climbing back to root means its subtree is done. Without this stop the walk would go on
        // into root's own siblings.
        if (!node || node == root) break;
        node = node.next_sibling();
    }
}

std::string Trimmed(const char *text) {
    std::string_view view(text);
    while (!view.empty() && std::strchr(" \t\r\n", view.front()) != nullptr) view.remove_prefix(1);
    while (!view.empty() && std::strchr(" \t\r\n", view.back()) != nullptr) view.remove_suffix(1);
    return std::string(view);
}

// Infinities and NaN are refused here, so they cannot reach a coordinate or an altitude.
bool ReadNumber(const std::string &text, double *value) {
    return tarnwick::number_text::ReadWhole(text, *value) && std::isfinite(*value);
}

// Line of a node in the text, for messages.
int LineOf(const std::string &text, const pugi::xml_node &node) {
    const std::ptrdiff_t offset = node.offset_debug();
    // pugixml gives a negative offset when it has none for the node; 0 then stands for an unknown
    // line.
    if (offset < 0) return 0;
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && static_cast<std::size_t>(i) < text.size(); ++i)
        line += text[static_cast<std::size_t>(i)] == '\n';
    return line;
}

// Line numbers of many nodes in one pass over the text.
class LineFinder {
public:
    explicit LineFinder(const std::string &text) : text_(text) {}
    // Counts on from where the last call stopped, so asking in document order reads the text once
    // in all. A node that lies before that point is counted from the start by LineOf and leaves
    // the saved position alone; ReadGxTrack does this when it reports the track after its
    // children. A node without an offset gets the last line reached.
    int Line(const pugi::xml_node &node) {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0) return line_;
        const std::size_t to = std::min(static_cast<std::size_t>(offset), text_.size());
        if (to < at_) return LineOf(text_, node);
        for (; at_ < to; ++at_) line_ += text_[at_] == '\n';
        return line_;
    }

private:
    const std::string &text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// The in-place load lets pugixml write into text and keep its strings there, which is why the
// readers take the text by non-const reference. The returned document is only usable while that
// string lives.
pugi::xml_document Parse(std::string &text, const char *format) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(&text[0], text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        int line = 1;
        for (std::ptrdiff_t i = 0; i < parsed.offset && static_cast<std::size_t>(i) < text.size(); ++i)
            line += text[static_cast<std::size_t>(i)] == '\n';
        throw Failure("line " + std::to_string(line) + ": not well-formed " + format + " (" + parsed.description() +
                      ")");
    }
    return document;
}

[[noreturn]] void Bad(int line, const std::string &what) {
    throw Failure("line " + std::to_string(line) + ": " + what);
}

// Leaves the altitude in metres although the field is named for feet: ReadGpx runs MetresToFeet
// once the whole trk is read. Position and time are required; ele may be absent, which is reported
// through hadElevation, but an ele that is present has to be a number.
Fix ReadTrackPoint(const pugi::xml_node &point, int line, bool *hadElevation) {
    Fix fix;
    fix.Line = line;
    const std::string lat = Trimmed(point.attribute("lat").value()), lon = Trimmed(point.attribute("lon").value());
    if (!ReadNumber(lat, &fix.Latitude) || !ReadNumber(lon, &fix.Longitude))
        Bad(line, "a trkpt needs lat and lon attributes in degrees (found " + Quoted(lat) + ", " + Quoted(lon) + ")");
    const pugi::xml_node time = Child(point, "time");
    if (!time) Bad(line, "a trkpt has no time");
    const std::string when = Trimmed(time.child_value());
    if (!ParseIsoTime(when, &fix.Time)) Bad(line, Quoted(when) + " is not an ISO 8601 time");
    const pugi::xml_node ele = Child(point, "ele");
    *hadElevation = bool(ele);
    if (ele) {
        const std::string text = Trimmed(ele.child_value());
        if (!ReadNumber(text, &fix.AltitudeFeet)) Bad(line, "ele " + Quoted(text) + " is not a number of metres");
    }
    // GPX 1.0 speeds and courses.
    double value = 0.0;
    // Course and speed are optional extras: one that does not parse is passed over instead of
    // ending the import.
    if (const pugi::xml_node course = Child(point, "course");
        course && ReadNumber(Trimmed(course.child_value()), &value))
        fix.TrackDegrees = value;
    // GPX gives metres per second, so a speed of 10 becomes about 19.4 knots.
    if (const pugi::xml_node speed = Child(point, "speed"); speed && ReadNumber(Trimmed(speed.child_value()), &value))
        fix.GroundSpeedKnots = value * kKnotsPerMetrePerSecond;
    return fix;
}

// Converts in place, so it must run exactly once per flight. From the ellipsoid, the geoid height
// at the fix's own position comes off first: 100 m where the geoid lies at 45 m gives 55 m, stored
// as about 180.4 ft. That path throws Failure when the geoid grid is not available.
void MetresToFeet(PositionFlight &flight, bool fromEllipsoid) {
    for (Fix &fix : flight.Fixes) {
        const double metres = fromEllipsoid
                                  ? geo::MeanSeaLevelFromEllipsoid(fix.AltitudeFeet, fix.Latitude, fix.Longitude)
                                  : fix.AltitudeFeet;
        fix.AltitudeFeet = metres * kFeetPerMetre;
    }
}

// "lon lat alt" (gx:coord) or "lon,lat,alt" (coordinates) into a fix.
bool ReadCoordinate(std::string text, char separator, Fix &fix) {
    // Turning the separator into a space lets one splitter serve both notations. "8.5,47.4,500"
    // becomes "8.5 47.4 500": longitude 8.5, latitude 47.4 and 500 m, stored as about 1640.4 ft.
    for (char &c : text)
        if (c == separator) c = ' ';
    double values[3] = {0, 0, 0};
    int count = 0;
    std::size_t at = 0;
    while (count < 3) {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr) ++at;
        if (at >= text.size()) break;
        std::size_t end = at;
        while (end < text.size() && std::strchr(" \t\r\n", text[end]) == nullptr) ++end;
        if (!ReadNumber(text.substr(at, end - at), &values[count])) return false;
        ++count;
        at = end;
    }
    while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr) ++at;
    // The altitude may be left out and then counts as 0, but text after the third value is an
    // error, so a list of several positions is refused. The fix is written only past this point
    // and is unchanged on failure.
    if (count < 2 || at != text.size()) return false;
    fix.Longitude = values[0], fix.Latitude = values[1], fix.AltitudeFeet = values[2] * kFeetPerMetre;
    return true;
}

void RequireAbsolute(const pugi::xml_node &node, LineFinder &lines) {
    pugi::xml_node mode = Child(node, "altitudeMode");
    // The mode may stand on the element around this one, such as the one that groups several
    // tracks. Only one level up is searched.
    if (!mode) mode = Child(node.parent(), "altitudeMode");
    // KML's default is clampToGround, so a missing altitudeMode is refused just like an explicit
    // wrong one.
    const std::string text = mode ? Trimmed(mode.child_value()) : std::string("clampToGround");
    if (text != "absolute")
        Bad(lines.Line(node), "altitude mode " + Quoted(text) +
                                  " is not absolute: the altitudes are not above mean sea level "
                                  "(only altitudeMode absolute can be imported)");
}

// Times and coordinates are collected separately and paired by position, the n-th when with the
// n-th coord, so it makes no difference whether the file interleaves them or lists all times
// first.
PositionFlight ReadGxTrack(const pugi::xml_node &track, LineFinder &lines) {
    RequireAbsolute(track, lines);
    PositionFlight flight;
    std::vector<double> times;
    std::vector<int> timeLines;
    for (pugi::xml_node child : track.children()) {
        if (Is(child, "when")) {
            double t = 0.0;
            const std::string text = Trimmed(child.child_value());
            const int line = lines.Line(child);
            if (!ParseIsoTime(text, &t)) Bad(line, Quoted(text) + " is not an ISO 8601 time");
            times.push_back(t);
            timeLines.push_back(line);
        } else if (Is(child, "coord")) {
            Fix fix;
            fix.Line = lines.Line(child);
            if (!ReadCoordinate(child.child_value(), ' ', fix))
                Bad(fix.Line, "gx:coord is not \"longitude latitude altitude\"");
            flight.Fixes.push_back(fix);
        }
    }
    // Must come before the pairing below, which indexes Fixes by the number of times. Three times
    // with two coordinates would otherwise write past the end, or shift times onto the wrong
    // positions.
    if (times.size() != flight.Fixes.size())
        Bad(lines.Line(track), "the gx:Track has " + std::to_string(times.size()) + " times and " +
                                   std::to_string(flight.Fixes.size()) +
                                   " coordinates; each coordinate needs its time");
    for (std::size_t i = 0; i < times.size(); ++i) flight.Fixes[i].Time = times[i];
    // gx:angles, when given, are heading, tilt and roll as measured.
    std::size_t angle = 0;
    for (pugi::xml_node child : track.children()) {
        if (!Is(child, "angles") || angle >= flight.Fixes.size()) continue;
        Fix parsed;
        // The triple parser is borrowed for the angles, so heading, tilt and roll arrive in the
        // longitude, latitude and altitude fields. The third was scaled from metres to feet on the
        // way, and the division undoes that: a roll of 10 comes back as 10.
        if (ReadCoordinate(child.child_value(), ' ', parsed)) {
            flight.Fixes[angle].HeadingDegrees = parsed.Longitude;
            flight.Fixes[angle].PitchDegrees = parsed.Latitude;
            flight.Fixes[angle].RollDegrees = parsed.AltitudeFeet / kFeetPerMetre;
        }
        // Counts unreadable angles too, so that one bad entry does not move the later ones onto
        // the wrong fixes.
        ++angle;
    }
    return flight;
}

// Placemarks with a TimeStamp and a Point, in order: one flight.
PositionFlight ReadTimedPlacemarks(const pugi::xml_node &root, LineFinder &lines) {
    PositionFlight flight;
    ForEachNamed(root, "Placemark", [&](const pugi::xml_node &placemark) {
        const pugi::xml_node stamp = Child(placemark, "TimeStamp");
        const pugi::xml_node point = Child(placemark, "Point");
        // Placemarks without both parts, such as plain waypoints, are skipped. Only direct
        // children count, so a Point wrapped in another geometry is not found.
        if (!stamp || !point) return;
        RequireAbsolute(point, lines);
        Fix fix;
        fix.Line = lines.Line(placemark);
        const std::string when = Trimmed(Child(stamp, "when").child_value());
        if (!ParseIsoTime(when, &fix.Time)) Bad(fix.Line, Quoted(when) + " is not an ISO 8601 time");
        if (!ReadCoordinate(Child(point, "coordinates").child_value(), ',', fix))
            Bad(fix.Line, "the Point's coordinates are not \"longitude,latitude,altitude\"");
        flight.Fixes.push_back(fix);
    });
    return flight;
}

}  // namespace

std::vector<PositionFlight> ReadGpx(std::string &text, GpxAltitude altitude, std::vector<std::string> &warnings) {
    const pugi::xml_document document = Parse(text, "GPX");
    const pugi::xml_node gpx = document.document_element();
    if (!gpx || !Is(gpx, "gpx")) throw Failure("not a GPX file: the document is not a <gpx> element");
    // Shared by all tracks, because the points are met in document order and the count can simply
    // go on.
    LineFinder lines(text);
    std::vector<PositionFlight> flights;
    int withoutElevation = 0;
    for (pugi::xml_node trk : gpx.children()) {
        if (!Is(trk, "trk")) continue;
        PositionFlight flight;
        flight.Aircraft = Trimmed(Child(trk, "name").child_value());
        for (pugi::xml_node segment : trk.children()) {
            if (!Is(segment, "trkseg")) continue;
            for (pugi::xml_node point : segment.children()) {
                if (!Is(point, "trkpt")) continue;
                bool elevation = false;
                flight.Fixes.push_back(ReadTrackPoint(point, lines.Line(point), &elevation));
                withoutElevation += elevation ? 0 : 1;
            }
        }
        // A trk without points yields no flight. If that leaves none at all, the import fails
        // below.
        if (flight.Fixes.empty()) continue;
        MetresToFeet(flight, altitude == GpxAltitude::Ellipsoid);
        flights.push_back(std::move(flight));
    }
    if (flights.empty()) throw Failure("the GPX file holds no track point (trk/trkseg/trkpt)");
    // One warning carries the total for the file instead of one for each point.
    if (withoutElevation > 0)
        warnings.push_back(std::to_string(withoutElevation) + " track points have no ele: altitude 0 there");
    return flights;
}

std::vector<PositionFlight> ReadKml(std::string &text) {
    const pugi::xml_document document = Parse(text, "KML");
    const pugi::xml_node kml = document.document_element();
    if (!kml || !Is(kml, "kml")) throw Failure("not a KML file: the document is not a <kml> element");
    LineFinder lines(text);
    std::vector<PositionFlight> flights;
    ForEachNamed(kml, "Track", [&](const pugi::xml_node &track) {
        PositionFlight flight = ReadGxTrack(track, lines);
        if (!flight.Fixes.empty()) flights.push_back(std::move(flight));
    });
    // Placemarks are a fallback: once a gx:Track has given a flight, they are not read, so the
    // same movement is not imported twice.
    if (flights.empty()) {
        PositionFlight placemarks = ReadTimedPlacemarks(kml, lines);
        if (!placemarks.Fixes.empty()) flights.push_back(std::move(placemarks));
    }
    if (flights.empty()) {
        bool lineString = false;
        // Looks for a LineString only to choose the clearer message; the import fails either way.
        ForEachNamed(kml, "LineString", [&](const pugi::xml_node &) { lineString = true; });
        throw Failure(lineString
                          ? "the KML's LineString has no times (a track needs gx:Track, or placemarks with a "
                            "TimeStamp and a Point)"
                          : "the KML file holds no track (gx:Track, or placemarks with a TimeStamp and a Point)");
    }
    return flights;
}

std::string DescribeGpxFields() {
    return "GPX 1.0 and 1.1 (.gpx): each trk one flight, its trkseg segments joined.\n"
           "  time: trkpt/time (ISO 8601, UTC); Latitude, Longitude: the lat and lon attributes (degrees).\n"
           "  Altitude: trkpt/ele, metres above mean sea level, in feet (--altitude ellipsoid: above the\n"
           "    WGS-84 ellipsoid, less the EGM96 geoid height); no ele: 0, with a warning.\n"
           "  HPath, GroundSpeed: course (degrees) and speed (m/s) of GPX 1.0 where given.\n";
}

std::string DescribeKmlFields() {
    return "KML and KMZ (.kml, .kmz: the first .kml of the archive): each gx:Track one flight.\n"
           "  time: when (ISO 8601); Latitude, Longitude, Altitude: gx:coord \"lon lat alt\" (degrees, metres\n"
           "    above mean sea level, in feet); altitudeMode must be absolute.\n"
           "  Heading, Pitch, Roll: gx:angles \"heading tilt roll\" where given.\n"
           "  Without gx:Track: placemarks with a TimeStamp and a Point, in document order.\n";
}

}  // namespace tarnwick::frd
