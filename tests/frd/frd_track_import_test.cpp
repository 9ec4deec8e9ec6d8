// Flights from the files pilots have: IGC, GPX, KML/KMZ, .fdr version 4,
// ADS-B traces and CSV, through `frd import`, and the attitude estimated
// from a position track against the attitude the aircraft itself recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "frd_runner.h"
#include "record_bytes.h"

#if defined(FRD_WITH_ZLIB)
#include <zlib.h>
#endif
#if defined(FRD_WITH_MINIZIP)
#include <zip.h>
#endif

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
// Byte offsets within a record. The first three fields are doubles, 8 bytes apart, and the
// attitude fields are floats, 4 bytes apart. At<> must be given the matching type, since nothing
// else ties an offset to its width.
constexpr int kLatitude = 0, kLongitude = 8, kAltitude = 16, kPitch = 40, kRoll = 44, kHeading = 48;

std::string DataPath(const std::string &name) { return std::string(FRD_TEST_DATA) + "/" + name; }

// Binary mode keeps line ends and every other byte as they are on disk, which matters where the
// text is zipped again or searched for exact line breaks. A file that cannot be opened gives an
// empty string.
std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole records only, as the division drops a partial one at the end. file_size throws when the
// file is missing, which fails the calling test.
int Records(const std::string &path) { return static_cast<int>(fs::file_size(path) / kRecord); }

// Metres between two positions (a sphere is close enough at a metre).
[[maybe_unused]] double Metres(double lat1, double lon1, double lat2, double lon2) {
    // A degree of longitude shrinks with the cosine of the latitude, so the east-west part is
    // scaled by the cosine at the mean latitude. This suits points close together.
    const double r = 6371000.0, k = kPi / 180.0;
    const double x = (lon2 - lon1) * k * std::cos((lat1 + lat2) / 2 * k), y = (lat2 - lat1) * k;
    return r * std::hypot(x, y);
}

// The files of a folder, by name.
std::vector<std::string> Entries(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified, so without sorting a comparison with a fixed
    // list of names could fail at random.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so each has a TemporaryFolder object of its own
// and writes its inputs and results under it.
class FrdTrackImport : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string P(const std::string &name) const { return folder.Path(name); }
    // May be called repeatedly: the folder is made on the first call, and later calls return the
    // same path and leave its contents alone. Cases of a loop within one test therefore share it.
    std::string Out() const {
        const std::string out = folder.Path("out");
        fs::create_directories(out);
        return out;
    }
};

// ---- Attitude estimated from a track against the aircraft's own ----

#if defined(FRD_WITH_PUGIXML)
struct AttitudeErrors {
    // In degrees. While the rows are read these are sums of squared differences, and
    // CompareWithLog turns them into root mean squares at its end.
    double Heading = 0, Pitch = 0, Bank = 0;
    int Samples = 0;
};

// RMS differences of a file made from the G1000 log's positions alone and
// the log's own heading (HDG + MagVar), pitch and roll, over the seconds
// the log gives once with IAS at least 60 kt.
AttitudeErrors CompareWithLog(const std::vector<unsigned char> &records) {
    // Rows 0 and 1 of the table are the log's information and units, row 2 has the column names,
    // and the data starts at row 3.
    const auto table = ReadLogTable(G1000LogPath());
    const std::vector<std::string> &names = table[2];
    const int time = LogColumn(names, "Lcl Time"), lat = LogColumn(names, "Latitude"), ias = LogColumn(names, "IAS"),
              hdg = LogColumn(names, "HDG"), var = LogColumn(names, "MagVar"), pitch = LogColumn(names, "Pitch"),
              roll = LogColumn(names, "Roll");
    auto seconds = [](const std::string &clock) {
        return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
               std::stoi(clock.substr(6, 2));
    };
    // A clock second that occurs twice in the log cannot be tied to one record, so the rows are
    // counted first and such seconds are left out in the second pass.
    std::map<int, int> rowsPerSecond;
    int first = -1;
    for (std::size_t r = 3; r < table.size(); ++r) {
        if (table[r].size() < names.size()) continue;
        ++rowsPerSecond[seconds(table[r][time])];
        // The first row with a position marks the start of the track, and its clock second is
        // taken as record 0.
        if (first < 0 && !table[r][lat].empty()) first = seconds(table[r][time]);
    }
    AttitudeErrors e;
    const int count = static_cast<int>(records.size() / kRecord);
    for (std::size_t r = 3; r < table.size(); ++r) {
        const std::vector<std::string> &row = table[r];
        if (row.size() < names.size() || row[ias].empty() || row[hdg].empty() || row[pitch].empty()) continue;
        const int t = seconds(row[time]);
        if (rowsPerSecond[t] != 1 || std::stod(row[ias]) < 60.0) continue;
        // Records run at 25 a second, so a row 10 s after the first position is compared with
        // record 250. Rows before the track or past its end are passed over.
        const int k = (t - first) * 25;
        if (k < 0 || k >= count) continue;
        // HDG is magnetic, and adding the variation makes it true, as the heading in the records
        // is.
        const double heading = std::stod(row[hdg]) + std::stod(row[var]);
        // The remainder brings the difference into -180 to 180: a heading of 359 against 1 counts
        // as 2 degrees off, not 358.
        const double dh = std::remainder(At<float>(records, k, kHeading) - heading, 360.0);
        const double dp = At<float>(records, k, kPitch) - std::stod(row[pitch]);
        const double dr = At<float>(records, k, kRoll) - std::stod(row[roll]);
        e.Heading += dh * dh, e.Pitch += dp * dp, e.Bank += dr * dr, ++e.Samples;
    }
    // With no matching row the sums stay at zero instead of being divided by zero. The caller must
    // look at Samples, since zero errors would otherwise read as a perfect match.
    if (e.Samples > 0) {
        e.Heading = std::sqrt(e.Heading / e.Samples), e.Pitch = std::sqrt(e.Pitch / e.Samples);
        e.Bank = std::sqrt(e.Bank / e.Samples);
    }
    return e;
}

