// Whenever the plug-in lets go of the aircraft (disabled in the plug-in
// admin, unloaded, its control window closed) the simulator gets it back:
// playback stops, nothing more is written, the overrides are off.
#include <XPLMPlugin.h>
#include <XPStandardWidgets.h>

#include <string>
#include <vector>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

const char kGearHandle[] = "sim/cockpit/switches/gear_handle_status";
const char kGearDeploy[] = "sim/aircraft/parts/acf_gear_deploy";
const char kPlanePath[] = "sim/operation/override/override_planepath";

void SendAircraftLoaded() { simhost::SendPluginMessage(XPLM_PLUGIN_XPLANE, XPLM_MSG_PLANE_LOADED, nullptr); }

class HandBackTest : public TransportTest {
protected:
    // Playing forward with the gear up, as a recording in flight leaves it.
    void PlayWithGearUp() {
        LoadIndexedFlight(100);
        Press(" >");
        ASSERT_EQ(NextTicks(2), (std::vector<int>{1, 2}));
        ASSERT_TRUE(OverridesAre(1));
        simhost::SetDatarefNumber(kGearHandle, 0);
        simhost::SetDatarefFloats(kGearDeploy, std::vector<float>(10, 0.0f));
    }
    void ExpectAircraftHandedBack() {
        EXPECT_TRUE(OverridesAre(0));
        EXPECT_EQ(simhost::GetDatarefNumber(kGearHandle), 1);
        const std::vector<float> gear = simhost::GetDatarefFloats(kGearDeploy);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(gear[static_cast<std::size_t>(i)], 1.0f) << "gear element " << i;
    }
    // Nothing at all is written into the simulator while the clock runs.
    void ExpectNothingWrittenFor(double seconds) {
        simhost::RecordCalls(true);
        simhost::AdvanceTime(seconds);
        EXPECT_TRUE(DataAccessCalls().empty());
        simhost::RecordCalls(false);
        simhost::ClearRecordedCalls();
    }
};

TEST_F(HandBackTest, DisablingDuringPlaybackHandsTheAircraftBackAndEnablingTakesNothingUntilRun) {
    PlayWithGearUp();
    simhost::DisablePlugin();
    ExpectAircraftHandedBack();
    EXPECT_FALSE(simhost::IsVisible(ControlWindow()));
    ExpectNothingWrittenFor(3.0);

    ASSERT_TRUE(simhost::EnablePlugin());
    ExpectNothingWrittenFor(3.0);
    SendAircraftLoaded();
    EXPECT_TRUE(OverridesAre(0)) << "an aircraft loaded after enabling stays the simulator's";

    PickMenu("Run");
    EXPECT_TRUE(simhost::IsVisible(ControlWindow()));
    EXPECT_TRUE(OverridesAre(1));
    EXPECT_EQ(Text(kGotoField), "2") << "at the same position";
    EXPECT_EQ(NextTick(), -1) << "stopped";
    Press(" >");
    EXPECT_EQ(NextTick(), 3) << "playing on from there";
}

TEST_F(HandBackTest, UnloadingDuringPlaybackHandsTheAircraftBack) {
    PlayWithGearUp();
    simhost::UnloadPlugin();
    loaded_ = false;
    ExpectAircraftHandedBack();
}

// Fly From Here in the seed's simulator too: playback stops, the overrides
// go off, the gear stays as it is and the windows stay; the next transport
// command takes the aircraft back.
TEST_F(HandBackTest, FlyFromHereHandsOverWithoutLoweringTheGearAndATransportCommandTakesItBack) {
    PlayWithGearUp();
    PickMenu("Fly From Here");
    EXPECT_TRUE(OverridesAre(0));
    EXPECT_EQ(simhost::GetDatarefNumber(kGearHandle), 0);
    EXPECT_EQ(simhost::GetDatarefFloats(kGearDeploy)[0], 0.0f);
    EXPECT_TRUE(simhost::IsVisible(ControlWindow()));
    ExpectNothingWrittenFor(3.0);
    GoTo("40");
    EXPECT_TRUE(OverridesAre(1));
    EXPECT_EQ(AppliedRecord(), 40);
}

TEST_F(HandBackTest, FlyFromHereBeforeRunDoesNothing) {
    PickMenu("Quit");
    simhost::RecordCalls(true);
    PickMenu("Fly From Here");
    EXPECT_TRUE(DataAccessCalls().empty());
}

