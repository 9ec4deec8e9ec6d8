// Flights of any length in X-Plane 12: nothing big is held before a file is
// opened, a 15-hour flight opens whole without a copy on the heap, a segment
// is written on a worker thread while the simulator's frames go on, and a
// file cut short by another program gives a message, never a crash. Below
// X-Plane 11 the seed's record buffer is still taken at start.
#include <XPStandardWidgets.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/control_window_driver.h"
#include "support/heap_watch.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecordSize = 772;
constexpr std::size_t kSixteenMegabytes = 16u << 20;
constexpr std::size_t kSeedBuffer = 250000 * kRecordSize;
// 15 hours and 2 hours at 25 records a second.
constexpr int kFifteenHours = 1350000;
constexpr int kTwoHours = 180000;

const char kFuelFlow[] = "sim/flightmodel/engine/ENGN_FF_";
constexpr int kFuelFlowOffset = 112 + 20;  // the first engine's fuel flow
const char kSaving[] = "Saving\xE2\x80\xA6";
const char kSaveDialog[] = "Save Flight Data Segment File";

// ---- Nothing big before a file is opened ---------------------------------------

struct StartCase {
    simhost::Profile Profile;
    bool TakesTheSeedsBuffer;
};

class HeapAtStartTest : public PluginTest, public ::testing::WithParamInterface<StartCase> {
protected:
    bool LoadOnSetUp() const override { return false; }
    simhost::Profile HostProfile() const override { return GetParam().Profile; }
};

TEST_P(HeapAtStartTest, OnlyTheSeedsSimulatorTakesTheRecordBufferAtStart) {
    if (!IsHeapWatched()) GTEST_SKIP() << WhyHeapIsNotWatched();
    ClearHeapWatch();
    LoadPlugin();
    PickMenu("Run");
    simhost::AdvanceTime(2.0);
    if (GetParam().TakesTheSeedsBuffer)
        EXPECT_GE(LargestHeapBlock(), kSeedBuffer);
    else
        EXPECT_LT(LargestHeapBlock(), kSixteenMegabytes);
}

std::string SimulatorName(const ::testing::TestParamInfo<StartCase> &info) {
    return simhost::ProfileName(info.param.Profile);
}

INSTANTIATE_TEST_SUITE_P(Simulators, HeapAtStartTest,
                         ::testing::Values(StartCase{simhost::Profile::Legacy, true},
                                           StartCase{simhost::Profile::XPlane11, false},
                                           StartCase{simhost::Profile::XPlane12, false}),
                         SimulatorName);

// ---- Long flights in X-Plane 12 ------------------------------------------------

// Record i's fuel flow marks it in the files below.
float Marker(int record) { return 100.0f + static_cast<float>(record % 100000); }
// The fuel flow the simulator receives for it (12000 recorded is full scale).
float MarkerWritten(int record) { return static_cast<float>(static_cast<double>(Marker(record)) / 12000.0); }

void PutMarker(std::vector<unsigned char> &bytes, std::size_t at, int record) {
    const float marker = Marker(record);
    std::memcpy(bytes.data() + at + kFuelFlowOffset, &marker, sizeof marker);
}

// count records of bytes that differ from record to record.
std::vector<unsigned char> VaryingFlight(int count) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kRecordSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    for (int r = 0; r < count; ++r) PutMarker(bytes, static_cast<std::size_t>(r) * kRecordSize, r);
    return bytes;
}

