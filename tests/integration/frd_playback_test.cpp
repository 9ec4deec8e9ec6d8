// Files made by the frd tool, played and saved by the real plug-in: the
// imported SR22T flight reaches the simulator as the log recorded it, and
// frd cut writes what Save Segment writes.
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "process/program_run.h"
#include "support/flight_loading.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

using tarnwick::test::ProgramRun;

ProgramRun RunFrd(const std::vector<std::string> &arguments) { return tarnwick::test::RunProgram(FRD_PATH, arguments); }

// Strips spaces only, so a tab or carriage return stays; a text of nothing but spaces becomes
// empty. For " 7.5 " first is 1 and the last kept index 3, which gives a length of 3.
std::string Trim(const std::string &text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The log as rows of trimmed cells (its data rows hold no quotes).
struct LogTable {
    std::vector<std::string> Names;
    std::vector<std::vector<std::string>> Rows;  // from the first data row

    explicit LogTable(const std::string &path) {
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::vector<std::string> cells;
            std::stringstream split(line);
            for (std::string cell; std::getline(split, cell, ',');) cells.push_back(Trim(cell));
            if (number == 3) Names = cells;
            if (number > 3) Rows.push_back(cells);
        }
    }
    // The column's position in Names picks the cell. A name that is not in the header throws, so a
    // misspelt column fails the test instead of comparing the wrong value. The row must be within
    // Rows.
    const std::string &Cell(std::size_t row, const char *name) const {
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (Names[i] == name) return Rows[row][i];
        throw std::runtime_error(name);
    }
    // std::stod throws on an empty cell, so callers must first pass over rows where the column is
    // blank.
    double Number(std::size_t row, const char *name) const { return std::stod(Cell(row, name)); }
    // Seconds of the day of the row's time stamp.
    int Seconds(std::size_t row) const {
        const std::string &t = Cell(row, "Lcl Time");
        // Expects two digits each at offsets 0, 3 and 6: "14:16:30" gives 50400 + 960 + 30 =
        // 51390.
        return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
    }
    // A row whose stamp its neighbours do not share sits at its stamp's time.
    bool OnItsOwnSecond(std::size_t row) const {
        // Reads the rows on both sides, so row must be neither the first nor the last. With stamps
        // 10, 10, 11 neither of the two 10s qualifies, and a gap in the log disqualifies its
        // neighbours too.
        return Seconds(row - 1) == Seconds(row) - 1 && Seconds(row + 1) == Seconds(row) + 1;
    }
    double TrueHeading(std::size_t row) const {
        // Adding 360 before the remainder keeps a negative sum in range: heading 2 with variation
        // -5 gives 357, and 350 with 15 gives 5.
        return std::fmod(Number(row, "HDG") + Number(row, "MagVar") + 360.0, 360.0);
    }
};

// The smaller arc between two headings, from 0 to 180: 350 and 10 differ by 340, which becomes 20.
double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

class FrdPlaybackTest : public TransportTest {
protected:
    double Ref(const char *name) { return simhost::GetDatarefNumber(std::string("sim/flightmodel/position/") + name); }
};

