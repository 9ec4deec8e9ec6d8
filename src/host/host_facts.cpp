#include "host/host_facts.h"

#include <XPLMUtilities.h>

#include <cstdio>
#include <cstring>

#include "tarnwick/version.h"

namespace tarnwick {

char PluginDirectory[PluginDirectorySize];
int PluginDirectoryUsable = 0;
char DirectorySeparator = '/';
int XPlaneVersion = 0;
float InitialAircraftValues[AircraftRefCount];

namespace {

// The host documents a system path buffer of at least 512 bytes.
constexpr int kSystemPathSize = 1024;

}  // namespace

void BuildPluginDirectory() {
    char systemPath[kSystemPathSize] = {};
    XPLMGetSystemPath(systemPath);
    systemPath[kSystemPathSize - 1] = '\0';
    const std::size_t length = std::strlen(systemPath);
    if (length > 0 && (systemPath[length - 1] == '/' || systemPath[length - 1] == '\\' ||
                       systemPath[length - 1] == ':'))
        DirectorySeparator = systemPath[length - 1];

    const char s = DirectorySeparator;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "Resources%cplugins%c%s%c", s, s, TARNWICK_PRODUCT_NAME, s);
    PluginDirectory[0] = '\0';
    PluginDirectoryUsable = 0;
    if (length + std::strlen(suffix) + 1 > static_cast<std::size_t>(PluginDirectorySize)) return;
    std::memcpy(PluginDirectory, systemPath, length);
    std::memcpy(PluginDirectory + length, suffix, std::strlen(suffix) + 1);
    PluginDirectoryUsable = 1;
}

void ReadSimulatorVersion() {
    int xplmVersion = 0;
    XPLMHostApplicationID hostId = 0;
    XPLMGetVersions(&XPlaneVersion, &xplmVersion, &hostId);
}

void ReadInitialAircraftValues() {
    for (int i = 0; i < AircraftRefCount; ++i) InitialAircraftValues[i] = XPLMGetDataf(AircraftRefHandles[i]);
}

}  // namespace tarnwick
