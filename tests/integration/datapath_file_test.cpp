// Loading data files and saving segments, with the problems a user can meet:
// odd file sizes, huge files, unreadable values, failed writes.
#include <XPStandardWidgets.h>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/flight_loading.h"
#include "support/host_queries.h"
#include "support/plugin_fixture.h"

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

// The fixture opens the plug-in's control window once, and its helpers then look widgets up by
// caption in that window. A test writes a data file into the plug-in folder, loads it through the
// dialog, presses transport buttons and reads the outcome from the Goto field, the message window
// or the simulated host's datarefs.
class DataFileTest : public PluginTest {
protected:
    // The base SetUp has to run first: it brings up the plug-in whose menu is picked next, and the
    // helpers below need the control window that Run opens.
    void SetUp() override {
        PluginTest::SetUp();
        PickMenu("Run");
    }
    // A bare name such as "flight" finds flight.frd, while a saved segment is loaded by its full
    // name, as in "whole.xtd".
    void Load(const std::string &name) { LoadFlightThroughDialog(*this, ControlWidget(" Open File"), name); }
    // The dialog adds the extension: saving as "whole" produces whole.xtd.
    void Save(const std::string &name) { SaveSegmentThroughDialog(*this, ControlWidget(" Save Segment"), name); }
    std::string GotoText() { return simhost::Descriptor(GotoField()); }
    // The field is found by position: its top edge must equal the button's and its left edge must
    // lie beyond the button's right edge. The first match wins, and nullptr comes back when no
    // text field shares the row.
    XPWidgetID GotoField() {
        // The Goto field sits right of the " Goto DP" button, on its row.
        int l, t, r, b;
        simhost::Geometry(ControlWidget(" Goto DP"), &l, &t, &r, &b);
        for (XPWidgetID w : simhost::FindWidgets(xpWidgetClass_TextField, nullptr, ControlWindow())) {
            int wl, wt, wr, wb;
            simhost::Geometry(w, &wl, &wt, &wr, &wb);
            if (wt == t && wl > r) return w;
        }
        return nullptr;
    }
    void PressLast() { simhost::Click(ControlWidget(" >|")); }
    bool PlaybackEnabled() { return simhost::Property(ControlWidget(" >"), xpProperty_Enabled) == 1; }
};

// Four records whose odd-offset fields, engine count and cylinder head
// temperatures differ from record to record.
std::vector<unsigned char> DistinctRecords() {
    // The fields at offsets 85, 93 and 97 are four bytes wide but not aligned, so a loader that
    // padded its record would shift them and the byte comparison would fail. Since the values also
    // depend on the record number, a segment cut at the wrong record cannot compare equal.
    RecordBuilder b(4);
    for (int r = 0; r < 4; ++r) {
        b.Double(r, 0, 40.0 + r).Float(r, 85, 0.1f * static_cast<float>(r + 1)).Int32(r, 93, 1000 + r);
        b.Float(r, 97, 0.25f * static_cast<float>(r)).UInt8(r, 109, static_cast<std::uint8_t>(r));
        b.Int16(r, 110, static_cast<std::int16_t>(r == 0 ? -1 : r));
        // Record 2 holds 200, 201, 202 and 203 here, so both the record and the engine can be read
        // off a value.
        for (int e = 0; e < 4; ++e) b.Float(r, 348 + 4 * e, 100.0f * static_cast<float>(r) + static_cast<float>(e));
        b.Float(r, 768, 0.5f + static_cast<float>(r));
    }
    return b.Bytes();
}

#if !defined(_WIN32)
// Bytes of address space the process holds now.
[[maybe_unused]] unsigned long long CurrentAddressSpace() {
    // The first number in statm is the total program size in pages. If the file cannot be opened,
    // pages keeps its 0 and the function returns 0.
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}
#endif

// A record is 772 bytes, so first 1 and count 2 copy bytes 772 up to, but not including, 2316. The
// caller must keep first + count within the number of records, as nothing is clamped here.
std::vector<unsigned char> Slice(const std::vector<unsigned char> &bytes, int first, int count) {
    return std::vector<unsigned char>(bytes.begin() + first * 772, bytes.begin() + (first + count) * 772);
}

