// The X-Plane profiles: the published tables exactly, writes the simulator
// drops, deprecated look-ups in the log, frames at a rate, the SDK 2.1 flight
// loops, the simulator's model after each frame, features and the
// plane-loaded message. The test acts as the plug-in, except where a loaded
// test plug-in shows what a plug-in meets.
#include <XPLMDataAccess.h>
#include <XPLMGraphics.h>
#include <XPLMPlugin.h>
#include <XPLMProcessing.h>
#include <XPLMUtilities.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

using simhost::DatarefType;
using simhost::Profile;

const char *const kOverrides = "sim/operation/override/";

// Tests pass just the last part of an override's name, so Override("override_ias") gives
// "sim/operation/override/override_ias".
std::string Override(const char *name) { return std::string(kOverrides) + name; }

// Looks the name up as a plug-in would, so each call counts as a look-up: under the XPlane12
// profile a deprecated name adds a line to the log every time it goes through here.
XPLMDataRef Find(const std::string &name) { return XPLMFindDataRef(name.c_str()); }

// Matches the whole text of a fault, not a part of it. The list is kept in a local so that both
// iterators passed to std::find belong to the same vector.
bool HasFault(const std::string &text) {
    const std::vector<std::string> faults = simhost::Faults();
    return std::find(faults.begin(), faults.end(), text) != faults.end();
}

// Turns a number of frames into seconds at the current rate: at 10 frames a second, Frames(1)
// advances the clock by 0.1 s. Use it only after a reset to a profile that has frames, because the
// legacy host reports a rate of 0 and the division would give infinity.
void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(simhost::FramesPerSecond())); }

struct TableLine {
    std::string name, type;
    bool writable;
};

// Reads the tab-separated table, taking the first three columns of each line and ignoring any
// further ones. A file that cannot be opened gives an empty vector, not an error, so the caller
// has to check the size.
std::vector<TableLine> ReadTable(const std::string &file) {
    std::ifstream in(std::string(SIMHOST_DATA_DIR) + "/" + file);
    std::vector<TableLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines, comment lines and the heading row are not datarefs. Searching backwards
        // from position 0 makes rfind a test for a prefix, so "name" followed by a tab counts only
        // at the start of the line.
        if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0) continue;
        std::istringstream fields(line);
        TableLine parsed;
        std::string writable;
        std::getline(fields, parsed.name, '\t');
        std::getline(fields, parsed.type, '\t');
        std::getline(fields, writable, '\t');
        parsed.writable = writable == "y";
        lines.push_back(parsed);
    }
    return lines;
}

// Multiplies the lengths of all dimensions: "float" gives 1, "float[56]" gives 56 and
// "float[4][3]" would give 12. For each '[' std::atoi reads the digits that follow and stops at
// the ']'.
int ElementsOf(const std::string &type) {
    int elements = 1;
    for (std::size_t at = type.find('['); at != std::string::npos; at = type.find('[', at + 1))
        elements *= std::atoi(type.c_str() + at + 1);
    return elements;
}

// One profile with the file that describes it and the number of datarefs expected there. The
// number is fixed here, apart from the file, so that a truncated or unread table fails the test
// instead of shortening its loop. It has to change whenever the table does.
struct ProfileTable {
    Profile profile;
    const char *file;
    std::size_t datarefs;
};

class PublishedTable : public ::testing::TestWithParam<ProfileTable> {};

