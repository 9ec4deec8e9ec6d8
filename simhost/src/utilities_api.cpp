// XPLMUtilities (system path, versions, directory listing, debug log),
// XPLMWorldToLocal, and the driver's host facts.
#include <XPLMGraphics.h>
#include <XPLMPlugin.h>
#include <XPLMUtilities.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host.h"
#include "local_frame.h"

namespace simhost {
namespace {

// The size counts the terminator, so the longest path that XPLMGetSystemPath and XPLMGetPrefsPath
// can hand over whole is 511 characters.
constexpr std::size_t kSystemPathBufferSize = 512;

// The names in a folder, sorted byte-wise so that listings are deterministic.
bool ListFolder(const char *folder, std::vector<std::string> &names) {
    // With an error code, a missing or unreadable folder ends in a false return instead of an
    // exception crossing the C interface.
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return false;
    for (const auto &entry : entries) names.push_back(entry.path().filename().string());
    // The iteration order of a folder is unspecified. XPLMGetDirectoryContents lists it afresh on
    // each call, so paging with inFirstReturn depends on this fixed order.
    std::sort(names.begin(), names.end());
    return true;
}

// The reference point's datarefs, found by handle after the first look-up
// (the plug-in converts a position every frame).
double ReferenceDegrees(const char *name, void *&handle) {
    DatarefStore &datarefs = TheHost().datarefs;
    const Dataref *ref = datarefs.ByHandle(handle);
    // The name is compared too, so a handle that now leads to a different dataref is looked up
    // again rather than read.
    if (ref == nullptr || ref->name != name) {
        handle = datarefs.Find(name);
        ref = datarefs.ByHandle(handle);
    }
    // A dataref that does not exist counts as 0 degrees.
    return ref != nullptr ? ref->scalar : 0.0;
}

}  // namespace

// The path is converted once, on the way in: PrefsPath appends "Output" to it with no separator of
// its own, and XPLMGetSystemPath copies it as stored.
void SetSystemPath(const std::string &path) { TheHost().facts.systemPath = AsFolderPath(path); }

void SetVersions(int xplaneVersion, int xplmVersion) {
    TheHost().facts.xplaneVersion = xplaneVersion;
    TheHost().facts.xplmVersion = xplmVersion;
}

std::string DebugLog() { return TheHost().diagnostics.Log(); }

}  // namespace simhost

using namespace simhost;

void XPLMGetSystemPath(char *outSystemPath) {
    Host &host = HostFor("XPLMGetSystemPath");
    if (outSystemPath == nullptr) {
        host.diagnostics.Fault("XPLMGetSystemPath: null buffer");
        return;
    }
    const std::string &path = host.facts.systemPath;
    // One byte is kept for the terminator. A path of 600 characters gives 511 copied and the zero
    // at index 511; the fault is recorded, but the caller still gets the shortened text.
    const std::size_t copied = std::min(path.size(), kSystemPathBufferSize - 1);
    if (copied < path.size()) host.diagnostics.Fault("XPLMGetSystemPath: the system path does not fit in 512 bytes");
    std::memcpy(outSystemPath, path.data(), copied);
    outSystemPath[copied] = '\0';
}

void XPLMGetVersions(int *outXPlaneVersion, int *outXPLMVersion, XPLMHostApplicationID *outHostID) {
    Host &host = HostFor("XPLMGetVersions");
    if (outXPlaneVersion != nullptr) *outXPlaneVersion = host.facts.xplaneVersion;
    if (outXPLMVersion != nullptr) *outXPLMVersion = host.facts.xplmVersion;
    if (outHostID != nullptr) *outHostID = xplm_Host_XPlane;
}

// Packs the names one after another, each with its terminator, and points outIndices at their
// starts. The result is 1 only if the folder was listed and every name from inFirstReturn on was
// returned; after a 0, a caller can continue from inFirstReturn plus the returned count.
int XPLMGetDirectoryContents(const char *inDirectoryPath, int inFirstReturn, char *outFileNames, int inFileNameBufSize,
                             char **outIndices, int inIndexCount, int *outTotalFiles, int *outReturnedFiles) {
    Host &host = HostFor("XPLMGetDirectoryContents");
    std::vector<std::string> names;
    const bool listed = inDirectoryPath != nullptr && ListFolder(inDirectoryPath, names);
    if (inDirectoryPath == nullptr) host.diagnostics.Fault("XPLMGetDirectoryContents: null folder");
    const std::size_t first = static_cast<std::size_t>(std::max(inFirstReturn, 0));
    // Without a name buffer the room is 0, so the loop stops at the first name and the call only
    // reports the total.
    const std::size_t room = outFileNames != nullptr ? static_cast<std::size_t>(std::max(inFileNameBufSize, 0)) : 0;
    // Without an index array there is no limit on slots, and only the buffer's room ends the loop.
    const std::size_t slots = outIndices != nullptr ? static_cast<std::size_t>(std::max(inIndexCount, 0)) : SIZE_MAX;
    std::size_t used = 0;
    std::size_t returned = 0;
    for (std::size_t i = first; i < names.size(); ++i) {
        const std::string &name = names[i];
        // used never exceeds room, so the subtraction cannot wrap. With room for 10 bytes, "a.txt"
        // takes 6; "b.txt" needs 6 of the remaining 4, so one name is returned and the result is
        // 0.
        if (returned == slots || name.size() + 1 > room - used) break;
        std::memcpy(outFileNames + used, name.c_str(), name.size() + 1);
        if (outIndices != nullptr) outIndices[returned] = outFileNames + used;
        used += name.size() + 1;
        ++returned;
    }
    // The total covers the whole folder, including the names before inFirstReturn.
    if (outTotalFiles != nullptr) *outTotalFiles = static_cast<int>(names.size());
    if (outReturnedFiles != nullptr) *outReturnedFiles = static_cast<int>(returned);
    // Starting past the end must not wrap the unsigned subtraction. With 3 names and a start of 5,
    // nothing is wanted, nothing is returned and the result is 1.
    const std::size_t wanted = names.size() > first ? names.size() - first : 0;
    return listed && returned == wanted ? 1 : 0;
}