TEST_F(DataFileTest, SavedSegmentHoldsTheLoadedRecordsByteForByte) {
    const std::vector<unsigned char> source = DistinctRecords();
    WriteFile("flight.frd", source);
    Load("flight");
    ASSERT_TRUE(PlaybackEnabled());
    // After a load the segment runs from mark 1 to the last record's index.
    Save("whole");
    // Marks count from 1 and the end mark is included. With four records the last index is 3, so
    // marks 1 to 3 cover records 0 to 2 and the fourth record is not in the file.
    EXPECT_EQ(ReadFile("whole.xtd"), Slice(source, 0, 3));

    // Marks 2 to 3: records 1 and 2.
    simhost::TypeInto(GotoField(), "2");
    simhost::Click(ControlWidget(" Goto DP"));
    // The start mark takes the current data point, so the Goto click has to come before it. The
    // end mark is still the 3 set by the load.
    simhost::Click(ControlWidget(" ["));
    Save("part");
    EXPECT_EQ(ReadFile("part.xtd"), Slice(source, 1, 2));

    // The saved file loads again and plays the same records.
    Load("whole.xtd");
    PressLast();
    // The segment holds three records, whose last zero-based index is 2.
    EXPECT_EQ(GotoText(), "2");
    EXPECT_EQ(MessageLine(0), "");
}

// One file length with the state expected after pressing Last.
struct SizeCase {
    int bytes;
    const char *lastShown;  // the Goto field after Last
    // Expected position of the progress bar; it is 100 at the last record, even when that is
    // record 0.
    int progress;
};

// Joins the loading helpers with a file size as the test parameter.
class FileSizeTest : public DataFileTest, public ::testing::WithParamInterface<SizeCase> {};

// Bytes after the last whole record are ignored: 3 * 772 + 100 = 2416 bytes give three records, so
// Last shows index 2.
TEST_P(FileSizeTest, CountsOnlyWholeRecords) {
    const SizeCase c = GetParam();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(c.bytes), 0x11);
    WriteFile("sized.frd", bytes);
    Load("sized");
    EXPECT_TRUE(PlaybackEnabled()) << "a file of any size loads";
    PressLast();
    EXPECT_EQ(GotoText(), c.lastShown);
    XPWidgetID progress = simhost::FindWidget(xpWidgetClass_Progress, nullptr, ControlWindow());
    EXPECT_EQ(simhost::Property(progress, xpProperty_ProgressPosition), c.progress);
    // Time moves on while the last record is current, so a tick that read into the leftover bytes
    // or past the end could show up as a host fault.
    simhost::AdvanceTime(3.0);
    EXPECT_TRUE(simhost::Faults().empty());
}

// 773 is one record plus a single byte, and 1544 is an exact multiple with nothing left over. The
// size goes into the test name, so sizes must stay distinct.
INSTANTIATE_TEST_SUITE_P(Sizes, FileSizeTest,
                         ::testing::Values(SizeCase{773, "0", 100}, SizeCase{3 * 772 + 100, "2", 100},
                                           SizeCase{2 * 772, "1", 100}),
                         [](const auto &info) { return "Bytes" + std::to_string(info.param.bytes); });

