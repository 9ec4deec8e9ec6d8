/*
 * Builds the process's one simulated host for a chosen profile and keeps it in a single slot that
 * CurrentHost mirrors. The first TheHost() call makes a legacy host through MakeHost, while
 * ResetHost swaps in a new one. In the X-Plane profiles each frame end advances the clock and
 * passes the result to the model.
 */
#include "host.h"

#include "simhost/driver.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dataref_tables.h"

namespace simhost {
namespace {

constexpr int kMostFramesPerSecond = 1000;

}  // namespace

// Legacy gets a rate of 0; elsewhere the rate is held to 1 to 1000, so 0 becomes 1 and 5000
// becomes 1000.
Host::Host(Profile chosen, int framesPerSecond)
    : profile(chosen),
      flightLoops(chosen == Profile::Legacy ? 0 : std::clamp(framesPerSecond, 1, kMostFramesPerSecond)) {
    switch (profile) {
    // The version facts keep their defaults here, 10510 and 210.
    case Profile::Legacy: AddStandardDatarefs(datarefs); break;
    case Profile::XPlane11:
        AddPublishedDatarefs(datarefs, kDatarefTable11);
        facts.xplaneVersion = 11000;
        facts.xplmVersion = 300;
        break;
    case Profile::XPlane12:
        AddPublishedDatarefs(datarefs, kDatarefTable12);
        facts.xplaneVersion = 12100;
        facts.xplmVersion = 400;
        break;
    }
    if (Strict()) {
        SetStartValues(datarefs);
        clock.Configure(datarefs);
        model.Configure(datarefs);
        // This callback and the frame-end one capture this, so the Host must stay at its address
        // while they can run.
        model.SetFaultReporter([this](const std::string &what) { diagnostics.Fault(what); });
        flightLoops.SetFrameEnd([this](double seconds) {
            const SimulatorClock::Step step = clock.Advance(seconds);
            model.Step(step.flown, step.simulated);
        });
    }
    // If the current folder can't be read, current_path returns an empty path instead of throwing,
    // and systemPath is then just the separator.
    std::error_code ignored;
    facts.systemPath = AsFolderPath(std::filesystem::current_path(ignored).string());
}

std::string AsFolderPath(std::string path) {
    // Windows takes '/' as a separator too.
    const bool endsWithSeparator = !path.empty() && (path.back() == '/' || path.back() == DirectorySeparator);
    if (!endsWithSeparator) path += DirectorySeparator;
    return path;
}

std::string PluginNameForLog(const Host &host) {
    if (!host.plugin.Identity().Name.empty()) return host.plugin.Identity().Name;
    return host.plugin.Path().empty() ? std::string("a plug-in") : host.plugin.Path();
}

namespace {

std::unique_ptr<Host> &HostSlot() {
    static std::unique_ptr<Host> host;
    return host;
}

}  // namespace

Host *CurrentHost = nullptr;

Host &MakeHost() {
    std::unique_ptr<Host> &host = HostSlot();
    if (!host) host = std::make_unique<Host>();
    CurrentHost = host.get();
    return *host;
}

void ResetHost() { ResetHost(Profile::Legacy); }

// References to the old host dangle after this call. Unloading comes first, while CurrentHost
// still points at the host whose plug-in is being stopped.
void ResetHost(Profile profile, int framesPerSecond) {
    std::unique_ptr<Host> &host = HostSlot();
    if (host && host->plugin.Loaded()) UnloadPlugin();
    CurrentHost = nullptr;
    host.reset();
    host = std::make_unique<Host>(profile, framesPerSecond);
    CurrentHost = host.get();
}

Profile HostProfile() { return TheHost().profile; }
int FramesPerSecond() { return TheHost().flightLoops.FramesPerSecond(); }

const char *ProfileName(Profile profile) {
    switch (profile) {
    case Profile::XPlane11: return "xp11";
    case Profile::XPlane12: return "xp12";
    case Profile::Legacy: break;
    }
    return "legacy";
}

// Leaves *profile untouched when no name matches; the match is exact, so "XP11" fails.
bool ProfileFromName(const std::string &name, Profile *profile) {
    for (Profile candidate : {Profile::Legacy, Profile::XPlane11, Profile::XPlane12}) {
        if (name != ProfileName(candidate)) continue;
        *profile = candidate;
        return true;
    }
    return false;
}

// Only reports the fault: control returns and the caller carries on.
void CheckWindowWorkPhase(Host &host, const char *function) {
    if (host.flightLoops.InAfterFlightModelPhase())
        host.diagnostics.Fault(std::string(function) + ": window work in the after-flight-model phase");
}

Host &HostFor(const char *function) {
    Host &host = TheHost();
    host.diagnostics.Record(function);
    return host;
}

}  // namespace simhost
