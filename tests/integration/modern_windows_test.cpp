// The plug-in's windows on today's screens (X-Plane 12): modern windows that
// open on the user's desktop wherever its monitors lie, pop out into system
// windows and back, go into VR and come back, and reopen where the user left
// them, in the same session and the next. Below X-Plane 11 nothing of this.
#include <XPStandardWidgets.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/listbox_helpers.h"
#include "support/plugin_fixture.h"

namespace simhost {
// For readable failures.
void PrintTo(const DesktopRect &rect, std::ostream *out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
}  // namespace simhost

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;
using simhost::DesktopRect;
using simhost::WindowPlace;

constexpr const char kFeature[] = "XPLM_USE_NATIVE_WIDGET_WINDOWS";
constexpr const char kLoadTitle[] = "Load Flight Data File";

DesktopRect Geometry(XPWidgetID widget) { return simhost::GeometryOf(widget); }

std::string Text(const DesktopRect &rect) {
    return std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
           std::to_string(rect.bottom);
}

std::vector<XPWidgetID> ShownWindows() {
    std::vector<XPWidgetID> shown;
    for (XPWidgetID root : simhost::RootWidgets())
        if (simhost::IsVisible(root)) shown.push_back(root);
    return shown;
}

XPWidgetID FlightData() { return simhost::FindWindow("Flight Data"); }
XPWidgetID EngineData() { return simhost::FindWindow("Engine Data"); }

class ModernWindowsTest : public PluginTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }
    bool LoadOnSetUp() const override { return false; }

    void Run() {
        if (!loaded_) LoadPlugin();
        PickMenu("Run");
        ASSERT_NE(ControlWindow(), nullptr);
    }
    // Quits, unloads the plug-in and loads it again: the next session.
    void RestartSimulator() {
        PickMenu("Quit");
        simhost::UnloadPlugin();
        loaded_ = false;
        LoadPlugin();
    }
    std::string PreferencesFile() const {
        return (fs::path(simhost::PrefsPath()).parent_path() / "Tarnwick.prf").string();
    }
    void WritePreferences(const std::string &text) const {
        std::ofstream out(PreferencesFile(), std::ios::binary);
        out << text;
    }
    void TearDown() override {
        EXPECT_TRUE(simhost::Faults().empty()) << simhost::Faults().front();
        PluginTest::TearDown();
    }
};

TEST_F(ModernWindowsTest, ModernWindowsAreAskedForBeforeTheFirstWidgetAndOffered) {
    Run();
    EXPECT_TRUE(simhost::FeatureEnabled(kFeature));
    EXPECT_TRUE(simhost::HasHostWindow(ControlWindow()));
    EXPECT_TRUE(simhost::HasHostWindow(FlightData()));
    EXPECT_EQ(simhost::PlaceOfWindow(ControlWindow()), WindowPlace::Simulator);
    EXPECT_EQ(simhost::MenuItems({"Tarnwick"}),
              (std::vector<std::string>{"Run", "Quit", "Fly From Here", "Pop Out Windows", "Windows Into Simulator",
                                        "Record", "Stop Recording"}));
    // Where the fixed place lies on the desktop, the window opens there.
    EXPECT_EQ(Geometry(ControlWindow()), (DesktopRect{300, 600, 545, 340}));
}

// Desktops whose monitors do not hold the fixed places.
struct DesktopCase {
    const char *name;
    std::vector<DesktopRect> monitors;
    DesktopRect control;  // where the control window opens
};

