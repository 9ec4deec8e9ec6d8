// The plug-in's life in the host: identity, menu, lookups, Run, Quit, the
// aircraft-loaded message and stop.
#include <XPLMPlugin.h>
#include <XPStandardWidgets.h>

#if defined(_WIN32)
#define NOMINMAX
#include <windows.h>
#undef FindWindow  // a windows.h macro, which would rename simhost::FindWindow
#else
#include <dirent.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "support/host_queries.h"
#include "support/plugin_fixture.h"

namespace tarnwick::test {
namespace {

// The per-part array through which Quit lowers the gear. QuitGearTest replaces it with one of 80
// elements, while kGearHandle names a single value that must read 1 after Quit.
const char kGearDeploy[] = "sim/aircraft/parts/acf_gear_deploy";
const char kGearHandle[] = "sim/cockpit/switches/gear_handle_status";

class ShellTest : public PluginTest {};

// Tests that change host facts before the plug-in starts.
class ShellStartTest : public PluginTest {
protected:
    // With loading held back, a test must call LoadPlugin() itself, and only after its host
    // changes: versions, datarefs and the system path have to stand before the plug-in starts.
    bool LoadOnSetUp() const override { return false; }
};

TEST_F(ShellTest, ReportsItsIdentityAndInstallsItsMenu) {
    const simhost::PluginIdentity identity = simhost::LoadedPluginIdentity();
    EXPECT_EQ(identity.Name, "Tarnwick");
    EXPECT_EQ(identity.Signature, "elmsworth.projects.tarnwick");
    EXPECT_EQ(identity.Description, "A plug-in that controls XPlane from Flight data.");

    const std::vector<std::string> top = simhost::MenuItems({});
    // The top menu may hold other entries, so only the presence of this one is checked. The
    // submenu below must match in full, order included.
    EXPECT_NE(std::find(top.begin(), top.end(), "Tarnwick"), top.end());
    EXPECT_EQ(simhost::MenuItems({"Tarnwick"}),
              (std::vector<std::string>{"Run", "Quit", "Fly From Here", "Record", "Stop Recording"}));
    EXPECT_EQ(simhost::FlightLoopCount(), 1);
    EXPECT_TRUE(simhost::RootWidgets().empty()) << "nothing is built before Run";
}

TEST_F(ShellStartTest, LooksUpEveryDatarefOnceInCatalogueOrder) {
    // Recording has to be on before LoadPlugin(), because the lookups under test happen during the
    // start.
    simhost::RecordCalls(true);
    LoadPlugin();
    std::vector<std::string> names;
    for (const simhost::HostCall &call : simhost::RecordedCalls())
        if (call.Function == "XPLMFindDataRef") names.push_back(call.Dataref);
    // Group boundaries: flight table (34), aircraft table (15), overrides (7),
    // single names (75); each weight under sim/flightmodel/weight/ first,
    // then, as this host lacks those, under the older name.
    ASSERT_EQ(names.size(), 131u + 5u);
    // The groups follow from the sizes above: 34 + 15 = 49 and 49 + 7 = 56, so they begin at 0,
    // 34, 49 and 56. The last ten entries, 126 to 135, are the five weights as pairs, the newer
    // name at the even index and the older name right after it.
    EXPECT_EQ(names[0], "sim/flightmodel/position/local_x");
    EXPECT_EQ(names[33], "sim/cockpit/misc/over_inner_marker");
    EXPECT_EQ(names[34], "sim/aircraft/controls/acf_elev_up");
    EXPECT_EQ(names[48], "sim/flightmodel/position/indicated_airspeed");
    EXPECT_EQ(names[49], "sim/operation/override/override_planepath");
    EXPECT_EQ(names[55], "sim/operation/override/override_joystick_roll");
    EXPECT_EQ(names[56], "sim/flightmodel/engine/POINT_thrust");
    // The same name stands at 56 and at 61, so a lookup is made for each catalogue entry and not
    // for each distinct name. Merging the two would shift every later index.
    EXPECT_EQ(names[61], "sim/flightmodel/engine/POINT_thrust");
    EXPECT_EQ(names[126], "sim/flightmodel/weight/m_fixed");
    EXPECT_EQ(names[127], "sim/aircraft/weight/m_fixed");
    EXPECT_EQ(names[135], "sim/aircraft/weight/m_jettison");
    EXPECT_NE(std::find(names.begin(), names.end(), "sim/cockpit/switches/EFIFS_shows_weather"), names.end());
    EXPECT_EQ(simhost::UnknownDatarefLookups(),
              (std::vector<std::string>{"sim/flightmodel/weight/m_fixed", "sim/flightmodel/weight/m_fuel1",
                                        "sim/flightmodel/weight/m_fuel2", "sim/flightmodel/weight/m_fuel3",
                                        "sim/flightmodel/weight/m_jettison"}));

    // Nothing is looked up again by the later commands.
    simhost::ClearRecordedCalls();
    PickMenu("Run");
    simhost::AdvanceTime(3.0);
    PickMenu("Quit");
    // rfind from position 0 can match only at the start, which makes this a prefix test: names
    // under sim/graphics/ may still be looked up after the start, and any other name fails here.
    for (const simhost::HostCall &call : CallsTo("XPLMFindDataRef"))
        EXPECT_EQ(call.Dataref.rfind("sim/graphics/", 0), 0u) << call.Dataref << " looked up again";
}

TEST_F(ShellStartTest, UnknownDatarefsGiveNullHandlesThatAreUsedSafely) {
    // One name is taken from each of three catalogue groups. The expected list below is in the
    // order of lookup (flight table, overrides, single names), not in the order of removal.
    simhost::RemoveDataref("sim/flightmodel/position/lat_ref");
    simhost::RemoveDataref(kGearHandle);
    simhost::RemoveDataref("sim/operation/override/override_artstab");
    LoadPlugin();
    std::vector<std::string> unknown = simhost::UnknownDatarefLookups();
    // If fewer than three lookups had failed, resize would pad the list with empty strings, and
    // the comparison would still fail as it should.
    unknown.resize(3);  // then the weights under sim/flightmodel/weight/, which this host lacks
    EXPECT_EQ(unknown, (std::vector<std::string>{"sim/flightmodel/position/lat_ref",
                                                 "sim/operation/override/override_artstab", kGearHandle}));
    PickMenu("Run");
    simhost::AdvanceTime(2.0);
    PickMenu("Quit");
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST_F(ShellTest, RunBuildsTheWindowsOnceAndHandsTheAircraftToThePlugin) {
    EXPECT_TRUE(OverridesAre(0));
    PickMenu("Run");
    XPWidgetID control = ControlWindow();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(simhost::IsVisible(control));
    XPWidgetID flight = simhost::FindWindow("Flight Data");
    XPWidgetID engine = simhost::FindWindow("Engine Data");
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(simhost::IsVisible(flight));
    EXPECT_FALSE(simhost::IsVisible(engine));
    EXPECT_TRUE(OverridesAre(1));
    EXPECT_EQ(simhost::Descriptor(ControlWidget("0")), "0") << "segment fields show 0 after Run";

    // A second Run builds nothing new and switches the overrides on again.
    const std::size_t roots = simhost::RootWidgets().size();
    // Two overrides are cleared by hand, the array and a single one, so the check after the second
    // Run cannot pass on values left from the first.
    simhost::SetDatarefInts("sim/operation/override/override_planepath", std::vector<int>(20, 0));
    simhost::SetDatarefNumber("sim/operation/override/override_joystick", 0);
    PickMenu("Run");
    EXPECT_EQ(simhost::RootWidgets().size(), roots);
    EXPECT_EQ(ControlWindow(), control);
    EXPECT_TRUE(OverridesAre(1));
}

TEST_F(ShellTest, RunReadsTheAircraftValuesEachTimeItBuildsTheWindows) {
    // The counts add up over the whole test, as the record is never cleared: 1 after the first
    // Run, still 1 after a second Run with the windows in place, and 2 once Quit has come between.
    simhost::RecordCalls(true);
    PickMenu("Run");
    EXPECT_EQ(CallsTo("XPLMGetDataf", "sim/aircraft/controls/acf_elev_up").size(), 1u);
    EXPECT_EQ(CallsTo("XPLMGetDataf", "sim/weather/barometer_current_inhg").size(), 1u);
    PickMenu("Run");
    EXPECT_EQ(CallsTo("XPLMGetDataf", "sim/aircraft/controls/acf_elev_up").size(), 1u);
    PickMenu("Quit");
    PickMenu("Run");
    EXPECT_EQ(CallsTo("XPLMGetDataf", "sim/aircraft/controls/acf_elev_up").size(), 2u);
}

TEST_F(ShellTest, QuitBeforeRunDoesNothing) {
    simhost::RecordCalls(true);
    PickMenu("Quit");
    EXPECT_TRUE(DataAccessCalls().empty());
    EXPECT_TRUE(simhost::RootWidgets().empty());
}

TEST_F(ShellTest, QuitHidesTheWindowsAndGivesTheAircraftBack) {
    PickMenu("Run");
    XPWidgetID control = ControlWindow();
    PickMenu("Quit");
    EXPECT_FALSE(simhost::IsVisible(control));
    EXPECT_FALSE(simhost::IsVisible(simhost::FindWindow("Flight Data")));
    EXPECT_TRUE(OverridesAre(0));
    EXPECT_EQ(simhost::GetDatarefNumber(kGearHandle), 1);

    // The next Run builds a fresh set; the old one is gone from the host.
    PickMenu("Run");
    XPWidgetID fresh = ControlWindow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, control);
    EXPECT_TRUE(simhost::IsVisible(fresh));
    // A count of exactly one shows that the old set does not live on beside the new one, which a
    // changed handle alone would not prove.
    EXPECT_EQ(simhost::FindWidgets(xpWidgetClass_MainWindow, "Flight Data").size(), 1u);
}

// One simulator version and the write expected of Quit: count elements starting at offset 0, of
// which first to last, both included, become 1. For version 650, 57 elements are written, 52 to 56
// become 1, and 0 to 51 go back with the values they had.
struct GearCase {
    int version;
    int count;
    int first;
    int last;
};

class QuitGearTest : public ShellStartTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(QuitGearTest, LowersTheGearInTheVersionsWindow) {
    const GearCase c = GetParam();
    simhost::SetVersions(c.version, 400);
    // Old simulators publish a longer per-part gear array.
    simhost::RemoveDataref(kGearDeploy);
    // 80 elements are more than the largest count tested, 73, so a change beyond the written range
    // would show up below.
    simhost::AddDataref(kGearDeploy, simhost::DatarefType::FloatArray, 80);
    std::vector<float> before(80);
    // The values run from 0 to 0.79, all different and none equal to 1, so a shifted, skipped or
    // wrongly lowered element is noticed. For version 650, element 51 must stay 0.51 while element
    // 52 goes from 0.52 to 1.
    for (int i = 0; i < 80; ++i) before[i] = 0.01f * static_cast<float>(i);
    simhost::SetDatarefFloats(kGearDeploy, before);
    LoadPlugin();
    PickMenu("Run");
    simhost::RecordCalls(true);
    PickMenu("Quit");

