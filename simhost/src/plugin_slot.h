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
    // The owner id of what the loaded plug-in creates; 0 when none is loaded.
    int Owner() const { return owner_; }
    const PluginIdentity &Identity() const { return identity_; }
    const Leftovers &LastLeftovers() const { return leftovers_; }

    bool Load(const std::string &path, std::string *error);
    void Unload();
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
    StartFunction start_ = nullptr;
    StopFunction stop_ = nullptr;
    EnableFunction enable_ = nullptr;
    DisableFunction disable_ = nullptr;
    ReceiveFunction receive_ = nullptr;
};

}  // namespace simhost
