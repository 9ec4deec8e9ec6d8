// Recording the user's own flight through the real plug-in in X-Plane 12:
// the simulated host flies a flight as its own, the plug-in records it, and
// the data file holds it at 25 records a second of the simulator's time.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "process/program_run.h"
#include "support/plugin_fixture.h"

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRecordSize = 772;
constexpr double kKeySeconds = 0.04;
constexpr int kKeys = 1000;  // 40 s of flight

// The flight at key k: a climbing left turn that crosses north, the
// battery switched on at key 100, the flap handle to half way at key 150.
double KeyLatitude(int k) { return 47.0 + k * 1e-5; }
double KeyLongitude(int k) { return -122.0 + k * 2e-5; }
double KeyElevation(int k) { return 1000.0 + k * 0.1; }
double KeyHeading(int k) { return std::fmod(350.0 + k * 0.2, 360.0); }
double KeyRoll(int k) { return -10.0 + k * 0.05; }
int KeyBattery(int k) { return k >= 100 ? 1 : 0; }
double KeyFlapHandle(int k) { return k >= 150 ? 0.5 : 0.0; }

// The flap angle of the aircraft's detent a handle ratio stands at.
float FlapAngleAt(double handle) {
    const double detents = simhost::GetDatarefNumber("sim/aircraft/controls/acf_flap_detents");
    const std::vector<float> angles = simhost::GetDatarefFloats("sim/aircraft/controls/acf_flap_dn");
    return angles.at(static_cast<std::size_t>(std::lround(handle * detents)));
}

simhost::FlownFlight TestFlight() {
    simhost::FlownFlight flight;
    flight.StartSeconds = 0.0;
    flight.KeySeconds = kKeySeconds;
    const std::string position = "sim/flightmodel/position/";
    flight.Datarefs = {
        {position + "latitude", -1, simhost::FlownMotion::Smooth},
        {position + "longitude", -1, simhost::FlownMotion::Smooth},
        {position + "elevation", -1, simhost::FlownMotion::Smooth},
        {position + "psi", -1, simhost::FlownMotion::Degrees},
        {position + "phi", -1, simhost::FlownMotion::Smooth},
        {"sim/cockpit/electrical/battery_on", -1, simhost::FlownMotion::Step},
        {"sim/flightmodel/controls/flaprqst", -1, simhost::FlownMotion::Step},
    };
    for (int k = 0; k < kKeys; ++k)
        flight.Keys.push_back({KeyLatitude(k), KeyLongitude(k), KeyElevation(k), KeyHeading(k), KeyRoll(k),
                               static_cast<double>(KeyBattery(k)), KeyFlapHandle(k)});
    return flight;
}

template <typename T>
T At(const std::vector<unsigned char> &bytes, std::size_t record, int offset) {
    T value;
    std::memcpy(&value, bytes.data() + record * kRecordSize + offset, sizeof value);
    return value;
}

double AngleApart(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return std::fabs(d);
}

class RecordingTest : public PluginTest {
public:
    using PluginTest::PickMenu;
    using PluginTest::ReadFile;

    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }

    // The recordings in the plug-in folder, "YYYY-MM-DD HH-MM-SS" and this ending.
    std::vector<std::string> Files(const std::string &ending) const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(PluginFolder())) {
            const std::string name = entry.path().filename().string();
            const bool dated = name.size() > 19 && name[4] == '-' && name[10] == ' ' && name[13] == '-';
            if (dated && name.size() > ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                names.push_back(name);
        }
        return names;
    }

    // Lets the simulator run on until the recording's worker has made the
    // data file and the plug-in logged it (bounded: a worker that never
    // finishes fails the test).
    std::string WaitForRecording() {
        for (int round = 0; round < 2000; ++round) {
            // Below X-Plane 11 the plug-in keeps the log to itself.
            const bool logged = HostProfile() == simhost::Profile::Legacy ||
                                simhost::DebugLog().find("Tarnwick: recorded ") != std::string::npos;
            if (logged && Files(".frd").size() == 1 && Files(".recording").empty()) return Files(".frd")[0];
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            simhost::AdvanceTime(0.05);
        }
        return "";
    }

    std::string RecordFor(double seconds) {
        simhost::FlyFlight(TestFlight());
        simhost::AdvanceTime(0.5);
        PickMenu("Record");
        simhost::AdvanceTime(seconds);
        PickMenu("Stop Recording");
        return WaitForRecording();
    }
};

