#include "host/host_facts.h"

#include <XPLMPlugin.h>
#include <XPLMUtilities.h>

#include <cstdio>
#include <cstring>

#include "tarnwick/version.h"

namespace tarnwick {

namespace {

constexpr int PluginDirectorySize = 255;

char PluginDirectoryText[PluginDirectorySize];
bool PluginDirectoryUsable = false;
// The separator the host's system path ends with ('/' or '\\').
char DirectorySeparator = '/';
int XPlaneVersion = 0;
float InitialAircraftValues[AircraftRefCount];
// acf_flap_dn: the up position and at most nine detents.
constexpr int kFlapAngleCount = 10;
int FlapDetentCount = 0;
float FlapDetentAngles[kFlapAngleCount];
float SpoilerTravel = 0.0f;

// The host documents a system path buffer of at least 512 bytes.
constexpr int kSystemPathSize = 1024;
// XPLMGetPluginInfo's buffers.
constexpr int kPluginInfoSize = 256;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The length of the path's folder part, its last separator included; 0 when it has none.
std::size_t FolderLength(const char *path, std::size_t length) {
    while (length > 0 && !IsSeparator(path[length - 1])) --length;
    return length;
}

// The platform folders the simulator loads a fat plug-in's binary from.
bool IsPlatformFolder(const char *name, std::size_t length) {
    const char suffix[] = "_x64";
    const std::size_t suffixLength = sizeof suffix - 1;
    if (length == 2 && std::memcmp(name, "64", 2) == 0) return true;
    return length > suffixLength && std::memcmp(name + length - suffixLength, suffix, suffixLength) == 0;
}

// From X-Plane 11 on, the folder the user copied the plug-in into: the one
// holding its binary, or above the binary's platform folder ("64",
// "win_x64", ...). False when the host names no usable path.
bool BuildPluginDirectoryFromBinary() {
    char binary[kPluginInfoSize] = {};
    XPLMGetPluginInfo(XPLMGetMyID(), nullptr, binary, nullptr, nullptr);
    binary[kPluginInfoSize - 1] = '\0';
    std::size_t length = FolderLength(binary, std::strlen(binary));
    if (length == 0) return false;
    const std::size_t parent = FolderLength(binary, length - 1);
    if (parent > 0 && IsPlatformFolder(binary + parent, length - 1 - parent)) length = parent;
    if (length + 1 > static_cast<std::size_t>(PluginDirectorySize)) return false;
    DirectorySeparator = binary[length - 1];
    std::memcpy(PluginDirectoryText, binary, length);
    PluginDirectoryText[length] = '\0';
    PluginDirectoryUsable = true;
    return true;
}

}  // namespace

const char *PluginDirectory() { return PluginDirectoryText; }

bool IsPluginDirectoryUsable() { return PluginDirectoryUsable; }

int SimulatorVersion() { return XPlaneVersion; }

bool IsXPlane11OrLater() { return XPlaneVersion >= 11000; }

bool IsXPlane12OrLater() { return XPlaneVersion >= 12000; }

// A ref outside 0 to AircraftRefCount - 1 gives 0 instead of reading beyond the array.
float InitialAircraftValue(int ref) { return ref >= 0 && ref < AircraftRefCount ? InitialAircraftValues[ref] : 0.0f; }

int InitialFlapDetentCount() { return FlapDetentCount; }

float InitialFlapDetentAngle(int detent) {
    return detent >= 0 && detent < kFlapAngleCount ? FlapDetentAngles[detent] : 0.0f;
}

float InitialSpoilerTravel() { return SpoilerTravel; }

void BuildPluginDirectory() {
    PluginDirectoryText[0] = '\0';
    PluginDirectoryUsable = false;
    if (IsXPlane11OrLater() && BuildPluginDirectoryFromBinary()) return;
    char systemPath[kSystemPathSize] = {};
    XPLMGetSystemPath(systemPath);
    systemPath[kSystemPathSize - 1] = '\0';
    const std::size_t length = std::strlen(systemPath);
    if (length > 0 &&
        (systemPath[length - 1] == '/' || systemPath[length - 1] == '\\' || systemPath[length - 1] == ':'))
        DirectorySeparator = systemPath[length - 1];

    const char s = DirectorySeparator;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "Resources%cplugins%c%s%c", s, s, TARNWICK_PRODUCT_NAME, s);
    PluginDirectoryText[0] = '\0';
    PluginDirectoryUsable = false;
    if (length + std::strlen(suffix) + 1 > static_cast<std::size_t>(PluginDirectorySize)) return;
    std::memcpy(PluginDirectoryText, systemPath, length);
    std::memcpy(PluginDirectoryText + length, suffix, std::strlen(suffix) + 1);
    PluginDirectoryUsable = true;
}

void ReadSimulatorVersion() {
    int xplmVersion = 0;
    XPLMHostApplicationID hostId = 0;
    XPLMGetVersions(&XPlaneVersion, &xplmVersion, &hostId);
}

void ReadInitialAircraftValues() {
    for (int i = 0; i < AircraftRefCount; ++i) InitialAircraftValues[i] = XPLMGetDataf(Datarefs().Aircraft[i]);
    if (!IsXPlane11OrLater()) return;
    const DatarefHandles &refs = Datarefs();
    FlapDetentCount = XPLMGetDatai(refs.Cockpit[CockpitFlapDetentCount]);
    for (float &angle : FlapDetentAngles) angle = 0.0f;
    XPLMGetDatavf(refs.Cockpit[CockpitFlapDetentAngles], FlapDetentAngles, 0, kFlapAngleCount);
    SpoilerTravel = XPLMGetDataf(refs.Cockpit[CockpitSpoilerUp]);
}

}  // namespace tarnwick
