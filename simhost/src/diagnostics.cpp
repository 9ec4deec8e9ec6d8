/*
 * Collects what the host noticed in append-only lists, and echoes faults to stderr as they are
 * added.
 */
#include "diagnostics.h"

#include <cstdio>
#include <utility>

namespace simhost {

void Diagnostics::Record(HostCall call) {
    if (recording_) calls_.push_back(std::move(call));
}

// Doesn't test the recording flag itself; the inline overload that calls it does.
void Diagnostics::RecordNamed(const char *function) {
    HostCall call;
    call.Function = function;
    calls_.push_back(std::move(call));
}

void Diagnostics::Fault(const std::string &what) {
    faults_.push_back(what);
    // Also on stderr, so a failing test shows what the plug-in did wrong.
    std::fprintf(stderr, "simhost: plug-in fault: %s\n", what.c_str());
}

simhost::DroppedWrite *Diagnostics::DropWrite(const std::string &dataref, const char *reason) {
    dropped_.push_back({dataref, reason, 0});
    const std::string why = reason;
    Fault(why == kReadOnly ? "write to read-only dataref " + dataref : "write of the wrong type to dataref " + dataref);
    // Appending to a deque leaves references to its elements valid, so the caller can keep this
    // pointer while more entries arrive.
    return &dropped_.back();
}

std::string HandleText(const void *handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", handle);
    return text;
}

}  // namespace simhost
