#pragma once
// No C++ exception may cross into the host: every function the host calls
// runs its body through GuardHostCall, which stops any exception there and
// hands its text to the fault reporter the plug-in installs at start.
#include <exception>

namespace tarnwick {

using FaultReporter = void (*)(const char *what);

// The reporter used from now on; null reports nothing.
void SetFaultReporter(FaultReporter reporter);
// Reports a stopped exception; never throws, even when reporting fails.
void ReportFault(const char *what) noexcept;

// Runs body and returns its result, or failed when it threw.
template <typename Result, typename Body>
Result GuardHostCall(Result failed, Body &&body) noexcept {
    try {
        return body();
    } catch (const std::exception &error) {
        ReportFault(error.what());
    } catch (...) {
        ReportFault("unknown exception");
    }
    return failed;
}

// The same for bodies without a result.
template <typename Body>
void GuardHostCall(Body &&body) noexcept {
    GuardHostCall(0, [&body] {
        body();
        return 0;
    });
}

}  // namespace tarnwick
