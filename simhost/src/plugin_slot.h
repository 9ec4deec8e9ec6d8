#pragma once
// The plug-in binary loaded into the host and its five entry points.
#include <string>

#include "simhost/driver.h"

namespace simhost {

class PluginSlot {
public:
    using StartFunction = int (*)(char *, char *, char *);
    using StopFunction = void (*)();
    using EnableFunction = int (*)();
    using DisableFunction = void (*)();
    using ReceiveFunction = void (*)(int, int, void *);

    bool Loaded() const { return library_ != nullptr; }
    bool Enabled() const { return Loaded() && enabled_; }
    // Whether the host may call code of this owner: not while it is the
    // loaded plug-in's and that plug-in is disabled.
    bool MayCall(int owner) const { return !Loaded() || owner != owner_ || enabled_; }
    // The owner id of what the loaded plug-in creates; 0 when none is loaded.
    int Owner() const { return owner_; }
    const PluginIdentity &Identity() const { return identity_; }
    const std::string &Path() const { return path_; }
    const Leftovers &LastLeftovers() const { return leftovers_; }

    bool Load(const std::string &path, std::string *error);
    void Unload();
    // The plug-in admin's switch: XPluginDisable only when enabled; XPluginEnable
    // only when disabled, its result deciding whether the plug-in is enabled.
    void Disable();
    bool Enable();
    void Receive(int from, int message, void *param);

private:
    Leftovers leftovers_;
    bool BindEntryPoints(std::string *error);
    void ReleaseEverythingOwned();
    void Close();

    void *library_ = nullptr;
    int owner_ = 0;
    int nextOwner_ = 1;
    bool enabled_ = false;
    PluginIdentity identity_;
    std::string path_;
    StartFunction start_ = nullptr;
    StopFunction stop_ = nullptr;
    EnableFunction enable_ = nullptr;
    DisableFunction disable_ = nullptr;
    ReceiveFunction receive_ = nullptr;
};

}  // namespace simhost
