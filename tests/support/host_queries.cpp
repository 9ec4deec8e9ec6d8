/*
 * Filters the host's call record and reads the override datarefs, so that tests can check what the
 * plug-in did and what state it left. The call queries return copies in recorded order, while the
 * override queries read current values and not the record.
 */
#include "support/host_queries.h"

namespace tarnwick::test {

std::vector<simhost::HostCall> CallsTo(const std::string &function, const std::string &dataref) {
    std::vector<simhost::HostCall> out;
    for (const simhost::HostCall &call : simhost::RecordedCalls())
        if (call.Function == function && (dataref.empty() || call.Dataref == dataref)) out.push_back(call);
    return out;
}

std::vector<simhost::HostCall> DataAccessCalls() {
    std::vector<simhost::HostCall> out;
    for (const simhost::HostCall &call : simhost::RecordedCalls()) {
        const std::string &f = call.Function;
        // rfind with position 0 matches at the start only, so this is a prefix test: XPLMGetDatai
        // and XPLMSetDatavf both pass.
        if (f.rfind("XPLMGetData", 0) == 0 || f.rfind("XPLMSetData", 0) == 0 || f == "XPLMWorldToLocal")
            out.push_back(call);
    }
    return out;
}

namespace {
// This order is also the order of OverrideState::Others.
const char *const kOverrideNames[] = {
    "sim/operation/override/override_joystick",       "sim/operation/override/override_artstab",
    "sim/operation/override/override_flightcontrol",  "sim/operation/override/override_joystick_heading",
    "sim/operation/override/override_joystick_pitch", "sim/operation/override/override_joystick_roll",
};
}  // namespace

OverrideState ReadOverrides() {
    OverrideState state;
    std::vector<int> path = simhost::GetDatarefInts("sim/operation/override/override_planepath");
    // Brings the array to exactly eight elements, padding with zeros or cutting, so that the
    // comparison in OverridesAre is never decided by length.
    path.resize(8);
    state.PlanePath = path;
    for (const char *name : kOverrideNames) state.Others.push_back(static_cast<int>(simhost::GetDatarefNumber(name)));
    return state;
}

bool OverridesAre(int on) {
    const OverrideState state = ReadOverrides();
    // Element 0 alone follows `on`: for 1 the array must read 1 and then seven zeros, for 0 it
    // must be all zeros.
    if (state.PlanePath != std::vector<int>{on, 0, 0, 0, 0, 0, 0, 0}) return false;
    for (int value : state.Others)
        if (value != on) return false;
    return true;
}

}  // namespace tarnwick::test