// The key a recorded latitude lies at.
int KeyOf(double latitude) { return static_cast<int>(std::lround((latitude - 47.0) / 1e-5)); }

void ExpectTheFlownFlight(const std::vector<unsigned char> &bytes) {
    const std::size_t records = bytes.size() / kRecordSize;
    ASSERT_GT(records, 0u);
    const int first = KeyOf(At<double>(bytes, 0, 0));
    for (std::size_t r = 0; r < records; ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        const int k = first + static_cast<int>(r);
        // Position within 0.1 m: 1e-6 degrees of latitude is 0.11 m.
        ASSERT_NEAR(At<double>(bytes, r, 0), KeyLatitude(k), 5e-7);
        ASSERT_NEAR(At<double>(bytes, r, 8), KeyLongitude(k), 5e-7);
        ASSERT_NEAR(At<double>(bytes, r, 16) * 0.3048, KeyElevation(k), 0.1);
        ASSERT_LT(AngleApart(At<float>(bytes, r, 48), KeyHeading(k)), 0.05);
        ASSERT_NEAR(At<float>(bytes, r, 44), KeyRoll(k), 0.05);
        ASSERT_EQ(At<std::int32_t>(bytes, r, 576), KeyBattery(k));
        ASSERT_EQ(At<float>(bytes, r, 72), FlapAngleAt(KeyFlapHandle(k)));
    }
}

class RecordingAtFrameRateTest : public RecordingTest, public ::testing::WithParamInterface<int> {
protected:
    int FramesPerSecond() const override { return GetParam(); }
};

TEST_P(RecordingAtFrameRateTest, TenSecondsOfAFlownFlightAre250RecordsOfItAtTheirTimes) {
    const std::string name = RecordFor(10.0);
    ASSERT_FALSE(name.empty()) << "no recording was made";
    EXPECT_EQ(name.size(), std::string("2026-12-31 05-20-00.frd").size()) << name;
    const std::vector<unsigned char> bytes = ReadFile(name);
    EXPECT_EQ(bytes.size() % kRecordSize, 0u);
    EXPECT_NEAR(static_cast<double>(bytes.size() / kRecordSize), 250.0, 1.0);
    ExpectTheFlownFlight(bytes);
    const std::string logged =
        "Tarnwick: recorded " + std::to_string(bytes.size() / kRecordSize) + " data points into ";
    EXPECT_NE(simhost::DebugLog().find(logged + PluginFolder() + name), std::string::npos) << simhost::DebugLog();
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, RecordingAtFrameRateTest, ::testing::Values(30, 60, 144));

TEST_F(RecordingTest, RecordIsRefusedWhilePlaybackHoldsTheAircraft) {
    PickMenu("Run");
    PickMenu("Record");
    EXPECT_EQ(MessageLines(),
              (std::vector<std::string>{"Playback holds the aircraft.", "Close the control window to record"}));
    simhost::AdvanceTime(2.0);
    EXPECT_TRUE(Files(".recording").empty());
    EXPECT_TRUE(Files(".frd").empty());
}