class DesktopTest : public ModernWindowsTest, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopTest, EveryWindowOpensInsideTheDesktop) {
    simhost::SetDesktop(GetParam().monitors, 1.0);
    Run();
    Press(" Flight Data");
    Press(" Engine Data");
    Press(" Open File");
    XPWidgetID dialog = simhost::FindWindow(kLoadTitle);
    ASSERT_NE(dialog, nullptr);
    // No file to load: OK tells so in a message.
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
    ASSERT_NE(simhost::FindWindow(kMessageTitle), nullptr);
    const DesktopRect desktop = simhost::DesktopBounds();
    const std::vector<XPWidgetID> shown = ShownWindows();
    EXPECT_EQ(shown.size(), 5u) << "the control window, both data windows, the dialog and the message";
    for (XPWidgetID window : shown)
        EXPECT_TRUE(desktop.Contains(Geometry(window)))
            << simhost::Descriptor(window) << " at " << Text(Geometry(window)) << " on " << Text(desktop);
    EXPECT_EQ(Geometry(ControlWindow()), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, DesktopTest,
    ::testing::Values(
        // Left of the origin: the fixed places keep their distance from the monitor's top left.
        DesktopCase{"LeftOfTheOrigin", {{-2560, 1440, 0, 0}}, {-2260, 1272, -2015, 1012}},
        // Below the origin, with a second monitor right of it.
        DesktopCase{"BelowTheOrigin", {{0, 0, 1920, -1080}, {1920, 0, 3840, -1080}}, {300, -168, 545, -428}},
        // Smaller than the fixed places: the control window's lies inside, the others move in.
        DesktopCase{"Small", {{0, 600, 800, 0}}, {300, 600, 545, 340}}),
    [](const ::testing::TestParamInfo<DesktopCase> &info) { return std::string(info.param.name); });

TEST_F(ModernWindowsTest, EnteringVRPutsTheShownWindowsThereAndLeavingBringsThemBack) {
    Run();
    Press(" Flight Data");
    const DesktopRect control = Geometry(ControlWindow());
    simhost::SetVREnabled(true);
    EXPECT_EQ(simhost::PlaceOfWindow(ControlWindow()), WindowPlace::VR);
    EXPECT_EQ(simhost::PlaceOfWindow(FlightData()), WindowPlace::VR);
    // A window shown in VR goes there too: the buttons work in the headset.
    Press(" Engine Data");
    EXPECT_EQ(simhost::PlaceOfWindow(EngineData()), WindowPlace::VR);
    std::set<XPWidgetID> drawn;
    for (const simhost::DrawOp &op : simhost::DrawScreen()) drawn.insert(op.Window);
    EXPECT_EQ(drawn, (std::set<XPWidgetID>{ControlWindow(), FlightData(), EngineData()})) << "the headset's view";

    simhost::SetVREnabled(false);
    for (XPWidgetID window : {ControlWindow(), FlightData(), EngineData()})
        EXPECT_EQ(simhost::PlaceOfWindow(window), WindowPlace::Simulator) << simhost::Descriptor(window);
    EXPECT_EQ(Geometry(ControlWindow()), control);
}

TEST_F(ModernWindowsTest, VROnAtRunPutsTheWindowsThere) {
    simhost::SetVREnabled(true);
    Run();
    EXPECT_EQ(simhost::PlaceOfWindow(ControlWindow()), WindowPlace::VR);
    Press(" Open File");
    EXPECT_EQ(simhost::PlaceOfWindow(simhost::FindWindow(kLoadTitle)), WindowPlace::VR);
}

TEST_F(ModernWindowsTest, PopOutAndBack) {
    simhost::SetDesktop({{0, 768, 1024, 0}}, 1.5);
    Run();
    Press(" Flight Data");
    const DesktopRect control = Geometry(ControlWindow());
    PickMenu("Pop Out Windows");
    EXPECT_EQ(simhost::PlaceOfWindow(ControlWindow()), WindowPlace::PoppedOut);
    EXPECT_EQ(simhost::PlaceOfWindow(FlightData()), WindowPlace::PoppedOut);
    // In the system's pixels, where the window was.
    EXPECT_EQ(simhost::PoppedOutGeometry(ControlWindow()), (DesktopRect{450, 900, 818, 510}));
    EXPECT_TRUE(simhost::DrawScreen().empty()) << "nothing left in the simulator";
    // The popped-out control window works; a data window shown now pops out too.
    Press(" Engine Data");
    EXPECT_EQ(simhost::PlaceOfWindow(EngineData()), WindowPlace::PoppedOut);
    EXPECT_FALSE(simhost::DrawPoppedOutWindow(EngineData()).empty());

    PickMenu("Windows Into Simulator");
    for (XPWidgetID window : {ControlWindow(), FlightData(), EngineData()})
        EXPECT_EQ(simhost::PlaceOfWindow(window), WindowPlace::Simulator) << simhost::Descriptor(window);
    EXPECT_EQ(Geometry(ControlWindow()), control);
}

TEST_F(ModernWindowsTest, AMovedWindowReopensWhereItWasLeft) {
    Run();
    Press(" Flight Data");
    const DesktopRect moved{20, 740, 265, 480};
    simhost::MoveWindow(ControlWindow(), moved);
    simhost::MoveWindow(FlightData(), {800, 700, 1000, 110});
    PickMenu("Quit");
    PickMenu("Run");
    EXPECT_EQ(Geometry(ControlWindow()), moved) << "a Run after Quit";
    Press(" Flight Data");
    EXPECT_EQ(Geometry(FlightData()), (DesktopRect{800, 700, 1000, 110}));
    // The buttons moved with their window.
    EXPECT_EQ(Geometry(ControlWidget(" Open File")), (DesktopRect{40, 700, 100, 678}));

    RestartSimulator();
    PickMenu("Run");
    EXPECT_EQ(Geometry(ControlWindow()), moved) << "the next session";
    EXPECT_TRUE(fs::is_regular_file(PreferencesFile()));
}

TEST_F(ModernWindowsTest, APoppedOutWindowPopsOutWhereItWasInTheNextSession) {
    Run();
    PickMenu("Pop Out Windows");
    const DesktopRect placed{100, 1000, 345, 740};
    simhost::MovePoppedOutWindow(ControlWindow(), placed);
    RestartSimulator();
    PickMenu("Run");
    ASSERT_EQ(simhost::PlaceOfWindow(ControlWindow()), WindowPlace::PoppedOut);
    EXPECT_EQ(simhost::PoppedOutGeometry(ControlWindow()), (DesktopRect{100, 768, 345, 508}))
        << "inside today's monitor";
}

TEST_F(ModernWindowsTest, APlaceSavedOffTodaysDesktopComesBackInsideIt) {
    WritePreferences(
        "control simulator 3000 3000 3245 2740 0 0 0 0\n"
        "flight-data simulator 12 34\n"
        "engine-data nowhere 0 0 1 1 0 0 0 0\n");
    simhost::SetDesktop({{-1920, 1080, 0, 0}}, 1.0);
    Run();
    const DesktopRect control = Geometry(ControlWindow());
    EXPECT_TRUE(simhost::DesktopBounds().Contains(control)) << Text(control);
    EXPECT_EQ(control.right - control.left, 245);
    EXPECT_EQ(control.top - control.bottom, 260);
    // Damaged lines are passed over: those windows open as on a fresh install.
    Press(" Flight Data");
    EXPECT_EQ(Geometry(FlightData()), (DesktopRect{-1260, 922, -1060, 332}));
}

// The plug-in lists the files of the folder its binary is in, whatever the folder's name.
TEST_F(ModernWindowsTest, TheFilesAreListedFromTheFolderOfThePluginsBinary) {
    const fs::path folder = fs::path(SystemPath()) / "Resources" / "plugins" / "Renamed";
    fs::create_directories(folder / "lin_x64");
    const fs::path binary = folder / "lin_x64" / fs::path(TARNWICK_PLUGIN_PATH).filename();
    fs::copy_file(TARNWICK_PLUGIN_PATH, binary);
    std::ofstream(folder / "there.frd", std::ios::binary) << std::string(772, '\0');
    WriteFile("not-here.frd", std::vector<unsigned char>(772, 0));
    std::string error;
    ASSERT_TRUE(simhost::LoadPlugin(binary.string(), &error)) << error;
    loaded_ = true;
    PickMenu("Run");
    Press(" Open File");
    XPWidgetID dialog = simhost::FindWindow(kLoadTitle);
    ASSERT_NE(dialog, nullptr);
    XPWidgetID box = nullptr;
    for (XPWidgetID child : simhost::Children(dialog))
        if (simhost::WidgetClass(child) == 0) box = child;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ListBoxProbe(box).DrawnRows(), std::vector<std::string>{"there.frd"});
}

class LegacyWindowsTest : public PluginTest {};

TEST_F(LegacyWindowsTest, BelowXPlane11TheWindowsStayAsTheyWere) {
    PickMenu("Run");
    EXPECT_FALSE(simhost::FeatureEnabled(kFeature));
    EXPECT_FALSE(simhost::HasHostWindow(ControlWindow()));
    EXPECT_EQ(simhost::MenuItems({"Tarnwick"}),
              (std::vector<std::string>{"Run", "Quit", "Fly From Here", "Record", "Stop Recording"}));
    EXPECT_EQ(Geometry(ControlWindow()), (DesktopRect{300, 600, 545, 340}));
    PickMenu("Quit");
    EXPECT_FALSE(fs::exists(fs::path(simhost::PrefsPath()).parent_path() / "Tarnwick.prf"));
}

}  // namespace
}  // namespace tarnwick::test