TEST_F(FrdPlaybackTest, TheImportedSr22tFlightReachesTheSimulatorAsTheLogRecordedIt) {
    // The output goes into the plug-in's folder because the dialog below is given the bare file
    // name.
    const ProgramRun import = RunFrd({"import-g1000", G1000_LOG_PATH, "-o", PluginFolder() + "sr22t.frd"});
    ASSERT_EQ(import.ExitCode, 0) << import.Err;
    const ProgramRun check = RunFrd({"check", PluginFolder() + "sr22t.frd"});
    ASSERT_EQ(check.ExitCode, 0) << "the import is clean: " << check.Out << check.Err;
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "sr22t.frd");
    ASSERT_EQ(MessageWindow(), nullptr);

    const LogTable log(G1000_LOG_PATH);
    // Point numbers count from the first row with a latitude; the rows before it have no position
    // to compare.
    std::size_t firstFix = 0;
    while (log.Cell(firstFix, "Latitude").empty()) ++firstFix;
    // Taxi, climb, cruise, descent, approach and roll-out.
    for (const char *moment : {"14:16:30", "14:24:10", "14:38:48", "14:57:03", "15:17:45", "15:28:20", "15:31:10"}) {
        SCOPED_TRACE(moment);
        std::size_t row = firstFix;
        while (row + 1 < log.Rows.size() && log.Cell(row, "Lcl Time") != moment) ++row;
        ASSERT_TRUE(log.OnItsOwnSecond(row));
        // 25 records make one second, so a row stamped 10 s after the first fix is point 250.
        // Counting by stamps rather than rows keeps repeated or missing log rows from shifting the
        // number.
        const int point = (log.Seconds(row) - log.Seconds(firstFix)) * 25;  // Goto N applies record N
        GoTo(std::to_string(point));
        EXPECT_NEAR(Ref("latitude"), log.Number(row, "Latitude"), 1e-9);
        EXPECT_NEAR(Ref("longitude"), log.Number(row, "Longitude"), 1e-9);
        // The log's altitude is in feet and the dataref in metres: 1000 ft is 304.8 m.
        EXPECT_NEAR(Ref("elevation"), log.Number(row, "AltMSL") * 0.3048, 1e-6);
        // Compared as an arc, so 359.9999 against 0.0001 counts as nearly equal.
        EXPECT_NEAR(AngleBetween(Ref("psi"), log.TrueHeading(row)), 0.0, 1e-3);
        EXPECT_NEAR(Ref("theta"), log.Number(row, "Pitch"), 1e-4);
        EXPECT_NEAR(Ref("phi"), log.Number(row, "Roll"), 1e-4);
        EXPECT_NEAR(Ref("indicated_airspeed"), log.Number(row, "IAS"), 1e-3);
        // 12/25 s later the values lie 12/25 of the way to the next row.
        GoTo(std::to_string(point + 12));
        // The blend relies on the next row being exactly one second later, which the
        // OnItsOwnSecond check above ensures. Pitch 2.0 followed by 4.5 gives 2.0 * 0.52 + 4.5 *
        // 0.48 = 3.2.
        const double w = 12.0 / 25.0;
        EXPECT_NEAR(Ref("latitude"), log.Number(row, "Latitude") * (1 - w) + log.Number(row + 1, "Latitude") * w, 1e-9);
        EXPECT_NEAR(Ref("theta"), log.Number(row, "Pitch") * (1 - w) + log.Number(row + 1, "Pitch") * w, 1e-3);
    }
}

#if defined(FRD_WITH_PUGIXML)
// A GPS track of the same flight, its attitude estimated by frd import,
// banks through the turns in the simulator as the aircraft banked.
TEST_F(FrdPlaybackTest, AnImportedGpsTrackBanksThroughItsTurns) {
    const ProgramRun import = RunFrd({"import", GPX_TRACK_PATH, "-o", PluginFolder() + "track.frd"});
    ASSERT_EQ(import.ExitCode, 0) << import.Err;
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "track.frd");
    ASSERT_EQ(MessageWindow(), nullptr);
    const LogTable log(G1000_LOG_PATH);
    std::size_t firstFix = 0;
    while (log.Cell(firstFix, "Latitude").empty()) ++firstFix;
    int turns = 0;
    double error = 0.0;
    // Steps of seven rows spread the samples along the flight, up to twelve of them. Starting
    // after firstFix and stopping short of the end keeps both neighbours of row in range.
    for (std::size_t row = firstFix + 1; row + 2 < log.Rows.size() && turns < 12; row += 7) {
        // The empty check must come before Number, which throws on a blank cell. Banks under 15
        // degrees are left out, since near level flight the sign says little about a turn.
        if (!log.OnItsOwnSecond(row) || log.Cell(row, "Roll").empty() || std::fabs(log.Number(row, "Roll")) < 15.0)
            continue;
        SCOPED_TRACE(log.Cell(row, "Lcl Time"));
        ++turns;
        // Counted from the log's first fix, so the track has to begin at that same second; the
        // latitude check below would show a shift.
        GoTo(std::to_string((log.Seconds(row) - log.Seconds(firstFix)) * 25));
        EXPECT_NEAR(Ref("latitude"), log.Number(row, "Latitude"), 1e-7);
        // The product is positive only when both banks have the same sign: -20 and -18 pass, -20
        // and 3 fail.
        EXPECT_GT(Ref("phi") * log.Number(row, "Roll"), 0.0) << "banked the way the aircraft banked";
        error += std::fabs(Ref("phi") - log.Number(row, "Roll"));
    }
    // Stops before the division below if there are too few samples for a mean. That mean may hide
    // a single larger error, as the limit is on the average.
    ASSERT_GT(turns, 5);
    EXPECT_LT(error / turns, 5.0);
}
#endif

