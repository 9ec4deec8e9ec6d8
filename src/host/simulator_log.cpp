/*
 * Formats one-line messages and passes them to the simulator's log through WriteLogLine, which
 * drops them below X-Plane 11. The simulator version must have been read before, since it is 0
 * until then and the lines would be dropped.
 */
#include "host/simulator_log.h"

#include <XPLMUtilities.h>

#include <cstdio>

#include "host/host_facts.h"
#include "tarnwick/version.h"

namespace tarnwick {

namespace {

// Long enough for a dataref name or an exception's text; longer ones are cut.
constexpr int kLogLineSize = 512;

}  // namespace

void WriteLogLine(const char *text) {
    if (!IsXPlane11OrLater()) return;
    // Holds 512 characters of text beside the name, the colon and space, the newline and the nul.
    char line[kLogLineSize + sizeof TARNWICK_PRODUCT_NAME + 3];
    std::snprintf(line, sizeof line, "%s: %s\n", TARNWICK_PRODUCT_NAME, text != nullptr ? text : "");
    XPLMDebugString(line);
}

void LogVersions() {
    char text[128];
    std::snprintf(text, sizeof text, "version %s, in X-Plane version %d", TARNWICK_VERSION, SimulatorVersion());
    WriteLogLine(text);
}

void LogMissingDataref(const char *name) {
    char text[kLogLineSize];
    std::snprintf(text, sizeof text, "the simulator has no dataref %s", name != nullptr ? name : "");
    WriteLogLine(text);
}

void LogInternalError(const char *what) {
    // Prefix and text share 511 characters here, so the newline WriteLogLine adds still fits.
    char text[kLogLineSize];
    std::snprintf(text, sizeof text, "internal error: %s", what != nullptr ? what : "unknown");
    WriteLogLine(text);
}

}  // namespace tarnwick
