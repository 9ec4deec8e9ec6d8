// tarnwick-play run as a user runs it, on small flights, through the real
// plug-in binary: exit codes, messages, outputs and the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "process/program_run.h"
#include "process/temporary_folder.h"
#include "common/sample_flight.h"
#ifdef TARNWICK_PLAY_PICTURES
#include "simhost/render.h"
#endif

namespace fs = std::filesystem;

namespace {

// Plays short flights through the tool and reads back its exit code, its output text, and the
// trace and pictures in the folder named after the flight. ReadFile and Lines turn a trace into
// rows with the heading at index 0, so the tests find a given tick by its row number. Tests of
// refusals expect exit code 2 and a reason in the error stream. Where pictures are built in, the
// tests decode the PNG files and probe single pixels or small areas, after checking the picture's
// size.
std::string ReadFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no empty line: "a\nb\n" gives two entries and empty text gives none. The
// exact row counts and the one-line checks on error messages depend on this.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

using tarnwick::test::ProgramRun;

class PlayTool : public ::testing::Test {
protected:
    // Must come before any run, since the tool is handed this folder and TemporaryFolderEmpty
    // throws if it is missing.
    void SetUp() override { fs::create_directories(work_ / "tmp"); }

    // The tool in the work folder, with a temporary folder of its own.
    ProgramRun Play(const std::vector<std::string> &arguments) {
        return tarnwick::test::RunProgram(TARNWICK_PLAY_TOOL, arguments, {work_, work_ / "tmp"});
    }

    // Cuts the sample flight to its first records and writes it straight into the work folder. No
    // parent folder is created, so the name must be a plain file name. A failed write is reported
    // but does not end the test, because a fatal assertion cannot be used in a function that
    // returns a value.
    fs::path Flight(const std::string &name, std::size_t records) {
        auto flight = tarnwick::tools::MakeSampleFlight();
        flight.resize(records);
        const fs::path path = work_ / name;
        EXPECT_TRUE(tarnwick::tools::WriteDataFile(path.string(), flight));
        return path;
    }

    bool TemporaryFolderEmpty() const { return fs::is_empty(work_ / "tmp"); }

