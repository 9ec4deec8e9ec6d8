#pragma once
// What the host noticed about the plug-in: the call record, faults (handles
// the host does not own, forbidden calls), typed accesses that did not match a
// dataref's type, and the debug log.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace simhost {

class Diagnostics {
public:
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }
    void Record(HostCall call);
    void Record(const char *function) {
        if (recording_) RecordNamed(function);
    }
    void ClearCalls() { calls_.clear(); }
    const std::vector<HostCall> &Calls() const { return calls_; }
    // Every XPLMSetData* call, recorded or not.
    void CountWrite() { ++writes_; }
    std::uint64_t Writes() const { return writes_; }

    void Fault(const std::string &what);
    const std::vector<std::string> &Faults() const { return faults_; }

    void TypeMismatch(const std::string &what) { mismatches_.push_back(what); }
    const std::vector<std::string> &TypeMismatches() const { return mismatches_; }

    void Lookup(const std::string &name, bool known) {
        lookups_.push_back(name);
        if (!known) unknownLookups_.push_back(name);
    }
    const std::vector<std::string> &Lookups() const { return lookups_; }
    const std::vector<std::string> &UnknownLookups() const { return unknownLookups_; }

    // The first write the simulator dropped of a dataref for a reason:
    // recorded as a fault; the caller counts this and later ones in the entry
    // (which stays where it is).
    simhost::DroppedWrite *DropWrite(const std::string &dataref, const char *reason);
    std::vector<simhost::DroppedWrite> DroppedWrites() const { return {dropped_.begin(), dropped_.end()}; }
    void DeprecatedLookup(const std::string &name) { deprecatedLookups_.push_back(name); }
    const std::vector<std::string> &DeprecatedLookups() const { return deprecatedLookups_; }

    void Log(const std::string &text) { log_ += text; }
    const std::string &Log() const { return log_; }

private:
    void RecordNamed(const char *function);

    bool recording_ = false;
    std::uint64_t writes_ = 0;
    std::vector<HostCall> calls_;
    std::vector<std::string> faults_;
    std::vector<std::string> mismatches_;
    std::vector<std::string> lookups_;
    std::vector<std::string> unknownLookups_;
    std::deque<simhost::DroppedWrite> dropped_;
    std::vector<std::string> deprecatedLookups_;
    std::string log_;
};

// "0x..." text of a handle for fault messages.
std::string HandleText(const void *handle);

}  // namespace simhost