    const std::vector<simhost::HostCall> writes = CallsTo("XPLMSetDatavf", kGearDeploy);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Offset, 0);
    EXPECT_EQ(writes[0].Count, c.count);
    const std::vector<float> after = simhost::GetDatarefFloats(kGearDeploy);
    for (int i = 0; i < 80; ++i) {
        const bool lowered = i >= c.first && i <= c.last;
        EXPECT_FLOAT_EQ(after[i], lowered ? 1.0f : before[i]) << "element " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, QuitGearTest,
                         ::testing::Values(GearCase{650, 57, 52, 56}, GearCase{750, 73, 67, 72},
                                           GearCase{800, 10, 0, 5}, GearCase{1000, 10, 0, 5},
                                           GearCase{11550, 10, 0, 5}),
                         [](const auto &info) { return "Version" + std::to_string(info.param.version); });

TEST_F(ShellTest, AircraftLoadedFromTheHostReassertsTheOverrides) {
    // Without windows: remembered, no override written yet.
    simhost::RecordCalls(true);
    // This message carries the aircraft's index in its pointer parameter: 3 here is another
    // aircraft, and the nullptr further down is index 0, the user's own.
    simhost::SendPluginMessage(XPLM_PLUGIN_XPLANE, XPLM_MSG_PLANE_LOADED, reinterpret_cast<void *>(3));
    EXPECT_TRUE(DataAccessCalls().empty());

    PickMenu("Run");
    simhost::SetDatarefNumber("sim/operation/override/override_joystick", 0);
    simhost::SendPluginMessage(XPLM_PLUGIN_XPLANE, XPLM_MSG_PLANE_LOADED, nullptr);
    EXPECT_TRUE(OverridesAre(1));
}

TEST_F(ShellTest, AircraftLoadedFromAnotherPluginIsIgnored) {
    PickMenu("Run");
    simhost::SetDatarefNumber("sim/operation/override/override_joystick", 0);
    simhost::RecordCalls(true);
    // Each message gets one thing wrong: the first has the right message from a sender other than
    // X-Plane, the second has the right sender but another message. Neither may touch a dataref.
    simhost::SendPluginMessage(7, XPLM_MSG_PLANE_LOADED, nullptr);
    simhost::SendPluginMessage(XPLM_PLUGIN_XPLANE, XPLM_MSG_AIRPORT_LOADED, nullptr);
    EXPECT_TRUE(DataAccessCalls().empty());
    EXPECT_EQ(simhost::GetDatarefNumber("sim/operation/override/override_joystick"), 0);
}

TEST_F(ShellTest, FlightLoopRunsOnceASecondWhileIdle) {
    // Recording starts before Run, so a write to a float array by Run itself would fail the test
    // too.
    simhost::RecordCalls(true);
    PickMenu("Run");
    simhost::AdvanceTime(5.5);
    // Idle: no playback step, so nothing is written to the simulator.
    EXPECT_TRUE(CallsTo("XPLMSetDatavf").empty());
    EXPECT_TRUE(simhost::Faults().empty());
}

#if defined(_WIN32)
// Counts the files under a folder that are open: Windows refuses to open such
// a file again without sharing.
int OpenFilesUnder(const std::string &folder) {
    int count = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // The share mode of 0 is what makes the open fail while another handle exists. A handle
        // gained here is closed at once, and failures for other reasons are not counted.
        HANDLE file =
            CreateFileW(entry.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        else if (GetLastError() == ERROR_SHARING_VIOLATION)
            ++count;
    }
    return count;
}
#else
// Counts the process's open descriptors that point into a folder.
int OpenFilesUnder(const std::string &folder) {
    int count = 0;
    DIR *fds = opendir("/proc/self/fd");
    // -1 satisfies neither the check for more than 0 nor the check for exactly 0, so an unreadable
    // /proc cannot pass for a folder without open files.
    if (fds == nullptr) return -1;
    while (dirent *entry = readdir(fds)) {
        char target[PATH_MAX] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink adds no terminator, so the text is built from the length it returns. The
        // entries "." and ".." are not links, give -1 and are skipped.
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)).rfind(folder, 0) == 0) ++count;
    }
    closedir(fds);
    return count;
}
#endif

