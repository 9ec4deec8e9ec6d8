// What frd import makes of inputs that are odd but real: altitudes a source
// leaves out, heights already above the geoid, units, glitches, standard
// input and output, an output that is an input, interrupted and limited
// runs, and packed inputs that unpack to more than it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frd_runner.h"
#include "record_bytes.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#endif
#if defined(FRD_WITH_ZLIB)
#include <zlib.h>
#endif

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLatitude = 0, kAltitude = 16, kHeading = 48, kEngine1N1 = 112, kGroundSpeed = 740,
              kIndicatedHeight = 748;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

std::string ReadText(const std::string &path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

int Records(const std::vector<unsigned char> &bytes) { return static_cast<int>(bytes.size() / kRecord); }

class FrdImportRules : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string P(const std::string &name) const { return folder.Path(name); }
    int Temporaries() const {
        int count = 0;
        for (const auto &entry : fs::recursive_directory_iterator(folder.Root()))
            count += entry.path().filename().string().find(".tarnwick-part") != std::string::npos ? 1 : 0;
        return count;
    }
#if !defined(_WIN32)
    // A command line run by the shell in the test's folder.
    ProgramRun Shell(const std::string &command) const {
        return RunProgram("/bin/sh", {"-c", command}, {folder.Root(), folder.Root()});
    }
#endif
};

// A CSV track flown north at 100 m/s, a fix a second, with extra columns
// each row fills from `extra(i)`.
std::string NorthboundCsv(int rows, const std::string &extraHeader = "", std::string (*extra)(int) = nullptr) {
    std::string text = "time,lat,lon,alt (ft)" + (extraHeader.empty() ? "" : "," + extraHeader) + "\n";
    for (int i = 0; i < rows; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%d,%.7f,8.0,3000", 1600000000 + i, 47.0 + i * 100.0 / 111195.0);
        text += row + (extra != nullptr ? "," + extra(i) : std::string()) + "\n";
    }
    return text;
}

// ---- Altitudes a source leaves out, and heights above the geoid ----

// A readsb trace flown north, level at 32,000 ft pressure altitude and
// 33,500 ft geometric where `geometric(i)` says the point has one.
[[maybe_unused]] std::string LevelTrace(int points, bool (*geometric)(int)) {
    std::string trace = "{\"timestamp\": 1700000000, \"trace\": [";
    for (int i = 0; i < points; ++i) {
        char point[160];
        std::snprintf(point, sizeof point, "%s[%d, %.6f, 8.0, 32000, 450, 0, 0, 0, null, \"adsb_icao\", %s]",
                      i == 0 ? "" : ",", i, 47.0 + i * 0.002, geometric(i) ? "33500" : "null");
        trace += point;
    }
    return trace + "]}";
}