// Sizes 0 and 771 are the two ends of the range that holds no whole record. Both Play and Last are
// tried, because each could otherwise apply a record that was not read.
TEST_F(DataFileTest, FileWithNoWholeRecordNeverPlaysAnything) {
    for (int size : {0, 771}) {
        WriteFile("empty.frd", std::vector<unsigned char>(static_cast<std::size_t>(size), 0x22));
        // A known latitude makes any applied position visible, as a record of 0x22 bytes or zeros
        // would replace the 12.0.
        simhost::SetDatarefNumber("sim/flightmodel/position/latitude", 12.0);
        Load("empty");
        // Recording starts after the load, so the log covers only what the buttons and ticks do.
        simhost::RecordCalls(true);
        simhost::Click(ControlWidget(" >"));
        simhost::AdvanceTime(2.0);
        DismissMessage();
        PressLast();
        simhost::AdvanceTime(2.0);
        DismissMessage();
        EXPECT_TRUE(CallsTo("XPLMSetDatad").empty()) << "size " << size << ": nothing is applied";
        EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/latitude"), 12.0);
        EXPECT_EQ(GotoText(), "0");
        // The log is emptied so that the next size is judged on its own calls.
        simhost::RecordCalls(false);
        simhost::ClearRecordedCalls();
    }
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST_F(DataFileTest, FileOfMoreThanTheBufferLoadsItsFirstRecordsAndSaysSo) {
    // A sparse file of 250,001 records.
    const std::string path = PluginFolder() + "huge.frd";
    { std::ofstream(path, std::ios::binary).put('\0'); }
    // resize_file needs an existing file, hence the single byte written and closed just before.
    // Growing it leaves a hole, so the test has no need to write about 193 MB.
    fs::resize_file(path, 250001ull * 772);
    Load("huge");
    EXPECT_EQ(MessageLine(0), "Data File too long: only the first");
    EXPECT_TRUE(PlaybackEnabled());
    DismissMessage();
    PressLast();
    // The buffer takes 250,000 records, so the last index is 249,999 and record 250,000 of the
    // file is left out.
    EXPECT_EQ(GotoText(), "249999");
}

// Values that cannot be converted directly still have a defined result. A flap value that is NaN
// takes the full detent 1.0, a NaN marker becomes 0, and numbers outside the int range stop at its
// nearest end.
TEST_F(DataFileTest, UnreadableValuesAreAppliedWithoutHarm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RecordBuilder b(2);
    b.Double(0, 0, std::numeric_limits<double>::infinity()).Double(0, 16, std::nan(""));
    b.Float(0, 52, nan).Float(0, 56, -inf).Float(0, 72, nan).Float(0, 76, inf).Float(0, 80, -inf);
    // Offset 28 of an engine block is the throttle, here for the first two engines.
    b.Float(0, 112 + 28, nan).Float(0, 152 + 28, -inf);
    b.Float(0, 760, nan).Float(0, 764, 3e10f).Float(0, 768, -3e10f);
    WriteFile("bad.frd", b.Bytes());
    Load("bad");
    simhost::Click(ControlWidget(" |<"));
    simhost::AdvanceTime(2.0);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/controls/flaprqst"), 1.0);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/cockpit/switches/gear_handle_status"), 2147483647);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/cockpit/misc/over_outer_marker"), 0);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/cockpit/misc/over_middle_marker"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
    // direct literal.
    EXPECT_EQ(simhost::GetDatarefNumber("sim/cockpit/misc/over_inner_marker"), -2147483647 - 1);
    EXPECT_TRUE(simhost::Faults().empty());
}

// Every float or double the plug-in wrote into the simulator is a finite number.
void ExpectOnlyFiniteWrites() {
    // Call this after RecordCalls(true) and the step under test. Inputs to XPLMWorldToLocal are
    // checked as well, but are not counted as writes, so a log holding only conversions still
    // fails the last check.
    int writes = 0;
    for (const simhost::HostCall &call : simhost::RecordedCalls()) {
        const bool numberWrite = call.Function == "XPLMSetDataf" || call.Function == "XPLMSetDatad" ||
                                 call.Function == "XPLMSetDatavf";
        if (!numberWrite && call.Function != "XPLMWorldToLocal") continue;
        writes += numberWrite ? 1 : 0;
        for (double value : call.Values)
            EXPECT_TRUE(std::isfinite(value)) << call.Function << " " << call.Dataref << " got " << value;
    }
    EXPECT_GT(writes, 0) << "the records were applied";
}

