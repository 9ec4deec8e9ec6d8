#include "base/host_boundary.h"

namespace tarnwick {

namespace {

FaultReporter Reporter = nullptr;

}  // namespace

void SetFaultReporter(FaultReporter reporter) { Reporter = reporter; }

void ReportFault(const char *what) noexcept {
    if (Reporter == nullptr) return;
    try {
        Reporter(what != nullptr ? what : "");
    } catch (...) {
        // Nothing more can be said: the host must not see the exception.
    }
}

}  // namespace tarnwick
