// Loading a plug-in binary the way the simulator does: dlopen (LoadLibrary on
// Windows), the five entry points, start and enable; disabling and enabling
// it as the plug-in admin does; and unloading it with everything it left
// behind.
#include "plugin_slot.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>

#include "host.h"

#include <XPLMPlugin.h>

namespace simhost {
namespace {

#if defined(_WIN32)
std::string LastSystemError() {
    // Read before anything else, as a later system call could replace the code.
    const DWORD code = GetLastError();
    char text[512] = {};
    // No arguments are supplied for placeholders in the message, so they must be left as they are.
    // If the system has no text, length is 0 and the result gives just the number.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && std::strchr("\r\n .", reason.back()) != nullptr) reason.pop_back();
    return "LoadLibrary failed with error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason);
}

void *OpenLibrary(const std::string &path, std::string *error) {
    HMODULE library = LoadLibraryA(path.c_str());
    if (library == nullptr && error != nullptr) *error = LastSystemError();
    return reinterpret_cast<void *>(library);
}

void *FindSymbol(void *library, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
void *OpenLibrary(const std::string &path, std::string *error) {
    // RTLD_NOW makes a missing function fail here, with a reason, instead of at its first call.
    // RTLD_LOCAL keeps the plug-in's symbols from resolving those of libraries loaded later.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && error != nullptr) {
        const char *reason = dlerror();
        *error = reason != nullptr ? reason : "dlopen failed";
    }
    return library;
}

void *FindSymbol(void *library, const char *name) { return dlsym(library, name); }

void CloseLibrary(void *library) { dlclose(library); }
#endif

constexpr std::size_t kIdentityBufferSize = 256;

template <typename Function>
bool Bind(void *library, const char *name, Function &function, std::string *error) {
    function = reinterpret_cast<Function>(FindSymbol(library, name));
    if (function != nullptr) return true;
    if (error != nullptr) *error = std::string("the plug-in does not export ") + name;
    return false;
}

// The buffer must be kIdentityBufferSize long. Its last byte is overwritten, so a plug-in that
// filled it without a terminator still gives a string of at most 255 characters.
std::string Terminated(char *buffer) {
    buffer[kIdentityBufferSize - 1] = '\0';
    return buffer;
}

}  // namespace

// Opens, binds, starts and enables in that order. A step that fails undoes the earlier ones, so
// the slot is empty again and can take another plug-in. error may be null.
bool PluginSlot::Load(const std::string &path, std::string *error) {
    if (Loaded()) {
        if (error != nullptr) *error = "a plug-in is already loaded";
        return false;
    }
    library_ = OpenLibrary(path, error);
    if (library_ == nullptr) return false;
    path_ = path;
    if (!BindEntryPoints(error)) {
        Close();
        return false;
    }
    // Set before XPluginStart runs, because menus and items made in there are marked with this
    // number. Each load that gets this far takes a new one, so two loads never share an owner.
    owner_ = nextOwner_++;
    char name[kIdentityBufferSize] = {};
    char signature[kIdentityBufferSize] = {};
    char description[kIdentityBufferSize] = {};
    // A plug-in that fails to start is not sent XPluginStop, but whatever it registered before
    // returning 0 is still removed.
    if (start_(name, signature, description) == 0) {
        if (error != nullptr) *error = "XPluginStart returned 0";
        ReleaseEverythingOwned();
        Close();
        return false;
    }
    identity_ = PluginIdentity{Terminated(name), Terminated(signature), Terminated(description)};
    if (!Enable()) {
        // A plug-in that refuses to be enabled is stopped and unloaded again.
        if (error != nullptr) *error = "XPluginEnable returned 0";
        stop_();
        ReleaseEverythingOwned();
        Close();
        return false;
    }
    return true;
}

// Stops at the first missing export, so error names that one. Pointers already bound stay set
// until Close clears them.
bool PluginSlot::BindEntryPoints(std::string *error) {
    return Bind(library_, "XPluginStart", start_, error) && Bind(library_, "XPluginStop", stop_, error) &&
           Bind(library_, "XPluginEnable", enable_, error) && Bind(library_, "XPluginDisable", disable_, error) &&
           Bind(library_, "XPluginReceiveMessage", receive_, error);
}

// The plug-in's own disable and stop run first, while its code is still loaded; then the host
// drops what is left, and the library goes last.
void PluginSlot::Unload() {
    if (!Loaded()) return;
    Disable();
    stop_();
    ReleaseEverythingOwned();
    Close();
}

void PluginSlot::Disable() {
    if (!Enabled()) return;
    disable_();
    enabled_ = false;
}

bool PluginSlot::Enable() {
    if (!Loaded()) return false;
    // An enabled plug-in is not called again. One that returns 0 stays loaded but disabled when
    // the driver asked; only Load unloads it for that.
    if (!enabled_) enabled_ = enable_() != 0;
    return enabled_;
}

void PluginSlot::Receive(int from, int message, void *param) {
    if (Enabled()) receive_(from, message, param);
}

// Must run before Close, which resets owner_. The counts stay in leftovers_ after the library is
// gone, for LeftBehindAtLastUnload; menus are removed without being counted.
void PluginSlot::ReleaseEverythingOwned() {
    // The plug-in's code is about to go: nothing may call into it any more.
    Host &host = TheHost();
    leftovers_.FlightLoops = host.flightLoops.RemoveOwnedBy(owner_);
    leftovers_.Widgets = host.widgets.RemoveOwnedBy(owner_);
    host.menus.RemoveOwnedBy(owner_);
}

// Ends both a failed load and a normal unload. The entry points are nulled because they would
// otherwise point into a library that is no longer held.
void PluginSlot::Close() {
    if (library_ != nullptr) CloseLibrary(library_);
    library_ = nullptr;
    owner_ = 0;
    enabled_ = false;
    identity_ = PluginIdentity();
    path_.clear();
    // The switches were set by the plug-in for itself, so the next one starts with none on.
    TheHost().features.Clear();
    start_ = nullptr;
    stop_ = nullptr;
    enable_ = nullptr;
    disable_ = nullptr;
    receive_ = nullptr;
}

// Driver.

bool LoadPlugin(const std::string &path, std::string *error) { return TheHost().plugin.Load(path, error); }
void UnloadPlugin() { TheHost().plugin.Unload(); }
PluginIdentity LoadedPluginIdentity() { return TheHost().plugin.Identity(); }
Leftovers LeftBehindAtLastUnload() { return TheHost().plugin.LastLeftovers(); }
void SendPluginMessage(int from, int message, void *param) { TheHost().plugin.Receive(from, message, param); }
void SendPlaneLoaded(int index) {
    // The index travels in the pointer's value and is no address; intptr_t widens it to pointer
    // size first.
    SendPluginMessage(XPLM_PLUGIN_XPLANE, XPLM_MSG_PLANE_LOADED,
                      reinterpret_cast<void *>(static_cast<intptr_t>(index)));
}
void DisablePlugin() { TheHost().plugin.Disable(); }
bool EnablePlugin() { return TheHost().plugin.Enable(); }
bool PluginEnabled() { return TheHost().plugin.Enabled(); }

}  // namespace simhost