// With all bits set, a float or double is a NaN, so no floating-point field of these records is
// usable. Integer fields have no such pattern and simply read as -1 or 255.
TEST_F(DataFileTest, ARecordOfAllOnesBitsWritesNoNaNOrInfinity) {
    WriteFile("ff.frd", std::vector<unsigned char>(3 * 772, 0xFF));
    const char latitude[] = "sim/flightmodel/position/latitude";
    const char n1[] = "sim/flightmodel/engine/ENGN_N1_";
    simhost::SetDatarefNumber(latitude, 47.25);
    // Eight different seeds show what happens to each element: the four engine values are held
    // back and keep 10 to 40, while elements 4 to 7 are zeroed as in any other step.
    simhost::SetDatarefFloats(n1, {10, 20, 30, 40, 50, 60, 70, 80});
    Load("ff");
    simhost::RecordCalls(true);
    simhost::Click(ControlWidget(" |<"));
    simhost::Click(ControlWidget(" >"));
    simhost::AdvanceTime(2.0);
    ExpectOnlyFiniteWrites();
    EXPECT_TRUE(CallsTo("XPLMWorldToLocal").empty()) << "no position to convert";
    EXPECT_EQ(simhost::GetDatarefNumber(latitude), 47.25) << "kept";
    EXPECT_EQ(simhost::GetDatarefFloats(n1), (std::vector<float>{10, 20, 30, 40, 0, 0, 0, 0}));
    // The data windows still show what the record holds.
    simhost::Click(ControlWidget(" Flight Data"));
    // The sign bit is set too, which is why the text reads "-nan".
    EXPECT_FALSE(simhost::FindWidgets(xpWidgetClass_TextField, "-nan", simhost::FindWindow("Flight Data")).empty());
}

// Good and bad values are mixed within one record to show that each is judged alone, even inside
// an array.
TEST_F(DataFileTest, OnlyTheValuesThatAreNotNumbersAreHeldBack) {
    const char longitude[] = "sim/flightmodel/position/longitude";
    const char localX[] = "sim/flightmodel/position/local_x";
    const char n1[] = "sim/flightmodel/engine/ENGN_N1_";
    const char elevator[] = "sim/joystick/FC_ptch";
    simhost::SetDatarefNumber(longitude, -122.5);
    simhost::SetDatarefNumber(localX, 1234.0);
    simhost::SetDatarefFloats(n1, {10, 20, 30, 40, 50, 60, 70, 80});
    simhost::SetDatarefNumber(elevator, 0.75);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RecordBuilder b(2);
    for (int r = 0; r < 2; ++r) {
        b.Double(r, 0, 12.5).Double(r, 8, std::nan("")).Double(r, 16, 1000.0);
        // These are the N1 values of engines 1 to 3. Engine 4 is not set and is expected as 0, so
        // the array ends as 55, the kept 20 and 30, then zeros.
        b.Float(r, 112, 55.0f).Float(r, 152, nan).Float(r, 192, std::numeric_limits<float>::infinity());
        b.Float(r, 56, nan).Float(r, 40, 3.5f);
    }
    WriteFile("mixed.frd", b.Bytes());
    Load("mixed");
    simhost::RecordCalls(true);
    simhost::Click(ControlWidget(" |<"));
    ExpectOnlyFiniteWrites();
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/latitude"), 12.5);
    // 1000 ft * 0.3048 = 304.8 m: the elevation is still written although the longitude is not.
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/elevation"), 304.8);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/theta"), 3.5);
    EXPECT_EQ(simhost::GetDatarefNumber(longitude), -122.5);
    EXPECT_EQ(simhost::GetDatarefNumber(localX), 1234.0) << "no local position without a longitude";
    EXPECT_EQ(simhost::GetDatarefFloats(n1), (std::vector<float>{55, 20, 30, 0, 0, 0, 0, 0}));
    EXPECT_EQ(simhost::GetDatarefNumber(elevator), 0.75f);
}

TEST_F(DataFileTest, FailedLoadClosesThePreviousFileAndDisablesPlayback) {
    WriteFile("flight.frd", DistinctRecords());
    Load("flight");
    // Playback has to be enabled first, or the later check for a disabled button would prove
    // nothing.
    ASSERT_TRUE(PlaybackEnabled());
    Load("missing");
    EXPECT_EQ(MessageLine(0), "Unable to create Data File.");
    EXPECT_EQ(MessageLine(1), "Check that Tarnwick directory exists");
    EXPECT_FALSE(PlaybackEnabled());
}