TEST_F(FrdPlaybackTest, HeadingsAcrossNorthTurnTheShortWay) {
    const ProgramRun import = RunFrd({"import-g1000", G1000_LOG_PATH, "-o", PluginFolder() + "sr22t.frd"});
    ASSERT_EQ(import.ExitCode, 0) << import.Err;
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "sr22t.frd");
    const LogTable log(G1000_LOG_PATH);
    std::size_t firstFix = 0;
    while (log.Cell(firstFix, "Latitude").empty()) ++firstFix;
    int crossings = 0;
    for (std::size_t row = firstFix + 1; row + 2 < log.Rows.size() && crossings < 3; ++row) {
        // The second call makes sure the next row also sits on its own second; it reads row + 2,
        // hence the loop's bound.
        if (!log.OnItsOwnSecond(row) || !log.OnItsOwnSecond(row + 1)) continue;
        const double a = log.TrueHeading(row), b = log.TrueHeading(row + 1);
        // Keeps pairs whose numbers jump across 0 while the real turn is small: 358 and 3 differ
        // by 355 but lie 5 degrees apart. Blending those numbers directly would give 187.6 at
        // 12/25, far outside the arc checked below.
        if (std::fabs(a - b) < 180.0 || AngleBetween(a, b) > 20.0) continue;
        SCOPED_TRACE(log.Cell(row, "Lcl Time"));
        ++crossings;
        GoTo(std::to_string((log.Seconds(row) - log.Seconds(firstFix)) * 25 + 12));
        // Between a and b through north: within the smaller arc of the two.
        EXPECT_LE(AngleBetween(Ref("psi"), a), AngleBetween(a, b) + 1e-3);
        EXPECT_LE(AngleBetween(Ref("psi"), b), AngleBetween(a, b) + 1e-3);
    }
    // Without a crossing the loop would have checked nothing and the test would pass emptily.
    EXPECT_GT(crossings, 0) << "the flight turns across north";
}

TEST_F(FrdPlaybackTest, CutOfAMadeFileEqualsThePluginsSavedSegment) {
    // Every byte pseudo-random: any field put in the wrong place shows.
    std::mt19937 random(11);
    std::vector<unsigned char> original(60 * 772);
    for (unsigned char &b : original) b = static_cast<unsigned char>(random() & 0xFF);
    WriteFile("original.frd", original);
    const std::string folder = PluginFolder();
    // Through CSV and back: the plug-in loads the made file.
    const ProgramRun dump = RunFrd({"dump", folder + "original.frd"});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    WriteFile("flight.csv", std::vector<unsigned char>(dump.Out.begin(), dump.Out.end()));
    const ProgramRun make = RunFrd({"make", folder + "flight.csv", "-o", folder + "remade.frd"});
    ASSERT_EQ(make.ExitCode, 0) << make.Err;
    // Must hold before going on: the plug-in plays remade.frd while cut reads original.frd, so
    // their results are comparable only if the two files are identical.
    ASSERT_EQ(ReadFile("remade.frd"), original);
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "remade.frd");
    ASSERT_EQ(MessageWindow(), nullptr);

    struct Marks {
        int Start, End;
    };
    // Points run from 0 to 59. The start value names the output files, so it must differ between
    // ranges or a later one would overwrite an earlier one.
    for (const Marks marks : {Marks{10, 20}, Marks{1, 45}, Marks{44, 58}}) {
        const std::string name = "seg" + std::to_string(marks.Start);
        SCOPED_TRACE(name);
        // The position has to be moved before the bracket button is pressed, as the mark is taken
        // where playback stands.
        GoTo(std::to_string(marks.Start));
        Press(" [");
        GoTo(std::to_string(marks.End));
        Press(" ]");
        ASSERT_EQ(MessageWindow(), nullptr);
        SaveSegmentThroughDialog(*this, ControlWidget(" Save Segment"), name);
        const ProgramRun cut = RunFrd({"cut", folder + "original.frd", "--from", std::to_string(marks.Start), "--to",
                                       std::to_string(marks.End), "-o", folder + name + ".cut"});
        ASSERT_EQ(cut.ExitCode, 0) << cut.Err;
        const std::vector<unsigned char> saved = ReadFile(name + ".xtd");
        // Both marks belong to the segment: 10 to 20 is 11 records, or 8492 bytes.
        EXPECT_EQ(saved.size(), static_cast<std::size_t>(marks.End - marks.Start + 1) * 772);
        EXPECT_EQ(saved, ReadFile(name + ".cut"));
    }
}

}  // namespace
}  // namespace tarnwick::test
