// The main job: plays the sample flight through the real plug-in binary in the
// simulated host, the way a user would (Run, Open File, OK, Play), and reports
// what the simulator receives as the flight goes on.
//
//   play_sample_flight <lin.xpl> <flight.frd>
#include <XPStandardWidgets.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "simhost/driver.h"

namespace fs = std::filesystem;

namespace {

// Searches windows whose title starts with "Tarnwick", since rfind with position 0 is a prefix
// test. A matching window without the button doesn't end the search, and null means that none had
// it.
XPWidgetID ControlButton(const char *text) {
    for (XPWidgetID root : simhost::RootWidgets())
        if (simhost::Descriptor(root).rfind("Tarnwick", 0) == 0)
            if (XPWidgetID button = simhost::FindWidget(xpWidgetClass_Button, text, root)) return button;
    return nullptr;
}

// The text must match the button's caption as FindWidget compares it, which is why callers pass
// leading spaces such as " Open File". A missing button is reported here, so main only has to
// chain the results.
bool Click(const char *text) {
    XPWidgetID button = ControlButton(text);
    if (button == nullptr) {
        std::fprintf(stderr, "no button \"%s\"\n", text);
        return false;
    }
    simhost::Click(button);
    return true;
}

// Reads the first text field of the first matching window that has one. Without such a field the
// result is empty, which can't equal a record number, so main's end-of-flight test then fails.
std::string GotoFieldText() {
    for (XPWidgetID root : simhost::RootWidgets()) {
        if (simhost::Descriptor(root).rfind("Tarnwick", 0) != 0) continue;
        auto fields = simhost::FindWidgets(xpWidgetClass_TextField, nullptr, root);
        if (!fields.empty()) return simhost::Descriptor(fields.front());
    }
    return "";
}

void Report(double seconds) {
    std::printf("%6.1f s  point %6s  lat %10.6f  lon %11.6f  elev %7.1f m  hdg %6.1f  ias %6.1f kt  N1 %5.1f\n",
                seconds, GotoFieldText().c_str(), simhost::GetDatarefNumber("sim/flightmodel/position/latitude"),
                simhost::GetDatarefNumber("sim/flightmodel/position/longitude"),
                simhost::GetDatarefNumber("sim/flightmodel/position/elevation"),
                simhost::GetDatarefNumber("sim/flightmodel/position/psi"),
                simhost::GetDatarefNumber("sim/flightmodel/position/indicated_airspeed"),
                simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_N1_").at(0));
}

// A simulator folder of its own, with the flight in the plug-in's folder.
std::string PrepareSimulatorFolder(const std::string &flight) {
    // The random suffix keeps concurrent runs apart, which matters because main deletes this whole
    // tree at the end.
    const fs::path root = fs::temp_directory_path() / ("tarnwick-demo-" + std::to_string(std::random_device()()));
    const fs::path plugin = root / "Resources" / "plugins" / "Tarnwick";
    fs::create_directories(plugin);
    fs::copy_file(flight, plugin / fs::path(flight).filename(), fs::copy_options::overwrite_existing);
    // Ends with the system's own separator, as the simulator reports it.
    return (root / "").string();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <lin.xpl> <flight.frd>\n", argv[0]);
        return 2;
    }
    // The folder has to be filled and set as the system path before the plug-in loads, so that its
    // start already sees this tree.
    const std::string simulator = PrepareSimulatorFolder(argv[2]);
    simhost::SetSystemPath(simulator);
    std::string error;
    if (!simhost::LoadPlugin(argv[1], &error)) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const simhost::PluginIdentity identity = simhost::LoadedPluginIdentity();
    std::printf("Loaded %s (%s): %s\n", identity.Name.c_str(), identity.Signature.c_str(),
                identity.Description.c_str());

    // The steps are chained with &&, so a failed menu pick or click stops the later ones, and the
    // dialog can only be looked up after Open File was clicked.
    bool ok = simhost::PickMenuItem({"Tarnwick", "Run"}) && Click(" Open File");
    XPWidgetID dialog = simhost::FindWindow("Load Flight Data File");
    ok = ok && dialog != nullptr;
    if (ok) {
        std::printf("File dialog offers: %s\n",
                    simhost::Descriptor(simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog)).c_str());
        simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
        // Lets a simulated second pass after OK before the playback buttons are pressed.
        simhost::AdvanceTime(1.0);
        ok = Click(" Flight Data") && Click(" >");
    }
    if (!ok) {
        std::fprintf(stderr, "could not start playback\n");
        return 1;
    }

    std::printf("Playing at 25 data points a second:\n");
    // Integer division happens before the cast, so a trailing partial record isn't counted.
    const double records = static_cast<double>(fs::file_size(argv[2]) / 772);
    // Three extra seconds leave room past the last record. With 10250 records this gives 410 + 3 =
    // 413 s.
    const double duration = records / 25.0 + 3.0;
    // Time moves in whole ten-second steps, so the run may overshoot the duration: 413 s takes 42
    // steps and ends at 420 s.
    for (double t = 0; t < duration; t += 10.0) {
        simhost::AdvanceTime(10.0);
        Report(t + 10.0);
    }
    simhost::PickMenuItem({"Tarnwick", "Quit"});
    // Records are numbered from zero, so a flight of 10250 records must end with 10249 in the
    // field. The field is read after Quit but before the plug-in is unloaded.
    const bool reachedEnd = GotoFieldText() == std::to_string(static_cast<long>(records) - 1);
    const bool clean = simhost::Faults().empty();
    std::printf("Quit: overrides off, gear handle %g. Played to the last data point: %s. Host faults: %zu\n",
                simhost::GetDatarefNumber("sim/cockpit/switches/gear_handle_status"), reachedEnd ? "yes" : "no",
                simhost::Faults().size());
    simhost::UnloadPlugin();
    fs::remove_all(simulator);
    // Success needs both the last record reached and no host faults, so a script can rely on the
    // exit code alone.
    return reachedEnd && clean ? 0 : 1;
}
