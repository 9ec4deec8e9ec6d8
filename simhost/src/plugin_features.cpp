// XPLMHasFeature, XPLMIsFeatureEnabled, XPLMEnableFeature. The host knows the
// features and keeps the switches; it does not change its paths or windows by
// them.
#include "plugin_features.h"

#include <XPLMPlugin.h>

#include "host.h"

namespace simhost {
namespace {

const char *const kKnownFeatures[] = {"XPLM_USE_NATIVE_PATHS", "XPLM_USE_NATIVE_WIDGET_WINDOWS"};

}  // namespace

// The match is exact, including case.
bool Features::Known(const std::string &name) {
    for (const char *known : kKnownFeatures)
        if (name == known) return true;
    return false;
}

// The set holds the names that are on, so a missing name means off and repeating a call changes
// nothing. Names are not checked here; XPLMEnableFeature turns unknown ones away first.
void Features::Enable(const std::string &name, bool on) {
    if (on) {
        enabled_.insert(name);
    } else {
        enabled_.erase(name);
    }
}

bool FeatureEnabled(const std::string &name) { return TheHost().features.Enabled(name); }

}  // namespace simhost

using namespace simhost;

int XPLMHasFeature(const char *inFeature) {
    // Called for the record it makes; the answer does not depend on the host's state.
    HostFor("XPLMHasFeature");
    return inFeature != nullptr && Features::Known(inFeature) ? 1 : 0;
}

int XPLMIsFeatureEnabled(const char *inFeature) {
    Host &host = HostFor("XPLMIsFeatureEnabled");
    // Null is tested first because a std::string cannot be made from it. A feature that was never
    // switched on gives 0.
    return inFeature != nullptr && host.features.Enabled(inFeature) ? 1 : 0;
}

void XPLMEnableFeature(const char *inFeature, int inEnable) {
    Host &host = HostFor("XPLMEnableFeature");
    if (inFeature == nullptr || !Features::Known(inFeature)) {
        host.diagnostics.Log(std::string("XPLMEnableFeature: no feature named ") + (inFeature ? inFeature : "(null)") +
                             "\n");
        return;
    }
    host.features.Enable(inFeature, inEnable != 0);
}