// How far the plug-in has come when it is unloaded. StopStateName uses the value as an index, so a
// new state needs its name at the same place in that array.
enum class StopState { Started, Running, ClosedBox, AfterQuit, WithDialogs, Loaded };

std::string StopStateName(const ::testing::TestParamInfo<StopState> &info) {
    const char *const names[] = {"Started", "Running", "ClosedBox", "AfterQuit", "WithDialogs", "Loaded"};
    return names[static_cast<int>(info.param)];
}

class StopTest : public ShellTest, public ::testing::WithParamInterface<StopState> {};

TEST_P(StopTest, LeavesNothingBehind) {
    const StopState state = GetParam();
    if (state != StopState::Started) PickMenu("Run");
    if (state == StopState::ClosedBox) {
        XPWidgetID control = ControlWindow();
        int left, top, right, bottom;
        simhost::Geometry(control, &left, &top, &right, &bottom);
        // Screen coordinates grow upwards in X-Plane, so top - 6 lies inside the window: the click
        // lands 6 units in from the top right corner, on the close box.
        simhost::MouseDown(right - 6, top - 6);
        simhost::MouseUp(right - 6, top - 6);
        ASSERT_FALSE(simhost::IsVisible(control)) << "close box hides the window";
    }
    if (state == StopState::AfterQuit) PickMenu("Quit");
    // The file has to be in the folder before the Open File press below, so that the dialog finds
    // it to list.
    if (state == StopState::Loaded) WriteFile("flight.frd", RecordBuilder(3).Bytes());
    if (state == StopState::WithDialogs || state == StopState::Loaded) {
        simhost::Click(ControlWidget(" Open File"));
        XPWidgetID dialog = simhost::FindWindow("Load Flight Data File");
        ASSERT_NE(dialog, nullptr);
        // With no file listed, OK shows a message; the dialog waits for the flight loop.
        simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
        // No time is advanced after the click, so with a file listed the load dialog is still up
        // at this point. Both dialog states therefore unload with a window open.
        ASSERT_NE(simhost::FindWindow(state == StopState::Loaded ? "Load Flight Data File" : kMessageTitle), nullptr);
        if (state == StopState::Loaded) {
            // Proving that a file is open now gives the later check for 0 its meaning: the unload
            // must have closed it.
            ASSERT_GT(OpenFilesUnder(PluginFolder()), 0) << "the loaded file stays open";
        }
    }
    // Recording begins only here, so the single unregister call counted below belongs to the
    // unload, whichever state came before.
    simhost::RecordCalls(true);
    simhost::UnloadPlugin();
    // The unload went straight to the host, so the fixture's own flag is brought into line by
    // hand.
    loaded_ = false;
    EXPECT_EQ(CallsTo("XPLMUnregisterFlightLoopCallback").size(), 1u);
    // What the plug-in itself left for the host to remove.
    EXPECT_EQ(simhost::LeftBehindAtLastUnload().Widgets, 0);
    EXPECT_EQ(simhost::LeftBehindAtLastUnload().FlightLoops, 0);
    EXPECT_EQ(OpenFilesUnder(PluginFolder()), 0);
    EXPECT_TRUE(simhost::Faults().empty());
}

INSTANTIATE_TEST_SUITE_P(States, StopTest,
                         ::testing::Values(StopState::Started, StopState::Running, StopState::ClosedBox,
                                           StopState::AfterQuit, StopState::WithDialogs, StopState::Loaded),
                         StopStateName);

TEST_F(ShellStartTest, StartsWithASystemPathTooLongForItsFolder) {
    // The path is 302 characters long, and its one folder name of 300 exceeds the 255 that common
    // file systems allow. The start and Run must still work, down to building the control window.
    simhost::SetSystemPath("/" + std::string(300, 'x') + "/");
    LoadPlugin();
    EXPECT_EQ(simhost::LoadedPluginIdentity().Name, "Tarnwick");
    PickMenu("Run");
    EXPECT_NE(ControlWindow(), nullptr);
    EXPECT_TRUE(simhost::Faults().empty());
}

}  // namespace
}  // namespace tarnwick::test
