#pragma once
// Queries over what the plug-in did in the simulated host.
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace tarnwick::test {

// Recorded calls of one function, optionally only those on one dataref.
std::vector<simhost::HostCall> CallsTo(const std::string &function, const std::string &dataref = "");
// Recorded data access calls (XPLMGet*/XPLMSet*/XPLMWorldToLocal) in order.
std::vector<simhost::HostCall> DataAccessCalls();

// The seven override datarefs: planepath element 0 and the six single ones.
struct OverrideState {
    std::vector<int> PlanePath;  // elements 0 to 7
    std::vector<int> Others;     // the six in table order
};
OverrideState ReadOverrides();
// True when every override reads `on` (planepath 1..7 always 0).
bool OverridesAre(int on);

}  // namespace tarnwick::test
