// Loading plug-in binaries: entry points, identity, messages, the plug-in's
// menus and flight loops, disabling and enabling, and what unloading leaves
// behind.
#include <XPLMProcessing.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

// Splits the host's log at its newlines. Text after the last newline is left out, so a line counts
// once it is complete: "start\nenable\n" gives two entries.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::string log = simhost::DebugLog();
    for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(log.substr(start, end - start));
    return lines;
}

// Compares whole lines, not fragments, so "message 102 from 0" does not match a longer line that
// contains it.
bool Logged(const std::string &line) {
    for (const std::string &logged : LogLines())
        if (logged == line) return true;
    return false;
}

// Loads the probe plug-in before each test and unloads it afterwards. The probe writes what
// happens to it into the host's log, and the tests read that back through LogLines and Logged.
class ProbePlugin : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes googletest skip the test body, which would otherwise run
        // without a plug-in.
        ASSERT_TRUE(simhost::LoadPlugin(SIMHOST_PROBE_PLUGIN, &error)) << error;
    }
    // Also runs after tests that have already unloaded the probe themselves, so unloading with
    // nothing loaded has to be accepted.
    void TearDown() override { simhost::UnloadPlugin(); }
};

TEST_F(ProbePlugin, StartsEnablesAndReportsItsIdentity) {
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"start", "enable"}));
    const simhost::PluginIdentity identity = simhost::LoadedPluginIdentity();
    EXPECT_EQ(identity.Name, "Probe");
    EXPECT_EQ(identity.Signature, "simhost.tests.probe");
    EXPECT_EQ(identity.Description, "Logs what the host does.");
}

TEST_F(ProbePlugin, MenuPicksCallTheHandlerWithBothReferences) {
    EXPECT_EQ(simhost::MenuItems({}), std::vector<std::string>{"Probe"});
    EXPECT_EQ(simhost::MenuItems({"Probe"}), (std::vector<std::string>{"Window", "Other"}));
    EXPECT_TRUE(simhost::PickMenuItem({"Probe", "Other"}));
    // 7 is the reference the probe gave its menu, 2 that of the item "Other".
    EXPECT_TRUE(Logged("menu 7 item 2"));
    EXPECT_FALSE(simhost::PickMenuItem({"Probe"}));  // opens the submenu only
    EXPECT_FALSE(simhost::PickMenuItem({"Probe", "Missing"}));
    EXPECT_FALSE(simhost::PickMenuItem({"Missing", "Other"}));
    // "start", "enable" and the one successful pick; the three refused paths reached no handler.
    EXPECT_EQ(LogLines().size(), 3u);
}

TEST_F(ProbePlugin, ItsFlightLoopRunsOnTheClockWithItsRefcon) {
    simhost::AdvanceTime(3.5);
    EXPECT_TRUE(Logged("loop 1000 ms, counter 1"));
    EXPECT_TRUE(Logged("loop 2000 ms, counter 2"));
    EXPECT_TRUE(Logged("loop refcon 42"));
}

TEST_F(ProbePlugin, MessagesReachItWithSenderAndParameter) {
    // The parameter is a plain number in a pointer; the probe logs its value and does not
    // dereference it.
    simhost::SendPluginMessage(0, 102, reinterpret_cast<void *>(3));
    EXPECT_TRUE(Logged("message 102 from 0"));
    EXPECT_TRUE(Logged("param 3"));
}