TEST_F(RecordingTest, WhileRecordingTheCaptionCountsAndPlaybackCommandsAreRefused) {
    simhost::FlyFlight(TestFlight());
    PickMenu("Record");
    PickMenu("Run");  // shows the window; the aircraft stays the user's
    EXPECT_EQ(simhost::GetDatarefInts("sim/operation/override/override_planepath")[0], 0);
    simhost::AdvanceTime(65.5);
    const std::string caption = FileNameCaption();
    EXPECT_EQ(caption.rfind("Recording ", 0), 0u) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 7), ", 01:05") << caption;
    Press(" Open File");
    EXPECT_EQ(MessageLines(), (std::vector<std::string>{"Recording your flight.", "Stop Recording to play back"}));
    DismissMessage();
    PickMenu("Stop Recording");
    // Playback takes the aircraft the Run asked for.
    EXPECT_EQ(simhost::GetDatarefInts("sim/operation/override/override_planepath")[0], 1);
    EXPECT_EQ(FileNameCaption(), "");
    EXPECT_FALSE(WaitForRecording().empty());
}

TEST_F(RecordingTest, TimeAccelerationRecordsTheSimulatorsTime) {
    simhost::SetDatarefNumber("sim/time/sim_speed", 2);
    const std::string name = RecordFor(5.0);
    ASSERT_FALSE(name.empty());
    const std::vector<unsigned char> bytes = ReadFile(name);
    EXPECT_NEAR(static_cast<double>(bytes.size() / kRecordSize), 250.0, 1.0);
    ExpectTheFlownFlight(bytes);
}

// Two seconds recorded, three standing still (paused, or in the simulator's
// own replay), two more: the recording's bytes.
std::vector<unsigned char> RecordAroundAStandstill(RecordingTest &test, void (*standStill)(bool)) {
    simhost::FlyFlight(TestFlight());
    simhost::AdvanceTime(0.5);
    test.PickMenu("Record");
    simhost::AdvanceTime(2.0);
    standStill(true);
    simhost::AdvanceTime(3.0);
    standStill(false);
    simhost::AdvanceTime(2.0);
    test.PickMenu("Stop Recording");
    const std::string name = test.WaitForRecording();
    return name.empty() ? std::vector<unsigned char>{} : test.ReadFile(name);
}

TEST_F(RecordingTest, APauseRecordsNothing) {
    const std::vector<unsigned char> bytes = RecordAroundAStandstill(*this, simhost::SetPaused);
    // Four seconds flown, the flight stood still in the pause.
    EXPECT_NEAR(static_cast<double>(bytes.size() / kRecordSize), 100.0, 2.0);
    ExpectTheFlownFlight(bytes);
}

TEST_F(RecordingTest, TheSimulatorsOwnReplayRecordsNothing) {
    const std::vector<unsigned char> bytes = RecordAroundAStandstill(*this, simhost::SetInReplay);
    const std::size_t records = bytes.size() / kRecordSize;
    EXPECT_NEAR(static_cast<double>(records), 100.0, 2.0);
    // The simulator's time went on during the replay: no record lies in it.
    for (std::size_t r = 0; r < records; ++r) {
        const int k = KeyOf(At<double>(bytes, r, 0));
        EXPECT_TRUE(k <= 2.5 / kKeySeconds + 1 || k >= 5.5 / kKeySeconds - 1) << "record " << r << " at key " << k;
    }
}

TEST_F(RecordingTest, QuitMakesTheRecordingADataFileTheFileDialogLists) {
    simhost::FlyFlight(TestFlight());
    PickMenu("Record");
    simhost::AdvanceTime(1.0);
    PickMenu("Quit");
    const std::string name = WaitForRecording();
    ASSERT_FALSE(name.empty());
    PickMenu("Run");
    Press(" Open File");
    EXPECT_FALSE(simhost::FindWidgets(0, name.c_str()).empty()) << name;
}

class LongRecordingTest : public RecordingTest {
protected:
    int FramesPerSecond() const override { return 2; }
};

// X-Plane 11 and 12 load a flight of any length, so a recording goes on past
// the 250000 data points the seed's buffer holds.
TEST_F(LongRecordingTest, ARecordingGoesOnPastWhatTheSeedsBufferHolds) {
    simhost::FlyFlight(TestFlight());
    PickMenu("Record");
    simhost::AdvanceTime(10001.0);
    EXPECT_TRUE(simhost::FindWidgets(0, "Recording stopped and saved:").empty());
    PickMenu("Stop Recording");
    const std::string name = WaitForRecording();
    ASSERT_FALSE(name.empty());
    EXPECT_GT(fs::file_size(fs::path(PluginFolder()) / name), static_cast<std::uintmax_t>(250000) * kRecordSize);
}