    // Must stay ahead of work_, which is initialised from it.
    const tarnwick::test::TemporaryFolder folder_;
    const fs::path work_ = folder_.Root();
};

TEST_F(PlayTool, PlaysAFlightWithAnUnlistedNameAndEveryCheckHolds) {
    Flight("myflight.dat", 200);
    // The seed's simulator: one row per 0.04 s tick.
    const ProgramRun run = Play({"--sim", "legacy", "myflight.dat"});
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    // The extension .dat is not kept: the flight is played under a .frd name, and the summary has
    // to say so.
    EXPECT_NE(run.Out.find("played as myflight.frd"), std::string::npos) << run.Out;
    // Data points count from 0, so 200 of them end at 199.
    EXPECT_NE(run.Out.find("200 data points (last shown: 199)"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("4800 made, 0 failed"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("messages:    none"), std::string::npos) << run.Out;
    EXPECT_TRUE(TemporaryFolderEmpty());

    // One row per tick: data points 1 to 199, and the last again when playback stops on it.
    const std::vector<std::string> rows = Lines(ReadFile(work_ / "myflight" / "trace.csv"));
    // ASSERT, because the lines below index up to row 200 and would read past the end of a shorter
    // trace.
    ASSERT_EQ(rows.size(), 1u + 200u);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix; the
    // remaining columns are left open.
    EXPECT_EQ(rows[0].rfind("time_s,data_point,sim/flightmodel/position/latitude,", 0), 0u);
    // Playback has already moved on one point at the first tick, so the first row shows 1 and not
    // 0.
    EXPECT_NE(rows[1].find(",1,"), std::string::npos);
    EXPECT_NE(rows[199].find(",199,"), std::string::npos);
    EXPECT_NE(rows[200].find(",199,"), std::string::npos);
}

TEST_F(PlayTool, PlaysASegmentThroughGotoAndTheMarks) {
    Flight("circuit.frd", 400);
    const ProgramRun run =
        Play({"--sim", "legacy", "--from", "100", "--to", "200", "--speed", "4", "--quiet", "circuit.frd"});
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    const std::vector<std::string> rows = Lines(ReadFile(work_ / "circuit" / "trace.csv"));
    // Goto 100, Goto 200, Goto 100, then 104, 108, ... 200, where it stops.
    ASSERT_EQ(rows.size(), 1u + 3u + 25u);
    EXPECT_NE(rows[1].find(",100,"), std::string::npos);
    EXPECT_NE(rows[2].find(",200,"), std::string::npos);
    // Rows 1 to 3 belong to the Gotos, so row 4 is the first tick of playback: 100 + 4.
    EXPECT_NE(rows[4].find(",104,"), std::string::npos);
    EXPECT_NE(rows.back().find(",200,"), std::string::npos);
}

// In a simulator with frames, the position a Goto writes holds only after the
// frame's model step has derived latitude and longitude from it.
TEST_F(PlayTool, PlaysASegmentInTheXPlaneProfiles) {
    Flight("circuit.frd", 400);
    for (const char *sim : {"xp12", "xp11"}) {
        const ProgramRun run = Play({"--sim", sim, "--from", "100", "--to", "200", "--quiet", "circuit.frd"});
        EXPECT_EQ(run.ExitCode, 0) << sim << run.Out << run.Err;
        EXPECT_NE(run.Out.find(", 0 of "), std::string::npos) << sim << run.Out;
    }
}

// The sample circuit's landing, onto a simulated runway above, below and
// sloping against the recorded one: the wheels roll on it, and the summary
// gives the ground fit.
TEST_F(PlayTool, LandsOnASimulatedRunwayAboveOrBelowTheRecordedOne) {
    // The whole sample is needed here, since the landing lies at data points 9300 to 10100.
    Flight("circuit.frd", tarnwick::tools::MakeSampleFlight().size());
    // Each list starts with the offset option, so element 1 is the offset as text. The loop relies
    // on that to build the expected summary line, also for the third list with its slope.
    const std::vector<std::vector<std::string>> grounds = {{"--terrain-offset", "12"},
                                                           {"--terrain-offset", "-12"},
                                                           {"--terrain-offset", "-3.5", "--terrain-slope", "1.5"}};
    for (const std::vector<std::string> &ground : grounds) {
        std::vector<std::string> arguments = {"--sim", "xp12", "--from", "9300", "--to", "10100"};
        arguments.insert(arguments.end(), ground.begin(), ground.end());
        arguments.push_back("circuit.frd");
        const ProgramRun run = Play(arguments);
        EXPECT_EQ(run.ExitCode, 0) << ground[1] << run.Out << run.Err;
        // The summary prints a sign in both directions: "12" is expected as "+12", while "-12"
        // already carries its own.
        EXPECT_NE(run.Out.find("ground:      terrain " + std::string(ground[1][0] == '-' ? "" : "+") + ground[1]),
                  std::string::npos)
            << run.Out;
        // The text ends at the decimal point, so any largest gap below 1 matches, whatever its
        // decimals.
        EXPECT_NE(run.Out.find("ground fit:  largest gap on the ground 0."), std::string::npos) << run.Out;
        // A fit over no rolling ticks would prove nothing about the ground, so the run must also
        // have had the wheels rolling.
        EXPECT_EQ(run.Out.find("over 0 ticks rolling"), std::string::npos) << "it rolled: " << run.Out;
    }
    // A word where a number belongs has to be refused, not read as 0.
    const ProgramRun bad = Play({"--terrain-offset", "twelve", "circuit.frd"});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_NE(bad.Err.find("--terrain-offset takes metres"), std::string::npos) << bad.Err;
}

TEST_F(PlayTool, LoopsTheSegmentForTheSecondsAsked) {
    Flight("circuit.frd", 400);
    const ProgramRun run =
        Play({"--sim", "legacy", "--from", "100", "--to", "110", "--loop", "2", "--quiet", "circuit.frd"});
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    const std::vector<std::string> rows = Lines(ReadFile(work_ / "circuit" / "trace.csv"));
    // Three Gotos, then 50 ticks: 101 to 109, 100, 101, ... wrapping inside the segment.
    ASSERT_EQ(rows.size(), 1u + 3u + 50u);
    EXPECT_NE(rows[4].find(",101,"), std::string::npos);
    EXPECT_NE(rows[12].find(",109,"), std::string::npos);
    // Row 12 showed 109 and the next shows 100, not 110: the segment's end and its start count as
    // one place in the loop, which is therefore 10 ticks long.
    EXPECT_NE(rows[13].find(",100,"), std::string::npos);
}

TEST_F(PlayTool, FlyAndRecordNeedBothAndASimulatorThatFliesItself) {
    const fs::path flight = Flight("flight.frd", 50);
    // The first list spells out its type so that the type of the whole braced set can be deduced.
    // The third names both options and is still refused with a path after --record; the call below
    // without that path gets as far as the simulator check.
    for (const std::vector<std::string> &arguments : {std::vector<std::string>{"--fly", flight.string()},
                                                      {"--record", flight.string()},
                                                      {"--fly", flight.string(), "--record", flight.string()}}) {
        const ProgramRun run = Play(arguments);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_NE(run.Err.find("--fly FILE and --record go together"), std::string::npos) << run.Err;
    }
    const ProgramRun legacy = Play({"--sim", "legacy", "--fly", flight.string(), "--record"});
    EXPECT_EQ(legacy.ExitCode, 2);
    EXPECT_NE(legacy.Err.find("--sim xp12 or xp11"), std::string::npos) << legacy.Err;
}

TEST_F(PlayTool, RefusesFilesItCannotPlayWithOneLine) {
    const fs::path folder = work_ / "a folder.frd";
    fs::create_directories(folder);
    // Opening and closing the stream at once leaves a file of zero bytes.
    std::ofstream(work_ / "empty.frd").close();
    {
        // A fixed seed gives the same noise on every run and platform, because the standard
        // defines the generator's output. A refusal seen once can therefore be repeated.
        std::mt19937 random(7);
        std::ofstream noise(work_ / "noise.frd", std::ios::binary);
        for (int i = 0; i < 50 * 772; ++i) noise.put(static_cast<char>(random()));
    }
    // The reason for the noise file stops at "data point", so the test does not depend on which
    // point is found implausible.
    const struct {
        const char *file, *reason;
    } cases[] = {
        {"missing.frd", "missing.frd: no such file"},
        {"a folder.frd", "a folder.frd: is a folder"},
        {"empty.frd", "empty.frd: holds no data point"},
        {"noise.frd", "noise.frd: not a plausible flight: data point"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = Play({c.file});
        EXPECT_EQ(run.ExitCode, 2) << c.file;
        const std::vector<std::string> lines = Lines(run.Err);
        // ASSERT, since the next check reads lines[0], which does not exist when the tool printed
        // nothing.
        ASSERT_EQ(lines.size(), 1u) << c.file << ": " << run.Err;
        // The message must begin with the tool's name and then the file as it was given, so a user
        // can tell which of several files was meant.
        EXPECT_EQ(lines[0].rfind(std::string("tarnwick-play: ") + c.reason, 0), 0u) << lines[0];
        EXPECT_TRUE(run.Out.empty()) << run.Out;
        EXPECT_TRUE(TemporaryFolderEmpty()) << c.file;
    }
}

TEST_F(PlayTool, RefusesBadUsageWithOneLine) {
    // With 50 records the last data point is 49, the number the refusal of --to 500 has to name.
    Flight("circuit.frd", 50);
    // The desktop cases fail for different reasons: "0,768,1024" has three numbers where four are
    // needed, and "0,500,640,0" is well formed but only 640 by 500. The last case gives a valid
    // scale to a simulator that does not take one.
    const struct {
        std::vector<std::string> arguments;
        const char *reason;
    } cases[] = {
        {{}, "no flight given"},
        {{"--speed", "0", "circuit.frd"}, "--speed takes a whole number"},
        {{"--from", "20", "--to", "10", "circuit.frd"}, "--to must lie after --from"},
        {{"--to", "500", "circuit.frd"}, "circuit.frd: --to 500 lies beyond the last data point 49"},
        {{"--plugin", "nowhere.xpl", "circuit.frd"}, "no plug-in binary at nowhere.xpl"},
        {{"--frobnicate", "circuit.frd"}, "unknown option --frobnicate"},
        {{"--ui-scale", "3", "circuit.frd"}, "--ui-scale takes 1, 1.5 or 2"},
        {{"--desktop", "0,768,1024", "circuit.frd"}, "--desktop takes LEFT,TOP,RIGHT,BOTTOM"},
        {{"--desktop", "0,500,640,0", "circuit.frd"}, "--desktop must be at least 900 x 620 boxels"},
        {{"--sim", "legacy", "--ui-scale", "2", "circuit.frd"}, "--ui-scale and --desktop need --sim xp12 or xp11"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = Play(c.arguments);
        EXPECT_EQ(run.ExitCode, 2) << c.reason;
        const std::vector<std::string> lines = Lines(run.Err);
        ASSERT_EQ(lines.size(), 1u) << run.Err;
        // Looks for the reason anywhere in the line, so the words around it may change.
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_TRUE(TemporaryFolderEmpty());
    }
}

TEST_F(PlayTool, KeepsTheSimulatedFolderWhenAsked) {
    Flight("circuit.frd", 30);
    const ProgramRun run = Play({"--keep", "circuit.frd"});
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    // ASSERT, because the iterator below is dereferenced at once, and for an empty folder it would
    // be the end iterator.
    ASSERT_FALSE(TemporaryFolderEmpty());
    // Takes the first entry found, which is enough as the temporary folder belongs to this test
    // alone.
    const fs::path kept = *fs::directory_iterator(work_ / "tmp");
    EXPECT_NE(run.Out.find("kept at " + kept.string()), std::string::npos) << run.Out;
    // The kept folder must hold the flight where the plug-in looks for it, in its own folder under
    // Resources/plugins.
    EXPECT_TRUE(fs::is_regular_file(kept / "Resources" / "plugins" / "Tarnwick" / "circuit.frd"));
}

#ifdef TARNWICK_PLAY_PICTURES

using simhost::render::Color;
using simhost::render::Image;

// Pixel of the screen picture at screen coordinates (y grows upward).
Color ScreenAt(const Image &screen, int x, int y) { return screen.At(x, screen.Height() - 1 - y); }
// Plain mean of the three channels, rounded down: 0 is black and 255 is white.
int Brightness(Color c) { return (c.r + c.g + c.b) / 3; }
// Tells whether at least one pixel in the area is darker than the limit; it does not return the
// darkest. The right and top edges are left out, and the arguments run left, bottom, right, top in
// screen coordinates.
bool Darkest(const Image &screen, int left, int bottom, int right, int top, int below) {
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            if (Brightness(ScreenAt(screen, x, y)) < below) return true;
    return false;
}

TEST_F(PlayTool, DrawsTheControlWindowWhereItBelongs) {
    Flight("circuit.frd", 100);
    const ProgramRun run = Play({"--quiet", "circuit.frd"});
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    const Image screen = simhost::render::ReadPng((work_ / "circuit" / "screen.png").string());
    // The size comes first: the pixel positions below hold for a 1024 by 768 screen, and a smaller
    // picture might not contain them.
    ASSERT_EQ(screen.Width(), 1024);
    ASSERT_EQ(screen.Height(), 768);
    // The control window spans x 300 to 545, y 340 to 600; its title bar is the top 18 rows.
    const Color title = ScreenAt(screen, 305, 591);
    const Color body = ScreenAt(screen, 303, 400);
    const Color outside = ScreenAt(screen, 290, 591);
    EXPECT_LT(Brightness(title), Brightness(body));
    EXPECT_GT(title.b, title.r);  // blue-grey bar, not the sky behind
    // This point is 10 to the left of the window's edge at 300. If it matched the title bar, the
    // window would have been drawn too far left or too wide.
    EXPECT_NE(Brightness(outside), Brightness(title));
    // The title's text: light letters in the middle of the bar.
    bool lightText = false;
    // One bright pixel is enough, so the test does not depend on the font or on the exact place of
    // the letters.
    for (int x = 360; x < 480 && !lightText; ++x)
        for (int y = 584; y < 598; ++y) lightText = lightText || Brightness(ScreenAt(screen, x, y)) > 220;
    EXPECT_TRUE(lightText);
    // " Open File" at x 320 to 380, y 538 to 560: a light button with dark letters, framed.
    EXPECT_GT(Brightness(ScreenAt(screen, 322, 557)), 200);
    EXPECT_TRUE(Darkest(screen, 330, 542, 370, 556, 80));
    // On the left edge itself, x 320, where the frame is drawn.
    EXPECT_LT(Brightness(ScreenAt(screen, 320, 549)), 100);
    // " >" (x 440 to 465, y 448 to 470) is enabled with a file loaded: light too.
    EXPECT_GT(Brightness(ScreenAt(screen, 443, 467)), 200);
    // Between buttons the window's panel shows.
    EXPECT_LT(Brightness(ScreenAt(screen, 387, 549)), 200);

    const Image dialog = simhost::render::ReadPng((work_ / "circuit" / "file-dialog.png").string());
    EXPECT_EQ(dialog.Width(), 240 + 20);
    EXPECT_EQ(dialog.Height(), 300 + 20);
}

// At interface scale 2 every boxel is two pixels: on a desktop left of the
// origin the control window keeps its distance from the monitor's top left.
TEST_F(PlayTool, DrawsTheScreenAtTheInterfaceScaleOnTheGivenDesktop) {
    Flight("circuit.frd", 100);
    const ProgramRun run = Play({"--ui-scale", "2", "--desktop", "-2560,1440,0,0", "circuit.frd"});
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("windows:     on the desktop, nothing drawn outside them, rows whole"), std::string::npos)
        << run.Out;
    const Image screen = simhost::render::ReadPng((work_ / "circuit" / "screen.png").string());
    // The desktop is 2560 by 1440 boxels, given as left, top, right, bottom; at two pixels a boxel
    // that makes 5120 by 2880.
    ASSERT_EQ(screen.Width(), 5120);
    ASSERT_EQ(screen.Height(), 2880);
    // The control window spans x -2260 to -2015 and y 1012 to 1272: pixels 600 to 1090 across and 336 to 856 down.
    const Color title = screen.At(610, 346);
    // Pixels count from the picture's top left, so the window's left edge is (-2260 + 2560) * 2 =
    // 600 and its top (1440 - 1272) * 2 = 336. Row 800 lies below the title bar and above the
    // bottom edge at 856.
    const Color body = screen.At(606, 800);
    EXPECT_LT(Brightness(title), Brightness(body));
    EXPECT_GT(title.b, title.r);
    EXPECT_NE(Brightness(screen.At(590, 346)), Brightness(title)) << "the sky left of the window";
    const Image dialog = simhost::render::ReadPng((work_ / "circuit" / "file-dialog.png").string());
    // The 20 added around the dialog is doubled along with it.
    EXPECT_EQ(dialog.Width(), 2 * (240 + 20));
    EXPECT_EQ(dialog.Height(), 2 * (300 + 20));
}

TEST_F(PlayTool, DrawsThePanelBesideTheScreen) {
    Flight("circuit.frd", 100);
    // The picture is read only after a successful run, otherwise a failed run would show up as an
    // unreadable PNG.
    ASSERT_EQ(Play({"--quiet", "circuit.frd"}).ExitCode, 0);
    const Image panel = simhost::render::ReadPng((work_ / "circuit" / "panel.png").string());
    EXPECT_EQ(panel.Width(), 1000);
    EXPECT_EQ(panel.Height(), 560);
    // The attitude indicator's sky over its ground, at the middle of the second dial.
    const Color sky = panel.At(300, 560 - 418 - 40), ground = panel.At(300, 560 - 418 + 40);
    // Picture rows count downward, so the sky is probed at row 560 - 418 - 40 = 102 and the ground
    // at row 182. Comparing channels instead of exact colours lets the shades change.
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.r, ground.b);
}

TEST_F(PlayTool, PlotsTheFlightAsAPngOfTheStatedSize) {
    Flight("circuit.frd", 100);
    ASSERT_EQ(Play({"--quiet", "circuit.frd"}).ExitCode, 0);
    const Image plot = simhost::render::ReadPng((work_ / "circuit" / "flight.png").string());
    EXPECT_EQ(plot.Width(), 1200);
    EXPECT_EQ(plot.Height(), 800);
    EXPECT_EQ(Brightness(plot.At(5, 5)), 255);  // white page
}

#endif

}  // namespace
