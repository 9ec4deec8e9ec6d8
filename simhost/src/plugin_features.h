#pragma once
// Features a plug-in switches on for itself (XPLMEnableFeature).
#include <set>
#include <string>

namespace simhost {

constexpr const char *kNativeWidgetWindows = "XPLM_USE_NATIVE_WIDGET_WINDOWS";

class Features {
public:
    static bool Known(const std::string &name);
    bool Enabled(const std::string &name) const { return enabled_.count(name) != 0; }
    void Enable(const std::string &name, bool on);
    void Clear() { enabled_.clear(); }

private:
    std::set<std::string> enabled_;
};

}  // namespace simhost