#if defined(FRD_WITH_JSON) && defined(FRD_WITH_PROJ)
// Points 20 to 39 carry the pressure altitude alone: the offset between the
// two carries on across them.
TEST_F(FrdImportRules, ReadsbPointsWithoutGeometricAltitudeKeepTheOffsetOfTheOthers) {
    WriteText(P("level.json"), LevelTrace(60, [](int i) { return i < 20 || i >= 40; }));
    const ProgramRun run = RunFrd({"import", P("level.json"), "-o", P("level.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("20 trace points have no geometric altitude: their pressure altitude is taken, shifted"),
              std::string::npos)
        << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("level.frd"));
    ASSERT_EQ(Records(records), 59 * 25 + 1);
    const double level = At<double>(records, 10 * 25, kAltitude);
    EXPECT_GT(level, 33000.0);
    for (int second = 0; second < 60; second += 5)
        EXPECT_NEAR(At<double>(records, second * 25, kAltitude), level, 5.0) << "at second " << second;
}
#endif

std::string IgcFix(int seconds, double lat, int pressure, int gnss) {
    char line[64];
    const int minutes = static_cast<int>(std::lround((lat - std::floor(lat)) * 60000.0));
    std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN00800000EA%05d%05d\n", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, static_cast<int>(lat), minutes, pressure, gnss);
    return line;
}

// A level glide north over 47 N 8 E, a fix a second.
std::string IgcGlide(const std::string &headers, int (*pressure)(int), int (*gnss)(int)) {
    std::string text = "AXXX001\nHFDTEDATE:020911,01\n" + headers;
    for (int i = 0; i < 60; ++i) text += IgcFix(36000 + i, 47.0 + i * 30.0 / 111195.0, pressure(i), gnss(i));
    return text;
}

TEST_F(FrdImportRules, IgcHeightsAboveTheGeoidAreTakenAsTheyAre) {
    WriteText(P("geo.igc"), IgcGlide(
                                "HFALGALTGPS:GEO\n", [](int) { return 950; }, [](int) { return 1000; }));
    const ProgramRun run = RunFrd({"import", P("geo.igc"), "-o", P("geo.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    ASSERT_EQ(Records(ReadBytes(P("geo.frd"))), 59 * 25 + 1);
    EXPECT_NEAR(At<double>(ReadBytes(P("geo.frd")), 25 * 30, kAltitude), 1000.0 * kFeetPerMetre, 0.01);
#if defined(FRD_WITH_PROJ)
    // Without the header (or with ELL) the heights are above the ellipsoid:
    // the geoid lies about 48 m above it here.
    for (const char *header : {"", "HFALGALTGPS:ELL\n"}) {
        WriteText(P("ell.igc"), IgcGlide(
                                    header, [](int) { return 950; }, [](int) { return 1000; }));
        ASSERT_EQ(RunFrd({"import", P("ell.igc"), "-o", P("ell.frd"), "--force"}).ExitCode, 0);
        ASSERT_EQ(Records(ReadBytes(P("ell.frd"))), 59 * 25 + 1);
        EXPECT_NEAR(At<double>(ReadBytes(P("ell.frd")), 25 * 30, kAltitude), (1000.0 - 48.0) * kFeetPerMetre, 10.0)
            << header;
    }
#endif
}

TEST_F(FrdImportRules, IgcAltitudesOfZeroAreNoAltitudes) {
    // GNSS 00000 (no 3-D fix) for ten fixes: the pressure altitude, shifted
    // by the 50 m between the two elsewhere; never sea level.
    WriteText(P("gaps.igc"),
              IgcGlide(
                  "HFALGALTGPS:GEO\n", [](int) { return 950; }, [](int i) { return i >= 20 && i < 30 ? 0 : 1000; }));
    const ProgramRun run = RunFrd({"import", P("gaps.igc"), "-o", P("gaps.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("10 fixes have no GNSS altitude (00000: no 3-D fix)"), std::string::npos) << run.Err;
    const std::vector<unsigned char> gaps = ReadBytes(P("gaps.frd"));
    ASSERT_EQ(Records(gaps), 59 * 25 + 1);
    for (int second = 0; second < 60; ++second)
        EXPECT_NEAR(At<double>(gaps, second * 25, kAltitude), 1000.0 * kFeetPerMetre, 0.01) << second;
    EXPECT_NEAR(At<float>(gaps, 25 * 25, kIndicatedHeight), 950.0 * kFeetPerMetre, 0.01);

    // Pressure altitude 00000 throughout is none: the indicated height is the altitude.
    WriteText(P("nopressure.igc"), IgcGlide(
                                       "HFALGALTGPS:GEO\n", [](int) { return 0; }, [](int) { return 1000; }));
    const ProgramRun none = RunFrd({"import", P("nopressure.igc"), "-o", P("nopressure.frd")});
    ASSERT_EQ(none.ExitCode, 0) << none.Err;
    EXPECT_NE(none.Err.find("no pressure altitude (00000 throughout)"), std::string::npos) << none.Err;
    ASSERT_EQ(Records(ReadBytes(P("nopressure.frd"))), 59 * 25 + 1);
    EXPECT_NEAR(At<float>(ReadBytes(P("nopressure.frd")), 25 * 25, kIndicatedHeight), 1000.0 * kFeetPerMetre, 0.01);

    // Neither: no altitude at all, refused.
    WriteText(P("nothing.igc"), IgcGlide(
                                    "", [](int) { return 0; }, [](int) { return 0; }));
    const ProgramRun nothing = RunFrd({"import", P("nothing.igc"), "-o", P("nothing.frd")});
    EXPECT_EQ(nothing.ExitCode, 1);
    EXPECT_NE(nothing.Err.find("no fix carries an altitude"), std::string::npos) << nothing.Err;
    EXPECT_FALSE(Exists(P("nothing.frd")));
}

// ---- Standard input and output, and an output that is an input ----

#if !defined(_WIN32)
TEST_F(FrdImportRules, StandardOutputHoldsTheRecordsAloneAndOneFlight) {
    WriteText(P("track.csv"), NorthboundCsv(10));
    ASSERT_EQ(RunFrd({"import", P("track.csv"), "-o", P("track.frd")}).ExitCode, 0);
    const ProgramRun run = Shell("'" + std::string(FRD_PATH) + "' import track.csv -o -");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(std::vector<unsigned char>(run.Out.begin(), run.Out.end()), ReadBytes(P("track.frd")));
    EXPECT_NE(run.Err.find("imported 10 fixes of track.csv"), std::string::npos) << run.Err;

    // Two flights (or two parts) cannot both be standard output: nothing is
    // written, not even files named after the dash.
    const std::string twoFlights = "AXXX001\nHFDTE020911\n" + IgcFix(36000, 47.0, 500, 0) +
                                   IgcFix(36010, 47.001, 500, 0) + "AXXX001\nHFDTE030911\n" +
                                   IgcFix(36000, 47.0, 500, 0) + IgcFix(36010, 47.001, 500, 0);
    WriteText(P("two.igc"), twoFlights);
    for (const std::string &more : {std::string(), std::string(" --max-records 100")}) {
        const std::string input = more.empty() ? "two.igc" : "track.csv";
        const ProgramRun two = Shell("'" + std::string(FRD_PATH) + "' import " + input + " -o -" + more);
        EXPECT_EQ(two.ExitCode, 1) << two.Err;
        EXPECT_NE(two.Err.find("standard output takes one: give -o a folder"), std::string::npos) << two.Err;
        EXPECT_TRUE(two.Out.empty());
        EXPECT_FALSE(Exists(P("--1.frd")));
        EXPECT_FALSE(Exists(P("--2.frd")));
    }
}

TEST_F(FrdImportRules, StandardInputAndFifosAreRead) {
    WriteText(P("track.csv"), NorthboundCsv(10));
    ASSERT_EQ(RunFrd({"import", P("track.csv"), "-o", P("file.frd")}).ExitCode, 0);
    const ProgramRun piped = Shell("'" + std::string(FRD_PATH) + "' import - -o piped.frd < track.csv");
    ASSERT_EQ(piped.ExitCode, 0) << piped.Err;
    EXPECT_EQ(ReadBytes(P("piped.frd")), ReadBytes(P("file.frd")));
    EXPECT_NE(piped.Out.find("of standard input"), std::string::npos) << piped.Out;

    ASSERT_EQ(mkfifo(P("fifo.csv").c_str(), 0600), 0);
    std::thread writer([&] { WriteText(P("fifo.csv"), NorthboundCsv(10)); });
    const ProgramRun fifo = RunFrd({"import", P("fifo.csv"), "-o", P("fifo.frd")});
    writer.join();
    ASSERT_EQ(fifo.ExitCode, 0) << fifo.Err;
    EXPECT_EQ(ReadBytes(P("fifo.frd")), ReadBytes(P("file.frd")));
}

// Whatever the name, an output that is the same file as an input (by its
// device and inode) is refused: it would replace its source.
TEST_F(FrdImportRules, AnOutputThatIsAnInputIsRefused) {
    WriteText(P("track.csv"), NorthboundCsv(10));
    fs::create_hard_link(P("track.csv"), P("same.csv"));
    WriteText(P("rows.csv"), "Latitude,Altitude\n1,2\n");
    const std::vector<std::vector<std::string>> cases = {
        {"import", P("track.csv"), "-o", P("track.csv")},
        {"import", P("track.csv"), "-o", P("same.csv"), "--force"},
        {"make", P("rows.csv"), "-o", P("rows.csv")},
    };
    for (const std::vector<std::string> &args : cases) {
        SCOPED_TRACE(args[0] + " " + args[3]);
        const std::string before = ReadText(args[1]);
        const ProgramRun run = RunFrd(args);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find("is also an input"), std::string::npos) << run.Err;
        EXPECT_EQ(ReadText(args[1]), before);
    }
    EXPECT_EQ(Temporaries(), 0);
}

// ---- Interrupted and limited runs ----

TEST_F(FrdImportRules, AnInterruptedImportOfManyInputsLeavesNoTemporaryFile) {
    // The first flight is long, so that its writing is under way while every
    // output's temporary file exists.
    fs::create_directories(P("in"));
    fs::create_directories(P("out"));
    WriteText(P("in/00.csv"), "time,lat,lon,alt (ft)\n1600000000,47,8,3000\n1600010800,47.5,8,3000\n");
    for (int k = 1; k < 40; ++k) WriteText(P("in/" + std::to_string(10 + k) + ".csv"), NorthboundCsv(3));
    std::vector<std::string> args = {"import"};
    for (const auto &entry : fs::directory_iterator(P("in"))) args.push_back(entry.path().string());
    std::sort(args.begin() + 1, args.end());
    args.insert(args.end(), {"-o", P("out"), "--no-estimate"});
    StartedProgram run(FRD_PATH, args);
    for (int wait = 0; wait < 30000 && Temporaries() < 40; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Temporaries(), 40);
    run.Signal(SIGINT);
    EXPECT_EQ(run.Wait(), 128 + SIGINT);
    EXPECT_EQ(Temporaries(), 0);
}

// Past a file-size limit the write fails with a message, and nothing is left.
TEST_F(FrdImportRules, AFileSizeLimitFailsTheWriteAndLeavesNothing) {
    WriteText(P("track.csv"), NorthboundCsv(100));
    const ProgramRun run = Shell("ulimit -f 64; exec '" + std::string(FRD_PATH) + "' import track.csv -o out.frd");
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_NE(run.Err.find("too large"), std::string::npos) << run.Err;
    EXPECT_FALSE(Exists(P("out.frd")));
    EXPECT_EQ(Temporaries(), 0);
}
#endif

// ---- CSV units and columns ----

TEST_F(FrdImportRules, CsvUnitsAreReadOrRefusedWithTheirColumn) {
    struct UnitCase {
        const char *Header, *Value;
        int Offset;       // of the record field the column fills
        double Expected;  // in the record's unit; NaN: refused
        const char *Error;
    };
    const UnitCase cases[] = {
        {"speed (ft/s)", "131", kGroundSpeed, 131 * 0.3048, ""},
        {"speed (m/s)", "40", kGroundSpeed, 40.0, ""},
        {"speed (mph)", "100", kGroundSpeed, 100 * 0.44704, ""},
        {"speed (kt)", "100", kGroundSpeed, 100 * 1852.0 / 3600.0, ""},
        {"heading (rad)", "1.57", kHeading, 1.57 * 180.0 / 3.14159265358979323846, ""},
        {"heading (deg)", "90", kHeading, 90.0, ""},
        {"speed (furlongs)", "1", 0, std::nan(""), "column \"speed (furlongs)\": the speed unit \"furlongs\""},
        {"heading (grad)", "1", 0, std::nan(""), "column \"heading (grad)\": the angle unit \"grad\""},
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(c.Header);
        static std::string value;
        value = c.Value;
        WriteText(P("units.csv"), NorthboundCsv(5, c.Header, [](int) { return value; }));
        const ProgramRun run = RunFrd({"import", P("units.csv"), "-o", P("units.frd"), "--force"});
        if (std::isnan(c.Expected)) {
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
            continue;
        }
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        ASSERT_EQ(Records(ReadBytes(P("units.frd"))), 4 * 25 + 1);
        EXPECT_NEAR(At<float>(ReadBytes(P("units.frd")), 50, c.Offset), c.Expected, 1e-3);
    }
}

TEST_F(FrdImportRules, ColumnsOntoTheRecordsPositionFieldsFillThePosition) {
    WriteText(P("h.csv"), "t,y,x,h\n1600000000,47,8,3000\n1600000001,47.001,8,3100\n");
    const ProgramRun run =
        RunFrd({"import", P("h.csv"), "-o", P("h.frd"), "--columns", "t=time,y=Latitude,x=Longitude,h=Altitude"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err.find("no altitude column"), std::string::npos) << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("h.frd"));
    ASSERT_EQ(Records(records), 26);
    EXPECT_DOUBLE_EQ(At<double>(records, 25, kAltitude), 3100.0);
    EXPECT_DOUBLE_EQ(At<double>(records, 25, kLatitude), 47.001);
}

// A date column that stays on one date while the clock passes midnight:
// the times after it are on the next day, in one flight in order.
TEST_F(FrdImportRules, ACsvDateThatStaysThePastMidnightGoesOnToTheNextDay) {
    WriteText(P("night.csv"),
              "date,time,lat,lon,alt (ft)\n2021-06-23,23:59:58,47,8,3000\n2021-06-23,23:59:59,47.0009,8,3000\n"
              "2021-06-23,00:00:00,47.0018,8,3000\n2021-06-23,00:00:01,47.0027,8,3000\n");
    fs::create_directories(P("out"));
    const ProgramRun run = RunFrd({"import", P("night.csv"), "-o", P("out")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("out/night.frd"));
    ASSERT_EQ(Records(records), 3 * 25 + 1) << run.Out;
    EXPECT_DOUBLE_EQ(At<double>(records, 3 * 25, kLatitude), 47.0027);
    EXPECT_EQ(run.Err.find("sorted"), std::string::npos) << run.Err;
}

// ---- Values no aircraft flies, and inputs that are not what they claim ----

TEST_F(FrdImportRules, AGlitchOfThePositionIsBridgedWithAWarning) {
    std::string text = NorthboundCsv(30);
    // Line 17 (second 15) lies 5 degrees east.
    const std::size_t line = [&] {
        std::size_t at = 0;
        for (int k = 0; k < 16; ++k) at = text.find('\n', at) + 1;
        return at;
    }();
    text.replace(text.find(",8.0,", line), 5, ",13.0,");
    WriteText(P("glitch.csv"), text);
    const ProgramRun run = RunFrd({"import", P("glitch.csv"), "-o", P("glitch.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("1 fixes lie farther from the fixes around them than an aircraft flies (first line 17)"),
              std::string::npos)
        << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("glitch.frd"));
    for (int k = 0; k < Records(records); ++k) ASSERT_LT(At<float>(records, k, kGroundSpeed), 150.0f) << "record " << k;
}

TEST_F(FrdImportRules, AValueNoFieldCanHoldIsRefusedAtImport) {
    WriteText(P("huge.csv"), NorthboundCsv(5, "n1", [](int i) { return std::string(i == 3 ? "1e300" : "50"); }));
    const ProgramRun run = RunFrd({"import", P("huge.csv"), "-o", P("huge.frd"), "--columns", "n1=Engine1.N1"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("line 5, column \"Engine1.N1\": 1.0000000000000001e+300 is not a possible value"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(Exists(P("huge.frd")));
    // The same column in range is written.
    WriteText(P("fine.csv"), NorthboundCsv(5, "n1", [](int) { return std::string("50"); }));
    ASSERT_EQ(RunFrd({"import", P("fine.csv"), "-o", P("fine.frd"), "--columns", "n1=Engine1.N1"}).ExitCode, 0);
    ASSERT_EQ(Records(ReadBytes(P("fine.frd"))), 4 * 25 + 1);
    EXPECT_FLOAT_EQ(At<float>(ReadBytes(P("fine.frd")), 25, kEngine1N1), 50.0f);
}

TEST_F(FrdImportRules, IgcTimesAndDatesThatAreNoneAreRefused) {
    const struct {
        const char *Date, *Fix, *Error;
    } cases[] = {
        {"HFDTE020911", "B-100004700000N00800000EA0050000500", "not a B record"},
        {"HFDTE290211", "B1000004700000N00800000EA0050000500", "290211 is not a date"},
        {"HFDTE290212", "B1000004700000N00800000EA0050000500", ""},  // 2012 is a leap year
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Date + std::string(" ") + c.Fix);
        WriteText(P("t.igc"),
                  "AXXX001\n" + std::string(c.Date) + "\n" + c.Fix + "\n" + "B1000104700100N00800000EA0050000500\n");
        const ProgramRun run = RunFrd({"import", P("t.igc"), "-o", P("t.frd"), "--force"});
        if (c.Error[0] == '\0') {
            EXPECT_EQ(run.ExitCode, 0) << run.Err;
        } else {
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        }
    }
}

// The temporary file's name is cut short where the target's is long: any
// name the system takes can be written.
TEST_F(FrdImportRules, AnOutputNameOfAnyLengthTheSystemTakesIsWritten) {
    WriteText(P("rows.csv"), "Latitude,Altitude\n1,2\n");
    const std::string name = std::string(240, 'n') + ".frd";
    ASSERT_EQ(name.size(), 244u);
    const ProgramRun run = RunFrd({"make", P("rows.csv"), "-o", P(name)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadBytes(P(name)).size(), static_cast<std::size_t>(kRecord));
    EXPECT_EQ(Temporaries(), 0);
}

#if defined(FRD_WITH_ZLIB) && defined(FRD_WITH_JSON)
void WriteGzipMember(std::FILE *file, const std::string &text) {
    std::vector<unsigned char> packed(compressBound(static_cast<uLong>(text.size())) + 64);
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    std::fwrite(packed.data(), 1, packed.size() - stream.avail_out, file);
    deflateEnd(&stream);
}

// Gzip data of several members (packed apart and joined) reads whole.
TEST_F(FrdImportRules, EveryMemberOfJoinedGzipDataIsRead) {
    const std::string trace = LevelTrace(60, [](int) { return false; });
    std::FILE *file = std::fopen(P("joined.json.gz").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    WriteGzipMember(file, trace.substr(0, trace.size() / 2));
    WriteGzipMember(file, trace.substr(trace.size() / 2));
    std::fclose(file);
    WriteText(P("plain.json"), trace);
    const ProgramRun joined = RunFrd({"import", P("joined.json.gz"), "-o", P("joined.frd")});
    ASSERT_EQ(joined.ExitCode, 0) << joined.Err;
    ASSERT_EQ(RunFrd({"import", P("plain.json"), "-o", P("plain.frd")}).ExitCode, 0);
    EXPECT_EQ(Records(ReadBytes(P("joined.frd"))), 59 * 25 + 1);
    EXPECT_EQ(ReadBytes(P("joined.frd")), ReadBytes(P("plain.frd")));
}

// A small packed trace that unpacks to more than the readers hold in memory
// (they take some eight times their text) is refused before it is read.
TEST_F(FrdImportRules, PackedInputIsBoundedInWhatItUnpacksTo) {
    std::mt19937 random(7);
    std::string trace = "{\"timestamp\": 1700000000, \"trace\": [";
    for (int i = 0; trace.size() < (std::size_t(66) << 20); ++i) {
        // Mostly the same point, a random altitude now and then: it packs
        // well, but not so well as a zip bomb.
        trace += (i == 0 ? "" : ",") + std::string("[") + std::to_string(i) + ", 47.0, 8.0, " +
                 std::to_string(i % 40 == 0 ? random() % 40000 : 30000) + ", 450, 0, 0, 0, null, \"adsb_icao\"]";
    }
    trace += "]}";
    std::FILE *file = std::fopen(P("large.json.gz").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    WriteGzipMember(file, trace);
    std::fclose(file);
    const std::size_t packed = fs::file_size(P("large.json.gz"));
    ASSERT_GT((std::size_t(1) << 20) + 200 * packed, trace.size()) << "packs less than a zip bomb";
    fs::create_directories(P("out"));
    const ProgramRun run = RunFrd({"import", P("large.json.gz"), "-o", P("out")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("unpacks to more than 64 MB, more than frd reads packed: unpack it"), std::string::npos)
        << run.Err;
    EXPECT_TRUE(fs::is_empty(P("out")));
}
#endif

}  // namespace
}  // namespace tarnwick::test