TEST_F(HandBackTest, DisablingWithoutWindowsTouchesNothing) {
    PickMenu("Quit");
    simhost::SetDatarefNumber(kGearHandle, 0);
    simhost::RecordCalls(true);
    simhost::DisablePlugin();
    EXPECT_TRUE(DataAccessCalls().empty());
}

// The close box already gave the aircraft back: whatever ends the plug-in's
// part after it (disabling, unloading, Quit) leaves the aircraft as the
// user flies it, gear and overrides included.
TEST_F(HandBackTest, AfterTheCloseBoxDisableUnloadAndQuitWriteNothingToTheAircraft) {
    const struct {
        const char *name;
        void (*end)();
    } endings[] = {
        {"disable", [] { simhost::DisablePlugin(); }},
        {"unload", [] { simhost::UnloadPlugin(); }},
        {"Quit",
         [] {
             simhost::PickMenuItem({"Tarnwick", "Quit"});
         }},
    };
    for (const auto &ending : endings) {
        if (!loaded_) LoadPlugin();
        if (!simhost::PluginEnabled()) {
            ASSERT_TRUE(simhost::EnablePlugin());
        }
        PickMenu("Run");
        PlayWithGearUp();
        simhost::ClickCloseBox(ControlWindow());
        ASSERT_TRUE(OverridesAre(0)) << ending.name;
        simhost::RecordCalls(true);
        simhost::ClearRecordedCalls();
        ending.end();
        simhost::AdvanceTime(2.0);
        std::vector<std::string> written;
        for (const simhost::HostCall &call : DataAccessCalls())
            if (call.Function.rfind("XPLMSetData", 0) == 0) written.push_back(call.Dataref);
        EXPECT_EQ(written, std::vector<std::string>{}) << ending.name;
        EXPECT_EQ(simhost::GetDatarefNumber(kGearHandle), 0) << ending.name << " lowered the gear";
        simhost::RecordCalls(false);
        if (std::string(ending.name) == "unload") loaded_ = false;
    }
}

TEST_F(HandBackTest, AnAircraftLoadedWhileTheWindowsAreClosedStaysTheSimulatorsUntilRun) {
    LoadIndexedFlight(100);
    simhost::ClickCloseBox(ControlWindow());
    ASSERT_TRUE(OverridesAre(0));
    SendAircraftLoaded();
    EXPECT_TRUE(OverridesAre(0));

    // Run takes it over again, and the first tick re-asserts the overrides
    // for the new aircraft.
    PickMenu("Run");
    EXPECT_TRUE(OverridesAre(1));
    Press(" >");
    simhost::RecordCalls(true);
    simhost::ClearRecordedCalls();
    ASSERT_EQ(NextTick(), 1);
    std::vector<double> planePath;
    for (const simhost::HostCall &call : CallsTo("XPLMSetDatavi", kPlanePath)) planePath.push_back(call.Values.at(0));
    EXPECT_EQ(planePath, (std::vector<double>{0, 1}));
}

TEST_F(HandBackTest, TheNewAircraftsControlLimitsScaleTheCommands) {
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_elev_up", 10.0);
    PickMenu("Quit");
    PickMenu("Run");  // reads the first aircraft's limits
    RecordBuilder flight = IndexedFlight(10);
    for (int r = 0; r < 10; ++r) flight.Float(r, 56, -5.0f);  // elevator 5 degrees up
    LoadFlight(flight.Bytes());
    GoTo("3");
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/joystick/FC_ptch"), 0.5f);

    simhost::SetDatarefNumber("sim/aircraft/controls/acf_elev_up", 20.0);
    SendAircraftLoaded();
    GoTo("4");
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/joystick/FC_ptch"), 0.25f);

    // Also while the windows are closed.
    simhost::ClickCloseBox(ControlWindow());
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_elev_up", 25.0);
    SendAircraftLoaded();
    PickMenu("Run");
    GoTo("5");
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/joystick/FC_ptch"), 0.2f);

    // And while disabled, when no load message reaches the plug-in.
    simhost::DisablePlugin();
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_elev_up", 40.0);
    ASSERT_TRUE(simhost::EnablePlugin());
    PickMenu("Run");
    GoTo("6");
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/joystick/FC_ptch"), 0.125f);
}

}  // namespace
}  // namespace tarnwick::test