TEST_F(ProbePlugin, UnloadingDisablesStopsAndRemovesWhatItMade) {
    // Makes the probe build its window, so that there is a widget to clean up at unload.
    ASSERT_TRUE(simhost::PickMenuItem({"Probe", "Window"}));
    ASSERT_NE(simhost::FindWindow("Probe Window"), nullptr);
    simhost::UnloadPlugin();
    // The log outlives the plug-in and can be read after unloading.
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "disable");
    EXPECT_EQ(lines.back(), "stop");
    // The probe destroys its window at stop but leaves its flight loop to the host.
    EXPECT_EQ(simhost::LeftBehindAtLastUnload().Widgets, 0);
    // The host counts what it had to remove, and the loop itself is gone by the next line.
    EXPECT_EQ(simhost::LeftBehindAtLastUnload().FlightLoops, 1);
    EXPECT_EQ(simhost::FlightLoopCount(), 0);
    EXPECT_TRUE(simhost::MenuItems({}).empty());
    EXPECT_TRUE(simhost::RootWidgets().empty());
    simhost::AdvanceTime(5);  // nothing left to call into the unloaded code
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST_F(ProbePlugin, DisabledItIsCalledForNothingUntilEnabledAgain) {
    simhost::AdvanceTime(1.5);  // called at 1.0, due again at 3.0
    // From here to the enabling the log must not grow, whichever way the host might call the
    // probe.
    simhost::DisablePlugin();
    EXPECT_FALSE(simhost::PluginEnabled());
    EXPECT_EQ(LogLines().back(), "disable");
    const std::size_t linesWhenDisabled = LogLines().size();
    // Disabling twice has no further effect; a second "disable" line would change the count
    // checked below.
    simhost::DisablePlugin();
    simhost::AdvanceTime(3.0);
    simhost::SendPluginMessage(0, 102, nullptr);
    EXPECT_FALSE(simhost::PickMenuItem({"Probe", "Other"}));
    EXPECT_EQ(LogLines().size(), linesWhenDisabled);
    // The virtual clock runs on while the plug-in is disabled: 1.5 + 3.0.
    EXPECT_NEAR(simhost::Now(), 4.5, 1e-9);

    EXPECT_TRUE(simhost::EnablePlugin());
    // Enabling an enabled plug-in succeeds without calling it again, which is why one "enable"
    // line is expected below.
    EXPECT_TRUE(simhost::EnablePlugin());
    EXPECT_TRUE(simhost::PluginEnabled());
    simhost::AdvanceTime(0.1);
    // The call that fell due while it was disabled comes first, told the
    // whole time since its last call.
    const std::vector<std::string> lines = LogLines();
    // The loop last ran at 1.0 and is called at 4.5, hence 3500 ms. The counter goes from 1 to 2,
    // so the time spent disabled did not raise it.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(linesWhenDisabled), lines.end()),
              (std::vector<std::string>{"enable", "loop 3500 ms, counter 2", "loop refcon 42"}));
    EXPECT_TRUE(simhost::PickMenuItem({"Probe", "Other"}));
    EXPECT_TRUE(Logged("menu 7 item 2"));
    simhost::SendPluginMessage(0, 102, nullptr);
    EXPECT_TRUE(Logged("message 102 from 0"));
}

// The probe reads this dataref in its enable entry point. It is set after loading, so the first
// enabling succeeds and the second is refused.
TEST_F(ProbePlugin, RefusingToBeEnabledItStaysDisabledAndIsStoppedWithoutDisabling) {
    const char refuse[] = "simhost/tests/probe/refuse_enable";
    simhost::AddDataref(refuse, simhost::DatarefType::Int);
    simhost::SetDatarefNumber(refuse, 1);
    simhost::DisablePlugin();
    EXPECT_FALSE(simhost::EnablePlugin());
    EXPECT_FALSE(simhost::PluginEnabled());
    simhost::AdvanceTime(3.0);
    simhost::UnloadPlugin();
    // The second "enable" is logged because the entry point was called, though it refused. No
    // second "disable" follows, since the plug-in was not enabled at unload, and no loop line
    // appears for the 3 s in between.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"start", "enable", "disable", "enable", "stop"}));
}

int OwnLoopCalls = 0;

float CountOwnLoopCall(float, float, int, void *) {
    ++OwnLoopCalls;
    return 1.0f;
}

// A loop belongs to whoever registered it, and disabling holds back just the plug-in's. The test's
// own loop runs at 1, 2 and 3 s.
TEST(PluginLoading, WhileAPluginIsDisabledTheOthersFlightLoopsRunOn) {
    // Registered before any plug-in is loaded: the test's own.
    XPLMRegisterFlightLoopCallback(CountOwnLoopCall, 1.0f, nullptr);
    std::string error;
    ASSERT_TRUE(simhost::LoadPlugin(SIMHOST_PROBE_PLUGIN, &error)) << error;
    simhost::DisablePlugin();
    simhost::AdvanceTime(3.5);
    EXPECT_EQ(OwnLoopCalls, 3);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"start", "enable", "disable"}));
    simhost::UnloadPlugin();
    // Unloading the plug-in does not remove this loop, so the test does.
    XPLMUnregisterFlightLoopCallback(CountOwnLoopCall, nullptr);
}

// The plug-in adds a menu item and a flight loop before it returns 0. Both have to be gone, as no
// later unload would remove them, and the error names the entry point that refused.
TEST(PluginLoading, AStartThatFailsLeavesNothingBehind) {
    std::string error;
    EXPECT_FALSE(simhost::LoadPlugin(SIMHOST_REFUSING_PLUGIN, &error));
    EXPECT_NE(error.find("XPluginStart"), std::string::npos);
    EXPECT_EQ(simhost::FlightLoopCount(), 0);
    EXPECT_TRUE(simhost::MenuItems({}).empty());
}

TEST(PluginLoading, BinariesWithoutTheEntryPointsOrMissingAreRefused) {
    std::string error;
    EXPECT_FALSE(simhost::LoadPlugin(SIMHOST_INCOMPLETE_PLUGIN, &error));
    // This binary has XPluginStart, so the error has to name one of the entry points it lacks.
    EXPECT_NE(error.find("XPluginStop"), std::string::npos);
    EXPECT_FALSE(simhost::LoadPlugin("/nonexistent/lin.xpl", &error));
    EXPECT_FALSE(error.empty());
    // The slot is free again.
    EXPECT_TRUE(simhost::LoadPlugin(SIMHOST_PROBE_PLUGIN, &error)) << error;
    simhost::UnloadPlugin();
}

}  // namespace