class LongFlightTest : public TransportTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }

    void Frame() { simhost::AdvanceTime(1.0 / FramesPerSecond()); }
    float FuelFlowShown() const { return simhost::GetDatarefFloats(kFuelFlow)[0]; }
    std::string Path(const std::string &name) const { return PluginFolder() + name; }

    // A file of count records that holds no bytes on the disk but its first
    // and last records (the rest reads as zeros), made at once.
    void WriteSparseFlight(const std::string &name, int count) {
        const std::uint64_t size = static_cast<std::uint64_t>(count) * kRecordSize;
        { std::ofstream create(Path(name), std::ios::binary); }
        fs::resize_file(Path(name), size);
        std::fstream file(Path(name), std::ios::binary | std::ios::in | std::ios::out);
        for (int record : {0, count - 1}) {
            std::vector<unsigned char> bytes(kRecordSize, 0);
            PutMarker(bytes, 0, record);
            file.seekp(static_cast<std::streamoff>(record) * static_cast<std::streamoff>(kRecordSize));
            file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(kRecordSize));
        }
        ASSERT_TRUE(file.good());
    }

    void OpenThroughDialog(const std::string &name) {
        Press(" Open File");
        XPWidgetID dialog = simhost::FindWindow("Load Flight Data File");
        ASSERT_NE(dialog, nullptr);
        simhost::TypeInto(simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog), name);
        simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
        Frame();
    }

    // Names the segment file in the save dialog and presses OK, without a
    // frame after it.
    void StartSave(const std::string &name) {
        Press(" Save Segment");
        XPWidgetID dialog = simhost::FindWindow(kSaveDialog);
        ASSERT_NE(dialog, nullptr);
        simhost::TypeInto(simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog), name);
        simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
    }

    // Frames go on until the caption no longer says the save runs (at most
    // a few minutes of a slow disk).
    void FramesUntilSaved() {
        for (int frame = 0; frame < 60000 && FileNameCaption() == kSaving; ++frame) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_NE(FileNameCaption(), kSaving) << "the save did not finish";
    }

    // The names in the plug-in folder that a save works under.
    int TemporaryFiles() const {
        int count = 0;
        for (const auto &entry : fs::directory_iterator(PluginFolder()))
            if (entry.path().string().find(".tarnwick-part") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(LongFlightTest, AFifteenHourFlightOpensWholeWithoutACopyOnTheHeap) {
    WriteSparseFlight("long.frd", kFifteenHours);
    ClearHeapWatch();
    OpenThroughDialog("long.frd");
    if (IsHeapWatched()) {
        EXPECT_LT(LargestHeapBlock(), kSixteenMegabytes);
    }
    ASSERT_EQ(MessageWindow(), nullptr) << MessageLine(0);
    EXPECT_EQ(Text(kSegmentEndField), std::to_string(kFifteenHours - 1));

    GoTo(std::to_string(kFifteenHours - 1));
    EXPECT_EQ(Text(kGotoField), std::to_string(kFifteenHours - 1));
    EXPECT_FLOAT_EQ(FuelFlowShown(), MarkerWritten(kFifteenHours - 1));
    GoTo("1");
    EXPECT_EQ(FuelFlowShown(), 0.0f) << "the second record is a hole of the sparse file: zeros";
    if (IsHeapWatched()) {
        EXPECT_LT(LargestHeapBlock(), kSixteenMegabytes);
    }
}

// The marks span the file as a load sets them, 1 to the last index: the
// segment is every record but the last.
TEST_F(LongFlightTest, ATwoHourSegmentIsWrittenWhileTheFramesGoOnAndComesOutByteIdentical) {
    const std::vector<unsigned char> flight = VaryingFlight(kTwoHours + 1);
    LoadFlight(flight, "two-hours.frd");
    StartSave("segment.xtd");
    // 139 MB cannot have been written by the time the OK returns: had the
    // main thread written them, the file would be there now.
    EXPECT_FALSE(FileExists("segment.xtd"));
    Frame();
    EXPECT_EQ(FileNameCaption(), kSaving);
    FramesUntilSaved();

    EXPECT_EQ(FileNameCaption(), "two-hours.frd");
    EXPECT_EQ(MessageWindow(), nullptr) << MessageLine(0);
    EXPECT_EQ(TemporaryFiles(), 0);
    const std::vector<unsigned char> saved = ReadFile("segment.xtd");
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(kTwoHours) * kRecordSize);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), flight.begin())) << "the segment differs from the flight";
}