class RecordingInTheSeedsSimulatorTest : public RecordingTest {
public:
    simhost::Profile HostProfile() const override { return simhost::Profile::Legacy; }
};

// The seed's simulator publishes no clock: the recorder keeps its own.
TEST_F(RecordingInTheSeedsSimulatorTest, RecordsTwentyFiveDataPointsASecondOfTheAircraftAsItIs) {
    EXPECT_EQ(simhost::MenuItems({"Tarnwick"}),
              (std::vector<std::string>{"Run", "Quit", "Fly From Here", "Record", "Stop Recording"}));
    simhost::SetDatarefNumber("sim/flightmodel/position/latitude", 47.5);
    simhost::SetDatarefNumber("sim/cockpit/electrical/battery_on", 1);
    PickMenu("Record");
    simhost::AdvanceTime(2.0);
    PickMenu("Stop Recording");
    const std::string name = WaitForRecording();
    ASSERT_FALSE(name.empty());
    const std::vector<unsigned char> bytes = ReadFile(name);
    const std::size_t records = bytes.size() / kRecordSize;
    EXPECT_NEAR(static_cast<double>(records), 50.0, 1.0);
    for (std::size_t r = 0; r < records; ++r) {
        EXPECT_EQ(At<double>(bytes, r, 0), 47.5);
        EXPECT_EQ(At<std::int32_t>(bytes, r, 576), 1);
    }
}

class RecordingRecoveryTest : public RecordingTest {
protected:
    bool LoadOnSetUp() const override { return false; }
};

TEST_F(RecordingRecoveryTest, ALeftoverRecordingIsMadeWholeAndRenamedAtTheNextStart) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kRecordSize) * 10 + 300, 0x11);
    WriteFile("2026-01-02 03-04-05.frd.recording", bytes);
    LoadPlugin();
    EXPECT_TRUE(Files(".recording").empty());
    EXPECT_EQ(ReadFile("2026-01-02 03-04-05.frd").size(), static_cast<std::size_t>(kRecordSize) * 10);
    EXPECT_NE(simhost::DebugLog().find("recovered 10 data points of an interrupted recording into"), std::string::npos)
        << simhost::DebugLog();
}

#if !defined(_WIN32)
TEST_F(RecordingRecoveryTest, AfterACrashTheNextStartRecoversAllButTheLastSecond) {
    // The simulator dies one second after the worker last had time to write;
    // the plug-in is installed in this test's folder, where its files go.
    const fs::path installed = fs::path(PluginFolder()) / "64" / fs::path(TARNWICK_PLUGIN_PATH).filename();
    fs::create_directories(installed.parent_path());
    fs::copy_file(TARNWICK_PLUGIN_PATH, installed, fs::copy_options::overwrite_existing);
    const ProgramRun crashed = RunProgram(
        TARNWICK_SIMHOST_RUN, {installed.string(), "--sim", "xp12", "--system-path", SystemPath(), "--pick",
                               "Tarnwick/Record", "--advance", "3", "--wait", "1.5", "--advance", "1", "--crash"});
    ASSERT_EQ(crashed.ExitCode, 3) << crashed.Err;
    ASSERT_EQ(Files(".recording").size(), 1u);
    ASSERT_TRUE(Files(".frd").empty());
    LoadPlugin();
    ASSERT_EQ(Files(".frd").size(), 1u);
    EXPECT_TRUE(Files(".recording").empty());
    const std::size_t records = ReadFile(Files(".frd")[0]).size() / kRecordSize;
    EXPECT_GE(records, 74u);
    EXPECT_LE(records, 101u);
}
#endif

}  // namespace
}  // namespace tarnwick::test