void XPLMDebugString(const char *inString) {
    Host &host = HostFor("XPLMDebugString");
    if (inString != nullptr) host.diagnostics.Log(inString);
}

void XPLMWorldToLocal(double inLatitude, double inLongitude, double inAltitude, double *outX, double *outY,
                      double *outZ) {
    HostFor("XPLMWorldToLocal");
    Host &host = TheHost();
    // The reference is read on every call, so a change to either dataref applies to the next
    // conversion. Each has its own cached handle.
    const ReferencePoint reference{ReferenceDegrees("sim/flightmodel/position/lat_ref", host.facts.latRefHandle),
                                   ReferenceDegrees("sim/flightmodel/position/lon_ref", host.facts.lonRefHandle)};
    const LocalPoint local = LocalFromWorld(reference, {inLatitude, inLongitude, inAltitude});
    if (outX != nullptr) *outX = local.x;
    if (outY != nullptr) *outY = local.y;
    if (outZ != nullptr) *outZ = local.z;
}

namespace {

constexpr std::size_t kPluginInfoSize = 256;

// Copies a text into a host buffer of the given size, cut to fit and terminated.
void CopyOut(const std::string &text, char *out, std::size_t size) {
    if (out == nullptr) return;
    // The size must be at least 1, or the subtraction would wrap; the callers pass 512 and 256.
    const std::size_t copied = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
}

}  // namespace

namespace simhost {

std::string PrefsPath() {
    const std::string &system = TheHost().facts.systemPath;
    return system + "Output" + DirectorySeparator + "preferences" + DirectorySeparator + "X-Plane.prf";
}

}  // namespace simhost

void XPLMGetPrefsPath(char *outPrefsPath) {
    Host &host = HostFor("XPLMGetPrefsPath");
    if (outPrefsPath == nullptr) {
        host.diagnostics.Fault("XPLMGetPrefsPath: null buffer");
        return;
    }
    const std::string path = PrefsPath();
    // A path of exactly 512 characters is already too long because of the terminator; CopyOut then
    // cuts it to 511.
    if (path.size() >= kSystemPathBufferSize)
        host.diagnostics.Fault("XPLMGetPrefsPath: the path does not fit in 512 bytes");
    CopyOut(path, outPrefsPath, kSystemPathBufferSize);
}

XPLMPluginID XPLMGetMyID(void) { return HostFor("XPLMGetMyID").plugin.Owner(); }

// An unknown id is a fault, yet the outputs are still written, as empty strings. Null outputs are
// skipped by CopyOut.
void XPLMGetPluginInfo(XPLMPluginID inPlugin, char *outName, char *outFilePath, char *outSignature,
                       char *outDescription) {
    Host &host = HostFor("XPLMGetPluginInfo");
    PluginIdentity identity;
    std::string path;
    if (inPlugin == XPLM_PLUGIN_XPLANE) {
        identity.Name = "X-Plane";
        path = host.facts.systemPath;
    } else if (host.plugin.Loaded() && inPlugin == host.plugin.Owner()) {
        identity = host.plugin.Identity();
        std::error_code ignored;
        // The plug-in may have been loaded by a relative path. If it cannot be made absolute, the
        // error code overload yields an empty path instead of throwing.
        path = std::filesystem::absolute(host.plugin.Path(), ignored).string();
    } else {
        host.diagnostics.Fault("XPLMGetPluginInfo: no plug-in with id " + std::to_string(inPlugin));
    }
    CopyOut(identity.Name, outName, kPluginInfoSize);
    CopyOut(path, outFilePath, kPluginInfoSize);
    CopyOut(identity.Signature, outSignature, kPluginInfoSize);
    CopyOut(identity.Description, outDescription, kPluginInfoSize);
}