// Every name of the table with its type and length, read back from the file itself.
TEST_P(PublishedTable, EveryNameWithItsTypeAndLength) {
    simhost::ResetHost(GetParam().profile);
    const std::vector<TableLine> table = ReadTable(GetParam().file);
    // Stops here on a wrong count, since the checks below would only cover the lines that were
    // read.
    ASSERT_EQ(table.size(), GetParam().datarefs);
    // Together with the look-up of each name below, equal counts show that the host has no dataref
    // beyond the table.
    EXPECT_EQ(simhost::DatarefCount(), table.size()) << "no other datarefs";
    for (const TableLine &line : table) {
        ASSERT_TRUE(simhost::HasDataref(line.name)) << line.name;
        // The type without its dimensions: "float[56]" becomes "float". For a scalar find gives
        // npos, and substr then keeps the whole text.
        const std::string base = line.type.substr(0, line.type.find('['));
        if (base == "byte") continue;  // no typed call reaches a byte array
        const bool array = line.type.find('[') != std::string::npos;
        // For "float[56]" the base is "float" and array is true, giving FloatArray; a plain "int"
        // falls through to the last branch and gives Int. A base that is neither double nor float
        // is taken as an integer.
        const DatarefType type = base == "double"  ? DatarefType::Double
                                 : base == "float" ? (array ? DatarefType::FloatArray : DatarefType::Float)
                                                   : (array ? DatarefType::IntArray : DatarefType::Int);
        EXPECT_TRUE(simhost::DatarefHasType(line.name, type)) << line.name << " " << line.type;
        // Scalars are checked too: ElementsOf gives 1 for them, so the host must report a size of
        // 1.
        EXPECT_EQ(simhost::DatarefArraySize(line.name), ElementsOf(line.type)) << line.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, PublishedTable,
                         ::testing::Values(ProfileTable{Profile::XPlane12, "datarefs-12.tsv", 5637},
                                           ProfileTable{Profile::XPlane11, "datarefs-11.tsv", 4032}),
                         [](const ::testing::TestParamInfo<ProfileTable> &info) {
                             // The profile's name becomes the end of the test's name, so it must
                             // be unique among the cases and use only characters GoogleTest
                             // accepts there: letters, digits and underscores.
                             return std::string(simhost::ProfileName(info.param.profile));
                         });

// A name and whether the given profile should know it. The same name can have different answers,
// as EGT_deg_cel does in 12 and 11.
struct NameCase {
    Profile profile;
    const char *name;
    bool found;
};

class LookUp : public ::testing::TestWithParam<NameCase> {};

TEST_P(LookUp, FindsOnlyPublishedNames) {
    simhost::ResetHost(GetParam().profile);
    // XPLMFindDataRef returns null for a name it does not know, so found stands for a non-null
    // result.
    EXPECT_EQ(XPLMFindDataRef(GetParam().name) != nullptr, GetParam().found) << GetParam().name;
}

// The cases come in contrasts: a name in 12 but not in 11, and m_fixed, which the legacy host
// knows under sim/aircraft/weight but not under sim/flightmodel/weight.
INSTANTIATE_TEST_SUITE_P(Names, LookUp,
                         ::testing::Values(NameCase{Profile::XPlane12, "sim/aircraft/weight/m_fixed", false},
                                           NameCase{Profile::XPlane12, "sim/graphics/colors/menu_bkgnd_rgb", false},
                                           NameCase{Profile::XPlane12, "sim/flightmodel/weight/m_fuel1", true},
                                           NameCase{Profile::XPlane12, "sim/flightmodel2/engines/EGT_deg_cel", true},
                                           NameCase{Profile::XPlane11, "sim/flightmodel2/engines/EGT_deg_cel", false},
                                           NameCase{Profile::XPlane11, "sim/operation/override/override_ias", false},
                                           NameCase{Profile::Legacy, "sim/aircraft/weight/m_fixed", true},
                                           NameCase{Profile::Legacy, "sim/flightmodel/weight/m_fixed", false}));

TEST(PublishedTypes, AnotherTypeGetsZeroAndAnArrayIsCutToItsLength) {
    simhost::ResetHost(Profile::XPlane12);
    XPLMDataRef localX = Find("sim/flightmodel/position/local_x");  // double only
    XPLMSetDatad(localX, 1234.5);
    // A getter of another type gives 0 and not a converted value: the 1234.5 just written is
    // visible through XPLMGetDatad only.
    EXPECT_EQ(XPLMGetDataf(localX), 0.0f);
    EXPECT_EQ(XPLMGetDatad(localX), 1234.5);
    XPLMDataRef force = Find("sim/flightmodel/parts/nrml_force");  // float[56]
    float many[73] = {};
    // With a null buffer XPLMGetDatavf copies nothing and returns the array's length. The next
    // call offers room for 73 values and still gets 56.
    EXPECT_EQ(XPLMGetDatavf(force, nullptr, 0, 0), 56);
    EXPECT_EQ(XPLMGetDatavf(force, many, 0, 73), 56);
    EXPECT_EQ(XPLMGetDataf(force), 0.0f);

    XPLMDataRef planes = Find(Override("override_planepath"));  // int[20]
    int ones[25];
    std::fill(ones, ones + 25, 1);
    // Writes ten elements from index 15 into an array of 20, so only indices 15 to 19 are stored
    // and five of the ten ones are dropped. That is why the count below is 5 and the length stays
    // 20.
    XPLMSetDatavi(planes, ones, 15, 10);
    const std::vector<int> held = simhost::GetDatarefInts(Override("override_planepath"));
    EXPECT_EQ(held.size(), 20u);
    EXPECT_EQ(std::count(held.begin(), held.end(), 1), 5);
    // Reading through the wrong type and writing past the end are cut short quietly; neither is
    // recorded as a fault.
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST(DroppedWrites, ReadOnlyAndWrongTypeWritesAreDroppedAndRecordedOnce) {
    simhost::ResetHost(Profile::XPlane12);
    XPLMDataRef latitude = Find("sim/flightmodel/position/latitude");
    XPLMDataRef localX = Find("sim/flightmodel/position/local_x");
    // Two writes to the same read-only dataref with different values: they must end up as one
    // fault, with a count of 2 in the list of dropped writes.
    XPLMSetDatad(latitude, 47.5);
    XPLMSetDatad(latitude, 47.6);
    // local_x is writable, but as a double only, so this float write is dropped for its type and
    // not for being read-only.
    XPLMSetDataf(localX, 10.0f);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/latitude"), 0.0);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/local_x"), 0.0);
    EXPECT_TRUE(HasFault("write to read-only dataref sim/flightmodel/position/latitude"));
    EXPECT_TRUE(HasFault("write of the wrong type to dataref sim/flightmodel/position/local_x"));
    // Three dropped writes make two faults, since a repeat only raises the count of its entry. The
    // entries stay in the order in which each dataref was first refused.
    EXPECT_EQ(simhost::FaultCount(), 2u);
    const std::vector<simhost::DroppedWrite> dropped = simhost::DroppedWrites();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].Dataref, "sim/flightmodel/position/latitude");
    EXPECT_EQ(dropped[0].Reason, simhost::kReadOnly);
    EXPECT_EQ(dropped[0].Count, 2u);
    EXPECT_EQ(dropped[1].Reason, simhost::kWrongType);
}