TEST_F(DataFileTest, FailedLoadDuringPlaybackStopsItAndKeepsItsMessage) {
    // 500 blank records are enough for playback to be still under way when the second load fails.
    WriteFile("long.frd", RecordBuilder(500).Bytes());
    Load("long");
    simhost::Click(ControlWidget(" >"));
    simhost::AdvanceTime(2.0);
    // If playback had not moved, the comparison of positions below would hold without anything
    // having been stopped.
    ASSERT_NE(GotoText(), "0") << "playing";
    Load("missing");
    const std::string stoppedAt = GotoText();
    simhost::AdvanceTime(2.0);
    // The reason stays on screen: no tick replaces it with the no-file message.
    EXPECT_EQ(MessageLine(1), "Check that Tarnwick directory exists");
    EXPECT_EQ(GotoText(), stoppedAt);
    DismissMessage();
    EXPECT_EQ(MessageWindow(), nullptr);
}

// On some platforms a directory can be opened for reading like a file, so a successful open alone
// does not show that there is data to load.
TEST_F(DataFileTest, FolderNamedLikeADataFileIsNotLoaded) {
    fs::create_directory(PluginFolder() + "folder.frd");
    Load("folder");
    EXPECT_EQ(MessageLine(0), "Unable to create Data File.");
    EXPECT_FALSE(PlaybackEnabled());
}

TEST_F(DataFileTest, FailedWriteLeavesTheExistingFileAndNoPartialFile) {
    WriteFile("flight.frd", DistinctRecords());
    WriteFile("seg.xtd", {1, 2, 3});
    Load("flight");
#if defined(_WIN32)
    GTEST_SKIP() << "needs a file size limit (setrlimit RLIMIT_FSIZE), which Windows lacks";
#else
    Save("seg");
    ASSERT_EQ(MessageLine(0), "That file already exists.");
    // Files may not grow beyond 1000 bytes: the 2316-byte segment cannot be written.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    // Only the soft limit is lowered, since an ordinary process may raise it again up to the hard
    // limit.
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    ConfirmReplaceInSaveDialog();
    // The limit is restored before any check, because it covers the whole process, including test
    // output and later tests.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(MessageLine(0), "Unable to write the Segment File.");
    EXPECT_EQ(ReadFile("seg.xtd"), (std::vector<unsigned char>{1, 2, 3}));
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(PluginFolder())) names.push_back(entry.path().filename());
    // Directory order is unspecified, so the names are sorted. An exact list also catches a
    // temporary file left behind under any name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"flight.frd", "seg.xtd"}));
#endif
}

TEST_F(DataFileTest, SaveThatCannotCreateItsFileSaysSo) {
    WriteFile("flight.frd", DistinctRecords());
    Load("flight");
    // The name leads into a folder that does not exist, so creating the file fails although data
    // is loaded.
    Save("no-such-folder/seg");
    EXPECT_EQ(MessageLine(0), "No Data File Loaded");
    EXPECT_EQ(MessageLine(1), "Please Load a Data File");
    EXPECT_FALSE(fs::exists(PluginFolder() + "no-such-folder"));
}

// The record buffer cannot be had: the plug-in still starts, and a load says why.
class NoMemoryTest : public PluginTest {
protected:
    // The test starts the plug-in itself, after lowering the memory limit. This is also why the
    // class does not derive from DataFileTest, whose SetUp picks a menu item at once.
    bool LoadOnSetUp() const override { return false; }
};

TEST_F(NoMemoryTest, LoadSaysThereIsNotEnoughMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#elif defined(_WIN32)
    GTEST_SKIP() << "needs an address-space limit (setrlimit RLIMIT_AS), which Windows lacks";
#else
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlimit saved = limit;
    // Room for the plug-in, not for its 193 MB buffer.
    limit.rlim_cur = 150ull * 1024 * 1024 + CurrentAddressSpace();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    LoadPlugin();
    // The limit is lifted before the file is loaded, so the message below comes from the buffer
    // that was refused at start-up, not from a shortage during the load.
    setrlimit(RLIMIT_AS, &saved);

    WriteFile("flight.frd", DistinctRecords());
    PickMenu("Run");
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "flight");
    EXPECT_EQ(MessageLine(0), "Not enough memory for Data Files.");
    EXPECT_EQ(simhost::Property(ControlWidget(" >"), xpProperty_Enabled), 0);
    simhost::AdvanceTime(2.0);
    EXPECT_TRUE(simhost::Faults().empty());
#endif
}

}  // namespace
}  // namespace tarnwick::test