TEST_F(FrdTrackImport, AttitudeFromTheGpxAndKmlTracksMatchesTheLogsOwn) {
    for (const char *name : {"log_210623_141501_TEST1.gpx", "log_210623_141501_TEST1.kml"}) {
        SCOPED_TRACE(name);
        const ProgramRun run = RunFrd({"import", DataPath(std::string("gpx/") + name), "-o", P("track.frd")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(run.Out.find("estimated: heading, pitch, bank, airspeed"), std::string::npos) << run.Out;
        const AttitudeErrors e = CompareWithLog(ReadBytes(P("track.frd")));
        std::printf("%s: over %d s with IAS >= 60 kt: bank %.2f, pitch %.2f, heading %.2f degrees RMS\n", name,
                    e.Samples, e.Bank, e.Pitch, e.Heading);
        // Without a lower bound on the rows compared, an import shifted in time so that nothing
        // matched would meet the three limits below with errors of zero.
        EXPECT_GT(e.Samples, 3000);
        EXPECT_LE(e.Bank, 2.0);
        EXPECT_LE(e.Pitch, 2.0);
        EXPECT_LE(e.Heading, 4.0);
        // The positions themselves are the track's.
        const std::vector<unsigned char> records = ReadBytes(P("track.frd"));
        EXPECT_DOUBLE_EQ(At<double>(records, 0, kLatitude), 51.8927193);
        EXPECT_DOUBLE_EQ(At<double>(records, 0, kLongitude), -2.1585059);
        // The track gives metres and the record holds feet: 30.8 / 0.3048 is about 101.05.
        EXPECT_NEAR(At<double>(records, 0, kAltitude), 30.8 / 0.3048, 1e-6);
    }
}

TEST_F(FrdTrackImport, WithoutEstimatesAttitudeAndAirspeedStayAtTheirDefaults) {
    const ProgramRun run =
        RunFrd({"import", DataPath("gpx/log_210623_141501_TEST1.gpx"), "-o", P("plain.frd"), "--no-estimate"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.find("estimated"), std::string::npos);
    const std::vector<unsigned char> records = ReadBytes(P("plain.frd"));
    // 997 shares no factor with 25, so the records looked at fall on changing fractions of a
    // second and not just on the track's own whole seconds.
    for (int r = 0; r < Records(P("plain.frd")); r += 997) {
        EXPECT_EQ(At<float>(records, r, kRoll), 0.0f);
        EXPECT_EQ(At<float>(records, r, kPitch), 0.0f);
        EXPECT_EQ(At<float>(records, r, 312), 0.0f);      // indicated airspeed
        EXPECT_EQ(At<float>(records, r, 76), 1.0f);       // gear down
        EXPECT_EQ(At<std::int16_t>(records, r, 110), 0);  // no engine
    }
}
#endif

// Declared ahead of its definition further down because the geoid test already needs it.
std::map<std::string, std::vector<double>> DumpColumns(const std::string &file, const std::string &fields);

// ---- IGC ----

struct IgcFix {
    // Time of day as the B record gives it. It starts again at 0 after midnight, so it is not a
    // running time across days.
    int Seconds;
    double Latitude, Longitude;
    bool Valid;
};

// A small reader of the tests' own, so that the expected positions do not come from the program
// under test. It goes by the fixed columns of a B record: time at 1, latitude at 7, N or S at 14,
// longitude at 15, E or W at 23 and validity at 24. Invalid fixes are kept and flagged, not
// dropped.
std::vector<IgcFix> ReadIgcFixes(const std::string &path) {
    std::vector<IgcFix> fixes;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        // 35 characters reach to the end of the GNSS altitude. Other record types and shorter
        // lines are passed over here.
        if (line.size() < 35 || line[0] != 'B') continue;
        IgcFix fix;
        fix.Seconds =
            std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 + std::stoi(line.substr(5, 2));
        // Degrees are followed by minutes in thousandths without a decimal point, hence 60 * 1000:
        // "5330000" is 53 + 30000 / 60000 = 53.5.
        fix.Latitude = std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0;
        fix.Longitude = std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0;
        if (line[14] == 'S') fix.Latitude = -fix.Latitude;
        if (line[23] == 'W') fix.Longitude = -fix.Longitude;
        fix.Valid = line[24] == 'A';
        fixes.push_back(fix);
    }
    return fixes;
}

#if defined(FRD_WITH_PROJ)
// Each fix is in the records at its second, within a metre, across the
// parts a flight longer than the plug-in loads below X-Plane 11 is written in.
TEST_F(FrdTrackImport, IgcFixesAreInTheRecordsAtTheirSeconds) {
    for (const char *name : {"olsztyn", "1G_77fv6m71"}) {
        SCOPED_TRACE(name);
        const std::string out = Out();
        const ProgramRun run =
            RunFrd({"import", DataPath(std::string("igc/") + name + ".igc"), "-o", out, "--max-records", "250000"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        std::vector<std::vector<unsigned char>> parts;
        // Parts are numbered from 1, and the first missing number ends the list. Both flights
        // write to the same folder, but each part's name begins with its flight's name, so they do
        // not mix.
        for (int k = 1; Exists(out + "/" + name + "-" + std::to_string(k) + ".frd"); ++k)
            parts.push_back(ReadBytes(out + "/" + name + "-" + std::to_string(k) + ".frd"));
        ASSERT_EQ(parts.size(), 2u) << run.Out;  // both flights are longer than the plug-in loads
        const std::vector<IgcFix> fixes = ReadIgcFixes(DataPath(std::string("igc/") + name + ".igc"));
        const int start = fixes.front().Seconds;
        int checked = 0, partStart = start, part = 0;
        for (const IgcFix &fix : fixes) {
            // The record a fix should be in, counted from the start of the current part: a fix 10
            // s in is record 250.
            int k = (fix.Seconds - partStart) * 25;
            if (k >= static_cast<int>(parts[part].size() / kRecord) && part + 1 < static_cast<int>(parts.size())) {
                // The next part starts at the last second of this one. A part of 249976 records,
                // say, spans (249976 - 1) / 25 = 9999 s, so the next part's record 0 is 9999 s
                // later. Counting records without the - 1 would go wrong at part lengths that are
                // a multiple of 25.
                partStart += static_cast<int>(parts[part].size() / kRecord - 1) / 25;
                ++part;
                k = (fix.Seconds - partStart) * 25;
            }
            // An ASSERT, because the At calls below would read past the end of the part if the
            // index were too large.
            ASSERT_LT(k, static_cast<int>(parts[part].size() / kRecord));
            // One step of an IGC latitude, 1/60000 degree, is about 1.85 m, so a limit of 1 m
            // still tells neighbouring values apart.
            EXPECT_LT(Metres(At<double>(parts[part], k, kLatitude), At<double>(parts[part], k, kLongitude),
                             fix.Latitude, fix.Longitude),
                      1.0)
                << "fix at " << fix.Seconds;
            ++checked;
        }
        EXPECT_EQ(checked, static_cast<int>(fixes.size()));
        for (const auto &p : parts) EXPECT_LE(p.size() / kRecord, 250000u);
    }
}
#endif

// Writes one B record in the columns ReadIgcFixes reads. The letters N and E are fixed, so the
// position must be north and east. Minutes are rounded to thousandths: 53.50027 becomes 30016
// thousandths and reads back as 53.500267, so exact checks should use values read back and not the
// ones passed in. Hours wrap at 24, so a start near midnight may run on into the next day.
std::string IgcFixLine(int seconds, double lat, double lon, char validity, int pressure, int gnss) {
    char line[64];
    const int latMin = static_cast<int>(std::lround((lat - std::floor(lat)) * 60000.0));
    const int lonMin = static_cast<int>(std::lround((lon - std::floor(lon)) * 60000.0));
    std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN%03d%05dE%c%05d%05d\n", seconds / 3600 % 24,
                  seconds / 60 % 60, seconds % 60, static_cast<int>(lat), latMin, static_cast<int>(lon), lonMin,
                  validity, pressure, gnss);
    return line;
}

// A short straight glide: `count` fixes a second from `start`, 30 m apart.
std::string IgcFlight(const char *date, int start, int count, int gnss) {
    // Each flight opens with its own A record and date line, so flights can be joined into one
    // file by adding the strings. The caller passes the whole date line, as it has more than one
    // form.
    std::string text = "AXXX001\n" + std::string(date) + "\n";
    for (int i = 0; i < count; ++i) text += IgcFixLine(start + i, 53.5 + i * 0.00027, 20.4, 'A', 500, gnss);
    return text;
}

TEST_F(FrdTrackImport, IgcTwoFlightsMidnightAndInvalidFixes) {
    // Two flights in one file, each a new A record and date.
    // (Without GNSS altitude: the pressure altitude, and no geoid needed.)
    WriteText(P("two.igc"), IgcFlight("HFDTEDATE:020911,01", 36000, 60, 0) + IgcFlight("HFDTE030911", 40000, 30, 0));
    const std::string out = Out();
    ProgramRun run = RunFrd({"import", P("two.igc"), "-o", out});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // One input with two flights gives numbered files. The date lines use both forms, with and
    // without "DATE:", so both have to be understood for this to pass.
    EXPECT_EQ(Entries(out), (std::vector<std::string>{"two-1.frd", "two-2.frd"}));
    // 60 fixes a second apart span 59 s, and the first instant adds one record: 59 * 25 + 1 =
    // 1476.
    EXPECT_EQ(Records(out + "/two-1.frd"), 59 * 25 + 1);
    EXPECT_EQ(Records(out + "/two-2.frd"), 29 * 25 + 1);

    // Past midnight the clock starts again on the next day; a V fix far off is skipped.
    std::string text = "AXXX001\nHFDTE020911\n";
    // The clock runs 86398, 86399, 0, 1, 2. The fix at 0 is the invalid one and lies far to the
    // north and east, so using it would show at once in the position.
    text += IgcFixLine(86398, 53.5, 20.4, 'A', 500, 0) + IgcFixLine(86399, 53.50027, 20.4, 'A', 500, 0);
    text += IgcFixLine(0, 53.6, 21.0, 'V', 500, 0);
    text += IgcFixLine(1, 53.50081, 20.4, 'A', 500, 0) + IgcFixLine(2, 53.50108, 20.4, 'A', 500, 0);
    WriteText(P("midnight.igc"), text);
    run = RunFrd({"import", P("midnight.igc"), "-o", P("midnight.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("1 fixes marked invalid (V) were left out"), std::string::npos) << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("midnight.frd"));
    // From 23:59:58 to 00:00:02 is 4 s, which holds only if the clock's return to zero is taken as
    // the next day.
    ASSERT_EQ(records.size() / kRecord, 4u * 25 + 1);
    // The skipped second lies between its neighbours, not at the V fix.
    const std::vector<IgcFix> fixes = ReadIgcFixes(P("midnight.igc"));
    ASSERT_EQ(fixes.size(), 5u);
    // Record 50 is 2 s in, at midnight, where the invalid fix was. Index 2 in fixes is that V fix,
    // so its valid neighbours are 1 and 3. The expected value uses the positions read back, as
    // writing them rounded the minutes.
    EXPECT_NEAR(At<double>(records, 50, kLatitude), (fixes[1].Latitude + fixes[3].Latitude) / 2, 1e-9);
    EXPECT_NEAR(At<double>(records, 50, kLongitude), 20.4, 1e-9);
}

#if defined(FRD_WITH_PROJ) && defined(CS2CS_PATH)
// GNSS altitude above the ellipsoid becomes altitude above mean sea level
// by the EGM96 geoid, as PROJ's own cs2cs gives it at the sample's position.
TEST_F(FrdTrackImport, IgcGnssAltitudeIsCorrectedByTheGeoidAsCs2csDoes) {
    const std::vector<IgcFix> fixes = ReadIgcFixes(DataPath("igc/olsztyn.igc"));
    const double lat = fixes.front().Latitude, lon = fixes.front().Longitude;
    std::string text = "AXXX001\nHFDTE020911\n";
    // The two altitudes differ on purpose, 100 m by pressure and 1000 m by GNSS, so the checks
    // below can tell which went into which field.
    for (int i = 0; i < 3; ++i) text += IgcFixLine(36000 + i, lat, lon, 'A', 100, 1000);
    WriteText(P("here.igc"), text);
    const ProgramRun run = RunFrd({"import", P("here.igc"), "-o", P("here.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("here.frd"));

    char input[96];
    // The position is taken from the records, so cs2cs and the program give the height at the same
    // place. The input order is latitude, longitude, height.
    std::snprintf(input, sizeof input, "%.9f %.9f 1000\n", At<double>(records, 0, kLatitude),
                  At<double>(records, 0, kLongitude));
    WriteText(P("position.txt"), input);
    // Converts from WGS 84 with height above the ellipsoid (EPSG:4979) to WGS 84 with height above
    // the EGM96 geoid (EPSG:5773).
    const ProgramRun proj =
        tarnwick::test::RunProgram(CS2CS_PATH, {"-f", "%.6f", "EPSG:4979", "EPSG:4326+5773", P("position.txt")});
    ASSERT_EQ(proj.ExitCode, 0) << proj.Err;
    std::istringstream answer(proj.Out);
    double plat = 0, plon = 0, height = 0;
    answer >> plat >> plon >> height;
    std::printf("EGM96 at %.5f N %.5f E: 1000 m above the ellipsoid is %.3f m MSL (cs2cs), %.3f m (frd)\n", lat, lon,
                height, At<double>(records, 0, kAltitude) * 0.3048);
    // Shows that cs2cs did apply a correction. Had it handed back 1000 unchanged, an import that
    // corrected nothing would pass the next check.
    EXPECT_GT(std::fabs(height - 1000.0), 10.0);  // the geoid lies some 30 m above the ellipsoid there
    EXPECT_NEAR(At<double>(records, 0, kAltitude) * 0.3048, height, 0.01);
    // The pressure altitude is the indicated height.
    EXPECT_NEAR(DumpColumns(P("here.frd"), "IndicatedHeight")["IndicatedHeight"][0], 100 / 0.3048, 0.01);

#if defined(FRD_WITH_PUGIXML)
    // A GPX whose ele is above the ellipsoid, said so, gets the same correction.
    char point[200];
    std::string gpx = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    // Two points at one place, a second apart. The same 1000 m must come out at the height cs2cs
    // gave above.
    for (int s = 0; s < 2; ++s) {
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.9f\" lon=\"%.9f\"><ele>1000</ele><time>2021-06-23T14:15:0%dZ</time></trkpt>\n",
                      At<double>(records, 0, kLatitude), At<double>(records, 0, kLongitude), s);
        gpx += point;
    }
    WriteText(P("here.gpx"), gpx + "</trkseg></trk></gpx>\n");
    const ProgramRun fromGpx = RunFrd({"import", P("here.gpx"), "-o", P("gpx.frd"), "--altitude", "ellipsoid"});
    ASSERT_EQ(fromGpx.ExitCode, 0) << fromGpx.Err;
    EXPECT_NEAR(At<double>(ReadBytes(P("gpx.frd")), 0, kAltitude) * 0.3048, height, 0.01);
#endif
}
#endif

// The G1000 log through frd import is the log through import-g1000.
TEST_F(FrdTrackImport, G1000LogImportsAsImportG1000WritesIt) {
    // The older command's output is the reference. The imports must agree byte for byte, and
    // "(g1000)" in the output shows that the format was recognised from the file alone.
    ASSERT_EQ(RunFrd({"import-g1000", G1000LogPath(), "-o", P("g1000.frd")}).ExitCode, 0);
    const ProgramRun run = RunFrd({"import", G1000LogPath(), "-o", P("any.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("(g1000)"), std::string::npos) << run.Out;
    EXPECT_EQ(ReadBytes(P("any.frd")), ReadBytes(P("g1000.frd")));
}

// ---- X-Plane .fdr version 4 ----

std::map<std::string, std::vector<double>> DumpColumns(const std::string &file, const std::string &fields) {
    // Runs the dump command and turns its CSV into one list of numbers per field. The names come
    // from the header line, and each cell goes to the name at its place. std::stod throws on a
    // cell that does not start with a number, so this suits numeric fields only.
    const ProgramRun dump = RunFrd({"dump", file, "--fields", fields});
    std::map<std::string, std::vector<double>> columns;
    std::istringstream in(dump.Out);
    std::string line;
    std::vector<std::string> names;
    std::getline(in, line);
    std::stringstream header(line);
    for (std::string name; std::getline(header, name, ',');) names.push_back(name);
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string cell;
        for (std::size_t i = 0; i < names.size() && std::getline(cells, cell, ','); ++i)
            columns[names[i]].push_back(std::stod(cell));
    }
    return columns;
}

TEST_F(FrdTrackImport, FdrVersion4RoundTripKeepsPositionsAndEveryDrefColumn) {
    ASSERT_EQ(RunFrd({"import-g1000", G1000LogPath(), "-o", P("all.frd")}).ExitCode, 0);
    // Both ends of the cut are included: 32000 - 30001 + 1 = 2000 records, the count expected
    // after the round trip.
    ASSERT_EQ(RunFrd({"cut", P("all.frd"), "--from", "30001", "--to", "32000", "-o", P("part.frd")}).ExitCode, 0);
    const ProgramRun to =
        RunFrd({"to-fdr", P("part.frd"), "-o", P("part.fdr"), "--aircraft", "Aircraft/SR22/SR22.acf"});
    ASSERT_EQ(to.ExitCode, 0) << to.Err;
    const std::string fdr = ReadText(P("part.fdr"));
    // Searching backwards from position 0 can match at the very start alone, so this tests that
    // the file begins with these two lines.
    EXPECT_EQ(fdr.rfind("A\n4\n", 0), 0u);
    EXPECT_NE(fdr.find("\nACFT, Aircraft/SR22/SR22.acf\n"), std::string::npos);
    EXPECT_NE(fdr.find("\nDREF, sim/flightmodel/position/indicated_airspeed\t1.0\n"), std::string::npos);
    const ProgramRun back = RunFrd({"import", P("part.fdr"), "-o", P("back.frd")});
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    EXPECT_EQ(Records(P("back.frd")), 2000);
    const std::string fields =
        "Latitude,Longitude,Altitude,Heading,Pitch,Roll,IndicatedAirspeed,IndicatedHeight,Vvi,GroundSpeed,HPath,"
        "Engine1.EngineSpeed,Engine1.PropSpeed,Engine1.ManifoldPressure,Engine1.FuelFlow,LandingGear";
    auto a = DumpColumns(P("part.frd"), fields), b = DumpColumns(P("back.frd"), fields);
    for (const auto &[name, values] : a) {
        SCOPED_TRACE(name);
        // A column missing from the second file appears here as a new, empty list, so the size
        // check catches it before the rows are indexed.
        ASSERT_EQ(values.size(), b[name].size());
        // Allowed difference per field, scaled below by the value once that exceeds 1: at 250 the
        // 1e-3 allows 0.25. Angles are compared without the scaling and by their remainder, so
        // 359.9999 and 0.0001 count as close.
        const double tolerance = name == "Latitude" || name == "Longitude" ? 1e-9 : name == "Altitude" ? 1e-6 : 1e-3;
        for (std::size_t r = 0; r < values.size(); r += 41) {
            if (name == "Heading" || name == "HPath")
                EXPECT_NEAR(std::remainder(values[r] - b[name][r], 360.0), 0.0, tolerance);
            else
                EXPECT_NEAR(values[r], b[name][r], tolerance * std::max(1.0, std::fabs(values[r])));
        }
    }
}

TEST_F(FrdTrackImport, FdrVersion4WithTwentyDrefColumnsImports) {
    std::string text =
        "A\n4\n\nACFT, Aircraft/Laminar Research/Cessna 172SP/Cessna_172SP.acf\nTAIL, N172SP\nDATE, 05/23/2025\n";
    // These four have a field in the record. The sixteen added after them have none, and must be
    // skipped without moving the known values to other columns.
    const char *known[] = {"sim/flightmodel/position/indicated_airspeed",
                           "sim/cockpit2/gauges/indicators/vvi_fpm_pilot", "sim/flightmodel/engine/ENGN_N1_[0]",
                           "sim/flightmodel/controls/flaprat"};
    for (const char *dref : known) text += std::string("DREF, ") + dref + "\t1.0\t// known\n";
    for (int i = 0; i < 16; ++i) text += "DREF, sim/custom/value_" + std::to_string(i) + "\t2.0\n";
    for (int s = 0; s < 3; ++s) {
        char row[128];
        // Each row begins with time, longitude, latitude, altitude, heading, pitch and roll, with
        // longitude before latitude. The DREF values follow in the order they were declared, and
        // the comma at the end of the row must do no harm.
        std::snprintf(row, sizeof row, "12:00:%02d.000000, 8.1, 45.5%d, 1000, 90, 2, 0", s, s);
        text += row;
        text += ", 100, 500, 80, 0.5";
        for (int i = 0; i < 16; ++i) text += ", " + std::to_string(i);
        text += ",\n";
    }
    WriteText(P("twenty.fdr"), text);
    const ProgramRun run = RunFrd({"import", P("twenty.fdr"), "-o", P("twenty.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Three rows a second apart span 2 s: 2 * 25 + 1 = 51 records. Record 25, checked below, is
    // exactly the second row.
    EXPECT_EQ(Records(P("twenty.frd")), 51);
    EXPECT_NE(run.Err.find("sim/custom/value_15; its column is left out"), std::string::npos) << run.Err;
    auto columns = DumpColumns(P("twenty.frd"), "IndicatedAirspeed,Vvi,Engine1.N1,FlapRatio,Heading,Pitch");
    EXPECT_FLOAT_EQ(columns["IndicatedAirspeed"][25], 100.0f);
    // The dataref is in feet a minute and the record in metres a second: 500 * 0.3048 / 60 = 2.54.
    EXPECT_NEAR(columns["Vvi"][25], 500 * 0.3048 / 60, 1e-6);
    EXPECT_FLOAT_EQ(columns["Engine1.N1"][25], 80.0f);
    EXPECT_FLOAT_EQ(columns["FlapRatio"][25], 0.5f);
    EXPECT_FLOAT_EQ(columns["Heading"][25], 90.0f);
    EXPECT_FLOAT_EQ(columns["Pitch"][25], 2.0f);
}

TEST_F(FrdTrackImport, SharedFdrSampleImportsAndChecksClean) {
    const ProgramRun run = RunFrd({"import", DataPath("fdr/JUGA-2025-05-09.fdr"), "-o", P("juga.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The flight lasts 4123 s, which makes 4123 * 25 + 1 = 103076 records.
    EXPECT_EQ(Records(P("juga.frd")), 4123 * 25 + 1);
    const std::vector<unsigned char> records = ReadBytes(P("juga.frd"));
    EXPECT_NEAR(At<double>(records, 0, kLongitude), 8.099883333, 1e-9);
    EXPECT_NEAR(At<double>(records, 0, kLatitude), 45.500233333, 1e-9);
    EXPECT_NEAR(At<double>(records, 0, kAltitude), 902.231, 1e-6);
    const ProgramRun check = RunFrd({"check", P("juga.frd")});
    EXPECT_EQ(check.ExitCode, 0) << check.Out;
}

TEST_F(FrdTrackImport, AircraftWithANewlineIsRefusedAndWritesNothing) {
    ASSERT_EQ(RunFrd({"import", DataPath("fdr/JUGA-2025-05-09.fdr"), "-o", P("juga.frd")}).ExitCode, 0);
    // Written as it stands, the newline would end the ACFT line and turn the rest of the name into
    // a line of its own in the .fdr. The value is refused before the output exists, with exit code
    // 2, while bad input files give 1.
    const ProgramRun run = RunFrd({"to-fdr", P("juga.frd"), "-o", P("x.fdr"), "--aircraft", "a.acf\nDATA,1,2,3"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("--aircraft must be one line"), std::string::npos) << run.Err;
    EXPECT_FALSE(Exists(P("x.fdr")));
}

// ---- ADS-B traces, CSV and the exports ----

#if defined(FRD_WITH_JSON)
TEST_F(FrdTrackImport, ReadsbTraceGivesOneFileToEachLegThePluginLoads) {
    // A file to each leg, whole, as the plug-in loads any length from X-Plane 11 on.
    const std::string whole = folder.Path("whole");
    // A folder apart from Out(), so that counting the files of one run does not include those of
    // the other.
    fs::create_directories(whole);
    const ProgramRun legs = RunFrd({"import", DataPath("adsb/trace_full_ac671b.json"), "-o", whole});
    ASSERT_EQ(legs.ExitCode, 0) << legs.Err;
    EXPECT_EQ(Entries(whole).size(), 4u) << legs.Err;
    EXPECT_NE(legs.Err.find("in X-Plane 10 and older the plug-in loads only the first 250000 (--max-records 250000"),
              std::string::npos)
        << legs.Err;
    // For older simulators, in parts each of which the plug-in loads whole.
    const std::string out = Out();
    const ProgramRun run =
        RunFrd({"import", DataPath("adsb/trace_full_ac671b.json"), "-o", out, "--max-records", "250000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> files = Entries(out);
    // Two legs are split in two and two stay whole, which makes six files where the run without a
    // limit made four.
    EXPECT_EQ(files.size(), 6u) << run.Out;  // four legs, the first two longer than the plug-in loads
    EXPECT_NE(run.Out.find("flight 4 of 4"), std::string::npos);
    for (const std::string &file : files) {
        const ProgramRun check = RunFrd({"check", out + "/" + file});
        EXPECT_EQ(check.ExitCode, 0) << check.Out;
    }
    // The first position is the trace's first; ADS-B's own roll is kept.
    const std::vector<unsigned char> first = ReadBytes(out + "/trace_full_ac671b-1.frd");
    EXPECT_DOUBLE_EQ(At<double>(first, 0, kLatitude), 16.777359);
    EXPECT_DOUBLE_EQ(At<double>(first, 0, kLongitude), -88.036868);
    EXPECT_FLOAT_EQ(At<float>(first, 0, kRoll), 0.0f);
    // Byte 312 is the indicated airspeed, here the value from the trace and not an estimate.
    EXPECT_FLOAT_EQ(At<float>(first, 0, 312), 280.0f);  // the trace's IAS
}
#endif

#if defined(FRD_WITH_JSON) && defined(FRD_WITH_ZLIB)
TEST_F(FrdTrackImport, GzippedTraceReadsAsTheTraceDoes) {
    const std::string json = ReadText(DataPath("adsb/trace_full_ac671b.json"));
    gzFile gz = gzopen(P("trace.json.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, json.data(), static_cast<unsigned>(json.size()));
    // Closing writes out what zlib still holds and the end of the gzip stream, so it has to come
    // before the program reads the file.
    gzclose(gz);
    ASSERT_EQ(RunFrd({"import", P("trace.json.gz"), "-o", Out()}).ExitCode, 0);
    const std::string plain = folder.Path("plain");
    fs::create_directories(plain);
    ASSERT_EQ(RunFrd({"import", DataPath("adsb/trace_full_ac671b.json"), "-o", plain}).ExitCode, 0);
    EXPECT_EQ(ReadBytes(Out() + "/trace-6.frd"), ReadBytes(plain + "/trace_full_ac671b-6.frd"));
}
#endif

TEST_F(FrdTrackImport, CsvColumnsAreFoundByNameOrMapped) {
    WriteText(P("phone.csv"),
              "Time,Latitude,Longitude,Altitude (m),Speed (km/h),Bank\n"
              "2021-06-23T14:15:01Z,51.5,-2.1,100,180,10\n"
              "2021-06-23T14:15:02Z,51.5005,-2.1,101,180,12\n"
              "2021-06-23T14:15:03Z,51.5010,-2.1,102,180,14\n");
    ProgramRun run = RunFrd({"import", P("phone.csv"), "-o", P("phone.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::vector<unsigned char> records = ReadBytes(P("phone.frd"));
    // Three rows a second apart give 51 records, and record 25 falls on the second row. The values
    // read there are that row's own, not blended ones.
    ASSERT_EQ(records.size() / kRecord, 51u);
    EXPECT_NEAR(At<double>(records, 25, kLatitude), 51.5005, 1e-12);
    // The units come from the header, "Altitude (m)" and "Speed (km/h)": 101 m is about 331.4 ft,
    // and 180 km/h is 50 m/s.
    EXPECT_NEAR(At<double>(records, 25, kAltitude), 101 / 0.3048, 1e-9);
    EXPECT_FLOAT_EQ(At<float>(records, 25, kRoll), 12.0f);  // measured bank is kept
    EXPECT_NEAR(At<float>(records, 25, 740), 50.0f, 1e-4);  // ground speed, m/s

    // Times of day on --date, altitude in feet, a column mapped by name.
    WriteText(P("logger.csv"), "clock,y,x,height\n23:59:59,51.5,-2.1,1000\n00:00:00,51.5005,-2.1,1000\n");
    // "height" is not in the mapping and must still be found by its own name, so --columns adds to
    // the search by name and does not replace it. The unit comes from --alt-unit, as the header
    // gives none.
    run = RunFrd({"import", P("logger.csv"), "-o", P("logger.frd"), "--columns", "clock=time,y=lat,x=lon", "--alt-unit",
                  "ft", "--date", "2021-06-23"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    records = ReadBytes(P("logger.frd"));
    // 23:59:59 to 00:00:00 counts as one second, into the day after --date, which gives 25 + 1
    // records.
    ASSERT_EQ(records.size() / kRecord, 26u);
    EXPECT_DOUBLE_EQ(At<double>(records, 25, kLatitude), 51.5005);
    EXPECT_DOUBLE_EQ(At<double>(records, 25, kAltitude), 1000.0);
}

#if defined(FRD_WITH_PUGIXML)
TEST_F(FrdTrackImport, KmlAndGpxExportsReadBack) {
    ASSERT_EQ(RunFrd({"import", DataPath("fdr/JUGA-2025-05-09.fdr"), "-o", P("juga.frd")}).ExitCode, 0);
    ProgramRun run = RunFrd({"to-kml", P("juga.frd"), "-o", P("juga.kml")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string kml = ReadText(P("juga.kml"));
    EXPECT_NE(kml.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
    EXPECT_NE(kml.find("<gx:angles>"), std::string::npos);
    ASSERT_EQ(RunFrd({"to-gpx", P("juga.frd"), "-o", P("juga.gpx")}).ExitCode, 0);
    const std::vector<unsigned char> original = ReadBytes(P("juga.frd"));
    // Both exports are imported again and held against the same original. Equal size means that no
    // second was lost or added on the way.
    for (const char *format : {"kml", "gpx"}) {
        SCOPED_TRACE(format);
        run = RunFrd({"import", P(std::string("juga.") + format), "-o", P(std::string("back-") + format + ".frd")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<unsigned char> back = ReadBytes(P(std::string("back-") + format + ".frd"));
        ASSERT_EQ(back.size(), original.size());
        // The step of 25 * 97 records lands on whole seconds, 97 s apart.
        for (int r = 0; r < Records(P("juga.frd")); r += 25 * 97) {
            EXPECT_DOUBLE_EQ(At<double>(back, r, kLatitude), At<double>(original, r, kLatitude));
            EXPECT_NEAR(At<double>(back, r, kAltitude), At<double>(original, r, kAltitude), 1e-6);
        }
    }
    // The KML's own angles come back as measured attitude.
    const std::vector<unsigned char> kmlBack = ReadBytes(P("back-kml.frd"));
    // Compared for KML alone, whose gx:angles carry the attitude. Record 25 * 1000 is 1000 s into
    // the flight.
    EXPECT_FLOAT_EQ(At<float>(kmlBack, 25 * 1000, kHeading), At<float>(original, 25 * 1000, kHeading));
}

TEST_F(FrdTrackImport, ShuffledPointsAreSortedWithAWarning) {
    // Used as a format with the same number twice: it is the last digit of the latitude and the
    // second of the time, so point 1 is at 51.51 and 14:15:01. The latitude thus shows which point
    // ended up at which time.
    const std::string point =
        "<trkpt lat=\"51.5%d\" lon=\"-2.1\"><ele>100</ele><time>2021-06-23T14:15:0%dZ</time></trkpt>\n";
    std::string gpx = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    // Only point 1 comes earlier than the one before it, so the warning counts one fix although
    // two are out of place.
    for (int s : {0, 2, 1, 3}) {
        char text[160];
        std::snprintf(text, sizeof text, point.c_str(), s, s);
        gpx += text;
    }
    WriteText(P("shuffled.gpx"), gpx + "</trkseg></trk></gpx>\n");
    const ProgramRun run = RunFrd({"import", P("shuffled.gpx"), "-o", P("shuffled.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("1 fixes came earlier than the fix before them; sorted by time"), std::string::npos)
        << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("shuffled.frd"));
    // After sorting, record 25 is second 1 and record 50 is second 2. In file order these two
    // latitudes would be swapped.
    EXPECT_DOUBLE_EQ(At<double>(records, 25, kLatitude), 51.51);
    EXPECT_DOUBLE_EQ(At<double>(records, 50, kLatitude), 51.52);
}
#endif

// ---- Bad input: one clear line, exit 1, nothing written ----

struct BadInput {
    const char *Name;  // the input's file name (its extension matters)
    std::string Text;
    const char *Error;  // part of the one line
};

#if defined(FRD_WITH_PUGIXML)
// Wraps track points in a complete GPX document. With an empty string the document is still well
// formed and simply has no point.
std::string GpxOf(const std::string &points) {
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n" +
           points + "</trkseg></trk></gpx>\n";
}

// The latitude is passed as text and put in unchanged, so cases can give values off the globe.
// Seconds below 10 get a leading zero, as the time format needs two digits.
std::string GpxPoint(const char *lat, int second) {
    return "<trkpt lat=\"" + std::string(lat) +
           "\" lon=\"-2.1\"><ele>10</ele><time>2021-06-23T14:15:" + (second < 10 ? "0" : "") + std::to_string(second) +
           "Z</time></trkpt>\n";
}
#endif

std::vector<BadInput> BadInputs() {
    const std::string date = "AXXX001\nHFDTE020911\n";
    const std::string fix = IgcFixLine(36000, 53.5, 20.4, 'A', 500, 0) + IgcFixLine(36001, 53.5003, 20.4, 'A', 500, 0);
    // 10 * 1048576 = 10485760 characters. The IGC case puts an "L" in front, which gives the
    // 10485761 in its message.
    const std::string longLine(10u << 20, '7');
    // One DREF column on top of the seven fixed values makes the 8 that the message for a short
    // row asks for.
    const std::string fdrHeader = "A\n4\nACFT, a.acf\nDREF, sim/flightmodel/position/indicated_airspeed\t1.0\n";
    const std::string fdrRow = "12:00:00.000000, 8.1, 45.5, 1000, 90, 2, 0, 100\n";
    // Left open after its first point, so that each case can add its own ending: a cut, a bad
    // second point or a proper close.
    [[maybe_unused]] const std::string trace =
        "{\"timestamp\": 1738703622.6, \"trace\": [[0, 16.7, -88.0, 32000, 478.6, 327.8, 0, 0, null, \"adsb_icao\", "
        "33825, 32, 280, 0.0]";
    std::vector<BadInput> cases = {
        {"empty.igc", "", "is empty"},
        {"header.igc", date + "HFPLTPILOT:x\n", "holds no valid fix"},
        {"cut.igc", date + "B1000005330000N0202\n" + fix, "line 3: a B record of 19 characters is cut off"},
        {"nodate.igc", "AXXX001\n" + fix, "line 2: a fix before any date"},
        {"twice.igc", date + fix + fix, "fixes repeat the time of another"},
        {"range.igc", date + IgcFixLine(36000, 95.0, 20.4, 'A', 0, 0) + fix, "is not a position on the globe"},
        {"long.igc", date + "L" + longLine + "\n" + fix, "line 3 is 10485761 characters long"},
        {"empty.fdr", "", "is empty"},
        {"header.fdr", fdrHeader, "no rows (only its header)"},
        {"cut.fdr", fdrHeader + "12:00:00.000000, 8.1, 45.5\n" + fdrRow, "line 5: the row has 3 values, and needs 8"},
        {"range.fdr",
         fdrHeader +
             "12:00:00.000000, 8.1, 145.5, 1000, 90, 2, 0, 100\n12:00:01.000000, 8.1, 45.5, 1000, 90, 2, 0, 100\n",
         "is not a position on the globe"},
        {"long.fdr", fdrHeader + longLine + "\n", "characters long"},
        {"empty.csv", "", "is empty"},
        {"header.csv", "time,lat,lon,alt (ft)\n", "has a header but no rows"},
        {"nodate.csv", "time,lat,lon,alt (ft)\n14:00:00,51.5,-2.1,100\n14:00:01,51.6,-2.1,100\n",
         "has no date: give --date"},
        {"range.csv", "time,lat,lon,alt (ft)\n1000,51.5,-200.1,100\n1001,51.6,-2.1,100\n",
         "is not a position on the globe"},
        {"cut.csv", "time,lat,lon,alt (ft)\n1000,51.5,-2.1,100\n1001,51.6\n1002,51.7,-2.1,100\n",
         "line 3 has 2 values, fewer than the header's 4 columns"},
    };
#if defined(FRD_WITH_PUGIXML)
    // The cut at 200 characters falls inside the second trkpt, leaving its tag and those around it
    // open.
    cases.insert(
        cases.end(),
        {
            {"empty.gpx", "", "is empty"},
            {"header.gpx", GpxOf(""), "holds no track point"},
            {"cut.gpx", GpxOf(GpxPoint("51.5", 1) + GpxPoint("51.6", 2)).substr(0, 200), "not well-formed GPX"},
            {"notime.gpx", GpxOf("<trkpt lat=\"51.5\" lon=\"-2.1\"><ele>10</ele></trkpt>\n"), "a trkpt has no time"},
            {"twice.gpx", GpxOf(GpxPoint("51.5", 1) + GpxPoint("51.6", 2) + GpxPoint("51.5", 1) + GpxPoint("51.6", 2)),
             "repeat the time"},
            {"range.gpx", GpxOf(GpxPoint("91.5", 1) + GpxPoint("51.6", 2)), "is not a position on the globe"},
            {"long.gpx", GpxOf("<trkpt lat=\"" + longLine + "x\" lon=\"1\"/>"),
             "a trkpt needs lat and lon attributes in degrees"},
            {"ground.kml",
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><gx:Track>"
             "<altitudeMode>relativeToGround</altitudeMode><when>2021-06-23T14:15:01Z</when><gx:coord>1 2 3</gx:coord>"
             "</gx:Track></kml>",
             "altitude mode \"relativeToGround\" is not absolute"},
            {"untimed.kml",
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><LineString><coordinates>1,2,3 1,2.1,3"
             "</coordinates></LineString></Placemark></kml>",
             "the KML's LineString has no times"},
        });
#endif
#if defined(FRD_WITH_JSON) && defined(FRD_WITH_ZLIB)
    // Needs zlib as well as JSON because the last case is plain JSON under a .gz name, which must
    // be refused as not being gzip.
    cases.insert(cases.end(),
                 {
                     {"empty.json", "", "is empty"},
                     {"notrace.json", "{\"timestamp\": 5}", "no \"trace\" array"},
                     {"cut.json", trace + ", [1, 16.8", "not JSON"},
                     {"range.json",
                      trace + ", [1, 96.8, -88, 32000, 478, 327, 0, 0, null, \"adsb_icao\", 33825, 32, 280, 0.0]]}",
                      "is not a position on the globe"},
                     {"long.json", trace + ", " + longLine + "]}", "not JSON"},
                     {"notgzip.json.gz", trace + "]}", "is not gzip data"},
                 });
#endif
    return cases;
}

TEST_F(FrdTrackImport, BadInputGivesOneLineAndWritesNothing) {
    for (const BadInput &bad : BadInputs()) {
        SCOPED_TRACE(bad.Name);
        WriteText(P(bad.Name), bad.Text);
        // The same folder serves every case. It must be empty after each one, so a stray file
        // would fail its own case and those after it.
        const std::string out = Out();
        const ProgramRun run = RunFrd({"import", P(bad.Name), "-o", out});
        EXPECT_EQ(run.ExitCode, 1) << run.Err;
        EXPECT_EQ(run.Err.rfind("frd import: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(bad.Error), std::string::npos) << run.Err.substr(0, 300);
        // Exactly one line break means one line of error, ended properly.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err.substr(0, 300);
        // Some inputs hold a line of 10 MB, and the message must not repeat it. The failure texts
        // are cut to 300 characters for the same reason.
        EXPECT_LT(run.Err.size(), 500u);
        EXPECT_TRUE(Entries(out).empty());
    }
}

TEST_F(FrdTrackImport, OneBadInputAmongSeveralWritesNothing) {
    WriteText(P("good.csv"), "time,lat,lon,alt (ft)\n1000,51.5,-2.1,100\n1001,51.6,-2.1,100\n");
    WriteText(P("bad.csv"), "time,lat,lon,alt (ft)\n");
    const std::string out = Out();
    // The good file comes first, so a program that wrote each result as soon as it was read would
    // leave a file behind.
    const ProgramRun run = RunFrd({"import", P("good.csv"), P("bad.csv"), "-o", out});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("bad.csv: the file has a header but no rows"), std::string::npos) << run.Err;
    EXPECT_TRUE(Entries(out).empty());
}

#if defined(FRD_WITH_MINIZIP)
// A .kmz whose document unpacks to far more than the archive's size stops
// at a bound instead of filling the memory.
TEST_F(FrdTrackImport, ZipBombInAKmzIsBounded) {
    zipFile zip = zipOpen(P("bomb.kmz").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(zipOpenNewFileInZip(zip, "doc.kml", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9), ZIP_OK);
    const std::string head = "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>";
    zipWriteInFileInZip(zip, head.data(), static_cast<unsigned>(head.size()));
    const std::string blanks(1 << 20, ' ');
    // 64 blocks of 1 MiB of spaces unpack to over 64 MiB, while the check below holds the archive
    // under 200000 bytes, a ratio above 300. The KML elements are never closed, so the expected
    // message also shows that the size was noticed, not just the broken XML.
    for (int i = 0; i < 64; ++i) zipWriteInFileInZip(zip, blanks.data(), static_cast<unsigned>(blanks.size()));
    zipCloseFileInZip(zip);
    // zipClose writes the archive's directory. Until then the file is incomplete, and its size
    // would say nothing.
    zipClose(zip, nullptr);
    ASSERT_LT(fs::file_size(P("bomb.kmz")), 200000u);
    const std::string out = Out();
    const ProgramRun run = RunFrd({"import", P("bomb.kmz"), "-o", out});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("a zip bomb, not a track"), std::string::npos) << run.Err;
    EXPECT_TRUE(Entries(out).empty());

    // A real .kmz: the sample KML zipped.
    zip = zipOpen(P("track.kmz").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const std::string kml = ReadText(DataPath("gpx/log_210623_141501_TEST1.kml"));
    ASSERT_EQ(zipOpenNewFileInZip(zip, "doc.kml", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    zipWriteInFileInZip(zip, kml.data(), static_cast<unsigned>(kml.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    // The counterpart to the refusal: an ordinary track, compressed just as a .kmz is, has to pass
    // the same bound.
    const ProgramRun good = RunFrd({"import", P("track.kmz"), "-o", out});
    ASSERT_EQ(good.ExitCode, 0) << good.Err;
    // The flight lasts 4612 s, so 4612 * 25 + 1 = 115301 records. The output takes its name from
    // the .kmz and not from the doc.kml inside it.
    EXPECT_EQ(Records(out + "/track.frd"), 4612 * 25 + 1);
}
#endif

}  // namespace
}  // namespace tarnwick::test