TEST(DroppedWrites, TheLegacyHostTakesEveryWrite) {
    // Without arguments the reset gives the legacy host, which has no published write permissions
    // to enforce and no frames: the same latitude write that XPlane12 drops is stored here, and
    // the rate is 0.
    simhost::ResetHost();
    XPLMSetDatad(Find("sim/flightmodel/position/latitude"), 47.5);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/latitude"), 47.5);
    EXPECT_TRUE(simhost::DroppedWrites().empty());
    EXPECT_EQ(simhost::FramesPerSecond(), 0);
}

TEST(DeprecatedLookUps, EachLookUpWritesALineToTheLogInTwelve) {
    simhost::ResetHost(Profile::XPlane12);
    // Four look-ups, of which three are recorded: the repeated name counts twice, and the last
    // name, the current replacement, not at all. Their order is kept.
    Find("sim/cockpit/switches/EFIFS_shows_weather");
    Find("sim/cockpit/switches/anti_ice_on");
    Find("sim/cockpit/switches/EFIFS_shows_weather");
    Find("sim/cockpit/switches/EFIS_shows_weather");
    EXPECT_EQ(simhost::DeprecatedLookups(),
              (std::vector<std::string>{"sim/cockpit/switches/EFIFS_shows_weather", "sim/cockpit/switches/anti_ice_on",
                                        "sim/cockpit/switches/EFIFS_shows_weather"}));
    const std::string log = simhost::DebugLog();
    // The log has two forms of line: a replaced dataref is reported with the name to use instead,
    // a merely deprecated one with its own name only.
    EXPECT_NE(log.find("replaced dataref sim/cockpit/switches/EFIFS_shows_weather; use "
                       "sim/cockpit/switches/EFIS_shows_weather instead\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("deprecated dataref sim/cockpit/switches/anti_ice_on\n"), std::string::npos) << log;

    // The second reset also empties the list and the log, so what is checked below comes from the
    // XPlane11 look-up alone, which must be silent.
    simhost::ResetHost(Profile::XPlane11);
    Find("sim/cockpit/switches/EFIFS_shows_weather");
    EXPECT_TRUE(simhost::DeprecatedLookups().empty());
    EXPECT_EQ(simhost::DebugLog(), "");
}

// Frames: a callback runs at the first frame at or after its deadline.
struct Call {
    // The simulated time of the call, followed by the elapsed time and the frame counter that the
    // host passed to the callback.
    double at;
    float sinceLastCall;
    int counter;
};
// Flight loop callbacks are plain functions, so they share these globals with the tests. They
// outlive a host reset; a test that uses one has to clear or set it before the first frame runs.
std::vector<Call> Calls;
// What Recording returns, and so when it runs next: a positive number is seconds, a negative one
// is frames, and 0 stops the calls until the loop is scheduled again.
float Interval = 0;
std::vector<std::string> Order;

// Notes the call and asks for the next one after Interval. The simulated time is read inside the
// callback, so it is the time of the frame and not the time to which the test advanced.
float Recording(float sinceLastCall, float, int counter, void *) {
    Calls.push_back({simhost::Now(), sinceLastCall, counter});
    return Interval;
}

// A rate, an interval and the numbers of the frames at which the calls must come. The list must
// not be empty, because its last entry sets how long the test runs.
struct FrameCase {
    int fps;
    float interval;
    std::vector<int> frames;  // the frames of the first calls
};

class FrameTiming : public ::testing::TestWithParam<FrameCase> {};

// At 60 frames a second with an interval of 0.04 s, frame 2 at 0.0333 s is too early, so the first
// call comes at frame 3, at 0.05 s. The next deadline counts from that call: 0.09 s, which frame 5
// at 0.0833 s misses and frame 6 at 0.1 s meets.
TEST_P(FrameTiming, CallsAtTheFirstFrameAtOrAfterTheDeadline) {
    const FrameCase &c = GetParam();
    simhost::ResetHost(Profile::XPlane12, c.fps);
    Calls.clear();
    Interval = c.interval;
    XPLMRegisterFlightLoopCallback(Recording, c.interval, nullptr);
    // The extra nanosecond keeps a rounding error from leaving the last expected frame just beyond
    // the end. It is far shorter than a frame, so no further one is drawn.
    simhost::AdvanceTime(static_cast<double>(c.frames.back()) / c.fps + 1e-9);
    ASSERT_EQ(Calls.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        EXPECT_NEAR(Calls[i].at, static_cast<double>(c.frames[i]) / c.fps, 1e-9) << "call " << i;
        EXPECT_EQ(Calls[i].counter, c.frames[i]);
        // The loop is registered at time 0, so the first call's elapsed time is measured from
        // there; later ones are measured from the call before.
        const int previous = i == 0 ? 0 : c.frames[i - 1];
        EXPECT_NEAR(Calls[i].sinceLastCall, static_cast<double>(c.frames[i] - previous) / c.fps, 1e-6) << "call " << i;
    }
    EXPECT_EQ(simhost::FrameCount(), static_cast<std::uint64_t>(c.frames.back()));
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameTiming,
                         ::testing::Values(FrameCase{60, 0.04f, {3, 6, 9, 12}},  // 20 calls a second
                                           FrameCase{30, 0.04f, {2, 4, 6}},      // 15 a second
                                           FrameCase{144, 0.04f, {6, 12, 18}},   // 0.0417 s apart
                                           FrameCase{60, -1.0f, {1, 2, 3, 4}},   // every frame
                                           FrameCase{60, -3.0f, {3, 6, 9}},      // every third frame
                                           FrameCase{24, 0.04f, {1, 2, 3}}),     // frames slower than asked
                         [](const ::testing::TestParamInfo<FrameCase> &info) {
                             // Several cases share 60 frames a second, so the index is needed to
                             // keep the test names different.
                             return std::to_string(info.param.fps) + "fps_case" + std::to_string(info.index);
                         });

// Like After below, returns -1 to be called again at the next frame, and adds its word to Order so
// that a test can see which phase ran first.
float Before(float, float, int, void *) {
    Order.push_back("before");
    return -1.0f;
}

float After(float, float, int, void *) {
    Order.push_back("after");
    return -1.0f;
}

// The structure starts with its own size, as the SDK requires. The loop that comes back is idle:
// it makes no call until XPLMScheduleFlightLoop gives it an interval.
XPLMFlightLoopID Create(XPLMFlightLoopPhaseType phase, XPLMFlightLoop_f callback) {
    XPLMCreateFlightLoop_t params{static_cast<int>(sizeof(XPLMCreateFlightLoop_t)), phase, callback, nullptr};
    return XPLMCreateFlightLoop(&params);
}

TEST(CreatedFlightLoops, RunOnceScheduledBeforeFlightModelLoopsFirstAndStopWhenDestroyed) {
    simhost::ResetHost(Profile::XPlane12);
    Order.clear();
    // The after-flight-model loop is both created and scheduled first, so seeing "before" first in
    // Order shows that the phase decides and not the order of creation.
    XPLMFlightLoopID after = Create(xplm_FlightLoop_Phase_AfterFlightModel, After);
    XPLMFlightLoopID before = Create(xplm_FlightLoop_Phase_BeforeFlightModel, Before);
    Frames(2);
    EXPECT_TRUE(Order.empty()) << "not scheduled yet";
    XPLMScheduleFlightLoop(after, -1.0f, 1);
    XPLMScheduleFlightLoop(before, -1.0f, 1);
    Frames(2);
    EXPECT_EQ(Order, (std::vector<std::string>{"before", "after", "before", "after"}));
    XPLMDestroyFlightLoop(after);
    Order.clear();
    // One more frame shows that destroying one loop leaves the other on its schedule.
    Frames(1);
    EXPECT_EQ(Order, (std::vector<std::string>{"before"}));
    EXPECT_EQ(simhost::FlightLoopCount(), 1);
    // Destroying the same loop again must record a fault and leave the remaining loop alone.
    XPLMDestroyFlightLoop(after);
    EXPECT_EQ(simhost::FaultCount(), 1u) << "a destroyed loop's id is unknown";
}

// Frames are 0.1 s apart here. The first loop's deadline is 0.1 + 0.4 = 0.5 s, exactly at frame 5;
// the second loop's is 0.45 + 0.4 = 0.85 s, between frames, so it runs at frame 9, at 0.9 s.
TEST(CreatedFlightLoops, ScheduledRelativeToTheLastCallOrToNow) {
    simhost::ResetHost(Profile::XPlane12, 10);
    Calls.clear();
    Interval = 0;
    XPLMFlightLoopID loop = Create(xplm_FlightLoop_Phase_BeforeFlightModel, Recording);
    XPLMScheduleFlightLoop(loop, 0.1f, 1);
    Frames(1);
    ASSERT_EQ(Calls.size(), 1u);            // at 0.1 s; it asked for no more
    simhost::AdvanceTime(0.35);             // now 0.45 s
    XPLMScheduleFlightLoop(loop, 0.4f, 0);  // 0.5 s after its last call
    XPLMScheduleFlightLoop(Create(xplm_FlightLoop_Phase_BeforeFlightModel, Recording), 0.4f, 1);  // 0.85 s
    // Takes the clock to 0.95 s, past both deadlines. Interval is still 0, so each loop runs once
    // and the total is three calls.
    simhost::AdvanceTime(0.5);
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_NEAR(Calls[1].at, 0.5, 1e-9);
    EXPECT_NEAR(Calls[2].at, 0.9, 1e-9);
}

// The model step after each frame's loops.
class Model : public ::testing::Test {
protected:
    // Each test starts from a fresh host, so overrides and values set by one do not reach the
    // next.
    void SetUp() override { simhost::ResetHost(Profile::XPlane12); }
    // For the overrides that are single integers. override_planepath is an array, so the tests
    // write its elements with XPLMSetDatavi instead.
    void SetOverride(const char *name, int on) { XPLMSetDatai(Find(Override(name)), on); }
    float FuelFlow() { return simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_FF_")[0]; }
    // Writes element 0 through the plug-in's interface, where the rules for overrides apply. The
    // tests use SetDatarefFloats of the driver when they mean the simulator's own value.
    void WriteFuelFlow(float value) { XPLMSetDatavf(Find("sim/flightmodel/engine/ENGN_FF_"), &value, 0, 1); }
};

// The host keeps two values apart: 0.02, set by the driver as the simulator's own, and 0.5,
// written by the plug-in. With the override off, the end of a frame brings 0.02 back; with it on,
// 0.5 stays for all three frames; and switching it off restores 0.02, which was not lost
// meanwhile.
TEST_F(Model, AWriteHoldsOnlyWhileItsOverrideIsOnThenTheSimulatorsValueReturns) {
    simhost::SetDatarefFloats("sim/flightmodel/engine/ENGN_FF_", {0.02f});  // the simulator's own
    WriteFuelFlow(0.5f);
    EXPECT_EQ(FuelFlow(), 0.5f) << "until the frame ends";
    Frames(1);
    EXPECT_EQ(FuelFlow(), 0.02f);
    SetOverride("override_fuel_flow", 1);
    WriteFuelFlow(0.5f);
    Frames(3);
    EXPECT_EQ(FuelFlow(), 0.5f);
    SetOverride("override_fuel_flow", 0);
    Frames(1);
    EXPECT_EQ(FuelFlow(), 0.02f);
}

// The counterpart of the test above: no override covers these two datarefs, so the model must not
// touch them and a single write lasts.
TEST_F(Model, ValuesNoOverrideCoversHold) {
    XPLMSetDataf(Find("sim/flightmodel/controls/flaprqst"), 0.5f);
    float n1 = 88.0f;
    XPLMSetDatavf(Find("sim/flightmodel/engine/ENGN_N1_"), &n1, 0, 1);
    Frames(2);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/controls/flaprqst"), 0.5);
    EXPECT_EQ(simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_N1_")[0], 88.0f);
}

// X-Plane 11 has no airspeed override: the simulator computes the airspeed
// from the aircraft's motion, except while the flight path is overridden,
// when it computes none and a plug-in's write holds.
TEST(ModelInEleven, IndicatedAirspeedIsTheSimulatorsUnlessTheFlightPathIsOverridden) {
    simhost::ResetHost(Profile::XPlane11);
    const char *const airspeed = "sim/flightmodel/position/indicated_airspeed";
    // The aircraft has no velocity yet, so the model replaces this 120 with 0 at the end of the
    // frame.
    XPLMSetDataf(Find(airspeed), 120.0f);
    Frames(1);
    EXPECT_EQ(simhost::GetDatarefNumber(airspeed), 0.0) << "standing still";
    XPLMSetDataf(Find("sim/flightmodel/position/local_vx"), 51.4444f);  // 100 knots, at sea level
    Frames(1);
    EXPECT_NEAR(simhost::GetDatarefNumber(airspeed), 100.0, 1e-3);
    int on = 1;
    // Element 0 is the user's aircraft. With it set the model stops computing the airspeed, so the
    // 120 written next lasts although the velocity still amounts to 100 knots.
    XPLMSetDatavi(Find(Override("override_planepath")), &on, 0, 1);
    XPLMSetDataf(Find(airspeed), 120.0f);
    Frames(3);
    EXPECT_EQ(simhost::GetDatarefNumber(airspeed), 120.0);
}

TEST_F(Model, TheOverriddenFlightPathHoldsAndPositionAndAirDataAreDerivedFromIt) {
    // The reference point is set before XPLMWorldToLocal is called, so that the conversion there
    // and the model's conversion back to latitude and longitude use the same origin.
    simhost::SetDatarefNumber("sim/flightmodel/position/lat_ref", 47.0);
    simhost::SetDatarefNumber("sim/flightmodel/position/lon_ref", 8.0);
    simhost::SetTerrainElevation(400.0);
    int on = 1;
    XPLMSetDatavi(Find(Override("override_planepath")), &on, 0, 1);
    double x = 0, y = 0, z = 0;
    XPLMWorldToLocal(47.01, 8.02, 1500.0, &x, &y, &z);
    XPLMSetDatad(Find("sim/flightmodel/position/local_x"), x);
    XPLMSetDatad(Find("sim/flightmodel/position/local_y"), y);
    XPLMSetDatad(Find("sim/flightmodel/position/local_z"), z);
    XPLMSetDataf(Find("sim/flightmodel/position/theta"), 3.0f);
    // In local coordinates x points east, y up and z south, so flying north is a negative z
    // velocity. The eastward 30 and northward 40 make a ground speed of 50 m/s.
    XPLMSetDataf(Find("sim/flightmodel/position/local_vx"), 30.0f);   // east
    XPLMSetDataf(Find("sim/flightmodel/position/local_vy"), 5.08f);   // 1000 ft/min up
    XPLMSetDataf(Find("sim/flightmodel/position/local_vz"), -40.0f);  // north
    Frames(1);
    const auto value = [](const char *name) { return simhost::GetDatarefNumber(name); };
    EXPECT_NEAR(value("sim/flightmodel/position/latitude"), 47.01, 1e-12);
    EXPECT_NEAR(value("sim/flightmodel/position/longitude"), 8.02, 1e-12);
    EXPECT_NEAR(value("sim/flightmodel/position/elevation"), 1500.0, 1e-9);
    // 1500 m above sea level less the terrain's 400 m.
    EXPECT_NEAR(value("sim/flightmodel/position/y_agl"), 1100.0, 1e-3);
    EXPECT_EQ(value("sim/flightmodel/position/local_x"), x) << "held: the override is on";
    EXPECT_NEAR(value("sim/flightmodel/position/vh_ind"), 5.08, 1e-5);
    EXPECT_EQ(value("sim/flightmodel/position/vh_ind_fpm"), 0.0) << "the indicator stands still under the override";
    EXPECT_NEAR(value("sim/flightmodel/position/groundspeed"), 50.0, 1e-4);
    EXPECT_NEAR(value("sim/flightmodel/position/hpath"), 36.8699, 1e-3);  // atan2(30, 40)
    // The climb angle: atan2(5.08, 50) is 5.8015 degrees. The angle of attack below is the pitch
    // of 3 degrees less this, about -2.8.
    EXPECT_NEAR(value("sim/flightmodel/position/vpath"), 5.8015, 1e-3);
    EXPECT_NEAR(value("sim/flightmodel/position/alpha"), 3.0 - 5.8015, 1e-3);
    // The Mach number uses the whole speed with the climb in it, about 50.26 m/s, over the speed
    // of sound at that height: about 0.150.
    EXPECT_NEAR(value("sim/flightmodel/misc/machno"), std::hypot(50.0, 5.08) / 334.5, 1e-3);  // 1500 m
}

TEST_F(Model, WithoutThePlanePathOverrideTheAircraftFliesOnByItsVelocity) {
    XPLMSetDataf(Find("sim/flightmodel/position/local_vx"), 60.0f);
    XPLMSetDatad(Find("sim/flightmodel/position/local_y"), 999.0);  // does not hold
    XPLMSetDataf(Find("sim/flightmodel/position/psi"), 90.0f);      // nor does this
    // Thirty frames at the default 60 a second are half a second, so 60 m/s moves local_x by 30 m.
    // The height and heading written above go back to the model's 0.
    Frames(30);
    EXPECT_NEAR(simhost::GetDatarefNumber("sim/flightmodel/position/local_x"), 30.0, 1e-9);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/local_y"), 0.0);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/psi"), 0.0);
    // Other aircraft's elements are the traffic plug-ins': the model leaves them.
    int traffic = 1;
    // Sets element 3 only and leaves element 0 off, so the user's aircraft is still flown by the
    // model while the other element must survive the frames.
    XPLMSetDatavi(Find(Override("override_planepath")), &traffic, 3, 1);
    Frames(5);
    EXPECT_EQ(simhost::GetDatarefInts(Override("override_planepath"))[3], 1);
}

// The cockpit's controls go back to the user's joystick and the flight
// model's surfaces and propeller modes unless their override is on.
TEST_F(Model, TheCockpitsControlsHoldOnlyWithTheirOverrides) {
    // Each control with the override that protects it. The element chooses the path in the lambdas
    // below: -1 means a float scalar, anything else an index into an integer array.
    const struct {
        const char *value, *override;
        int element;  // -1: a scalar
    } controls[] = {
        {"sim/joystick/yoke_roll_ratio", "override_joystick", -1},
        {"sim/joystick/yoke_pitch_ratio", "override_joystick_pitch", -1},
        {"sim/flightmodel/controls/hstab2_elv1def", "override_control_surfaces", -1},
        {"sim/flightmodel/controls/lail1def", "override_control_surfaces", -1},
        {"sim/flightmodel/engine/ENGN_propmode", "override_prop_mode", 1},
    };
    for (const auto &control : controls) {
        const auto write = [&] {
            if (control.element < 0) {
                XPLMSetDataf(Find(control.value), 3.0f);
            } else {
                int mode = 3;
                XPLMSetDatavi(Find(control.value), &mode, control.element, 1);
            }
        };
        // Both branches come out as double, the integer element being converted, so one comparison
        // serves scalars and arrays.
        const auto read = [&] {
            return control.element < 0 ? simhost::GetDatarefNumber(control.value)
                                       : simhost::GetDatarefInts(control.value)[control.element];
        };
        const double own = control.element < 0 ? 0.0 : 1.0;  // centred; propellers in normal mode
        // Each control goes through three stages: written without its override it falls back
        // within a frame, with the override it keeps 3 for two frames, and once the override is
        // off it falls back again without another write.
        write();
        Frames(1);
        EXPECT_EQ(read(), own) << control.value << " without " << control.override;
        SetOverride(control.override, 1);
        write();
        Frames(2);
        EXPECT_EQ(read(), 3.0) << control.value << " with " << control.override;
        SetOverride(control.override, 0);
        Frames(1);
        EXPECT_EQ(read(), own) << control.value << " after " << control.override;
    }
}

// The vertical speed and true airspeed the plug-in may feed: the model's
// own, from the velocity, unless the flight path is overridden; then what
// was written holds.
TEST_F(Model, TheAirDataThePluginMayFeedHoldUnderThePlanePathOverride) {
    const char *const fpm = "sim/flightmodel/position/vh_ind_fpm", *const tas =
                                                                       "sim/flightmodel/position/true_airspeed";
    XPLMSetDataf(Find("sim/flightmodel/position/local_vy"), 5.08f);
    XPLMSetDataf(Find("sim/flightmodel/position/local_vx"), 40.0f);
    XPLMSetDataf(Find(fpm), 300.0f);
    Frames(1);
    // A climb of 5.08 m/s is 1000 ft/min, so the 300 written above has been replaced.
    EXPECT_NEAR(simhost::GetDatarefNumber(fpm), 1000.0, 1e-2);
    EXPECT_NEAR(simhost::GetDatarefNumber(tas), std::hypot(40.0, 5.08), 1e-4);
    int on = 1;
    XPLMSetDatavi(Find(Override("override_planepath")), &on, 0, 1);
    XPLMSetDataf(Find(fpm), 300.0f);
    XPLMSetDataf(Find(tas), 70.0f);
    Frames(3);
    EXPECT_EQ(simhost::GetDatarefNumber(fpm), 300.0);
    EXPECT_EQ(simhost::GetDatarefNumber(tas), 70.0);
    // With the override off again the model computes from the velocity, which was kept throughout,
    // and the reading returns to 1000.
    on = 0;
    XPLMSetDatavi(Find(Override("override_planepath")), &on, 0, 1);
    Frames(1);
    EXPECT_NEAR(simhost::GetDatarefNumber(fpm), 1000.0, 1e-2);
}

TEST_F(Model, DatarefsTheDriverRemovesOrRetypesAreLeftAloneSafely) {
    // Takes away datarefs that the model's step works with and gives another a length of 2, so the
    // step has to cope with missing names and unexpected sizes.
    simhost::RemoveDataref("sim/flightmodel/position/local_x");
    simhost::RemoveDataref(Override("override_fuel_flow"));
    simhost::AddDataref("sim/flightmodel/engine/ENGN_FF_", DatarefType::FloatArray, 2);
    WriteFuelFlow(0.5f);
    Frames(2);
    // An override that does not exist counts as off, so the 0.5 is replaced as usual.
    EXPECT_EQ(FuelFlow(), 0.0f) << "still the simulator's: its override is gone";
    EXPECT_EQ(simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_FF_").size(), 2u);
}

// Registered at 0.025 s, between frames 1 and 2, the loop must wait for frame 2 at 0.0333 s and
// not run at once. The clock then stops at 0.055 s, after frame 3 at 0.05 s and before frame 4 at
// 0.0667 s, hence two calls.
TEST(FrameTimingBetweenFrames, EveryFrameMeansTheNextFrame) {
    simhost::ResetHost(Profile::XPlane12, 60);
    simhost::AdvanceTime(0.025);  // frame 1 drawn at 0.0167
    Calls.clear();
    Interval = -1.0f;
    XPLMRegisterFlightLoopCallback(Recording, -1.0f, nullptr);
    simhost::AdvanceTime(0.03);  // frames 2 and 3
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_NEAR(Calls[0].at, 2.0 / 60, 1e-9);
    EXPECT_NEAR(Calls[1].at, 3.0 / 60, 1e-9);
}

// A loaded plug-in: its after-flight-model loop's writes, features, log, messages.
TEST(FramesPlugin, WritesAfterTheFlightModelStillDoNotHoldWithoutTheOverride) {
    simhost::ResetHost(Profile::XPlane12, 30);
    std::string error;
    ASSERT_TRUE(simhost::LoadPlugin(SIMHOST_FRAMES_PLUGIN, &error)) << error;
    simhost::AdvanceTime(1.0);
    // The plug-in writes the frame counter, and one second at 30 frames a second ends on frame 30.
    EXPECT_EQ(simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_N1_")[0], 30.0f) << "written every frame";
    // The plug-in writes 7 here after the flight model in every frame, but the model's step comes
    // after the loops of both phases and puts the simulator's 0 back.
    EXPECT_EQ(simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_FF_")[0], 0.0f);
    EXPECT_TRUE(simhost::FeatureEnabled("XPLM_USE_NATIVE_PATHS"));
    EXPECT_FALSE(simhost::FeatureEnabled("XPLM_USE_NATIVE_WIDGET_WINDOWS"));
    // Having a feature and having it enabled are separate: this one is known to the host but off,
    // because the plug-in did not ask for it. An unknown feature gives 0.
    EXPECT_EQ(XPLMHasFeature("XPLM_USE_NATIVE_WIDGET_WINDOWS"), 1);
    EXPECT_EQ(XPLMHasFeature("XPLM_NO_SUCH_FEATURE"), 0);
    simhost::SendPlaneLoaded(0);
    simhost::SendPlaneLoaded(3);
    // Compares the whole log, so an extra line from the host or a message delivered twice would
    // fail too.
    EXPECT_EQ(simhost::DebugLog(), "Frames: started\nFrames: plane 0 loaded\nFrames: plane 3 loaded\n");
    simhost::UnloadPlugin();
    EXPECT_FALSE(simhost::FeatureEnabled("XPLM_USE_NATIVE_PATHS")) << "features are the plug-in's own";
    // The plug-in destroys its loop in XPluginStop, so unloading finds none left.
    EXPECT_EQ(simhost::LeftBehindAtLastUnload().FlightLoops, 0);
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST(Versions, EachProfileReportsItsSimulator) {
    for (const auto &[profile, xplane, xplm] :
         {std::tuple{Profile::Legacy, 10510, 210}, std::tuple{Profile::XPlane11, 11000, 300},
          std::tuple{Profile::XPlane12, 12100, 400}}) {
        simhost::ResetHost(profile);
        int version = 0, sdk = 0;
        XPLMGetVersions(&version, &sdk, nullptr);
        EXPECT_EQ(version, xplane) << simhost::ProfileName(profile);
        EXPECT_EQ(sdk, xplm);
        Profile named = Profile::Legacy;
        ASSERT_TRUE(simhost::ProfileFromName(simhost::ProfileName(profile), &named));
        EXPECT_EQ(named, profile);
    }
    // Starts from a value other than the default Legacy, so that a failed look-up which still
    // wrote to its output would show.
    Profile unchanged = Profile::XPlane11;
    EXPECT_FALSE(simhost::ProfileFromName("xp10", &unchanged));
    EXPECT_EQ(unchanged, Profile::XPlane11);
}

}  // namespace