// A save that fails on the worker is reported by the frame that finds it
// finished, never by the OK that started it. A file that cannot be created
// says "No Data File Loaded", as it always has.
TEST_F(LongFlightTest, ASaveThatFailsIsReportedOnALaterFrame) {
    LoadFlight(VaryingFlight(100), "flight.frd");
    StartSave("no-such-folder/segment.xtd");
    EXPECT_EQ(MessageWindow(), nullptr);
    Frame();
    FramesUntilSaved();
    EXPECT_EQ(MessageLine(0), "No Data File Loaded");
    EXPECT_EQ(FileNameCaption(), "flight.frd");
}

// A save over the loaded file replaces it (on Windows too, where the file
// stays open while mapped); playback goes on with the records loaded.
TEST_F(LongFlightTest, ASaveOverTheLoadedFileReplacesItAndPlaybackGoesOn) {
    const std::vector<unsigned char> flight = VaryingFlight(1000);
    LoadFlight(flight, "flight.frd");
    GoTo("500");
    Press(" [");
    StartSave("flight.frd");
    XPWidgetID dialog = simhost::FindWindow(kSaveDialog);
    ASSERT_NE(dialog, nullptr) << "the dialog asks before replacing";
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
    Frame();
    FramesUntilSaved();

    EXPECT_EQ(MessageWindow(), nullptr) << MessageLine(0);
    const std::vector<unsigned char> saved = ReadFile("flight.frd");
    // Marks 500 to 999: records 499 to 998.
    ASSERT_EQ(saved.size(), 500 * kRecordSize);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), flight.begin() + 499 * kRecordSize));
    GoTo("900");
    EXPECT_FLOAT_EQ(FuelFlowShown(), MarkerWritten(900));
    // Windows deletes the replaced file only once it is no longer mapped.
    LoadFlight(VaryingFlight(10), "other.frd");
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(LongFlightTest, AFileCutShortWhileLoadedGivesAMessageAndNoCrash) {
    LoadFlight(VaryingFlight(1000), "flight.frd");
    Press(" >");
    Frame();
    std::error_code refused;
    fs::resize_file(Path("flight.frd"), 10 * kRecordSize, refused);
    if (refused) {
        // Windows does not shorten a mapped file: playback simply goes on.
        GoTo("900");
        EXPECT_FLOAT_EQ(FuelFlowShown(), MarkerWritten(900));
        return;
    }
    GoTo("900");
    EXPECT_EQ(MessageLine(0), "The Data File was cut short.");
    for (int frame = 0; frame < 10; ++frame) Frame();
    Press(" >|");
    Frame();
    EXPECT_TRUE(simhost::Faults().empty());
}

// ---- Saves still running when the plug-in is left ------------------------------

enum class Leaving { Quit, Disable, Stop };

class SavesAtTheEndTest : public LongFlightTest, public ::testing::WithParamInterface<Leaving> {
protected:
    void Leave() {
        switch (GetParam()) {
        case Leaving::Quit: PickMenu("Quit"); break;
        case Leaving::Disable: simhost::DisablePlugin(); break;
        case Leaving::Stop:
            simhost::UnloadPlugin();
            loaded_ = false;
            break;
        }
    }
};

// Two saves in a row: the second waits for the first, and whoever ends the
// session waits for both, which come out whole.
TEST_P(SavesAtTheEndTest, TwoSavesStartedInARowBothComeOutWhole) {
    const std::vector<unsigned char> flight = VaryingFlight(kTwoHours / 4 + 1);
    LoadFlight(flight, "flight.frd");
    StartSave("first.xtd");
    StartSave("second.xtd");
    Leave();

    for (const char *name : {"first.xtd", "second.xtd"}) {
        const std::vector<unsigned char> saved = ReadFile(name);
        ASSERT_EQ(saved.size(), flight.size() - kRecordSize) << name;
        EXPECT_TRUE(std::equal(saved.begin(), saved.end(), flight.begin())) << name;
    }
    EXPECT_EQ(TemporaryFiles(), 0);
}

std::string EndingName(const ::testing::TestParamInfo<Leaving> &info) {
    const char *const names[] = {"Quit", "Disable", "Stop"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, SavesAtTheEndTest, ::testing::Values(Leaving::Quit, Leaving::Disable, Leaving::Stop),
                         EndingName);

}  // namespace
}  // namespace tarnwick::test
