/*
 * Sends the cockpit part of a frame to the simulator. WriteCockpit walks a table pairing float
 * members with dataref handles, then handles the spoilers and the propeller modes separately, as
 * their handles or types do not fit the table. SetCockpitOverrides switches the overrides those
 * writes depend on.
 */
#include "playback/cockpit_writer.h"

#include <XPLMDataAccess.h>

#include <cmath>

#include "host/dataref_catalogue.h"
#include "host/host_facts.h"

namespace tarnwick {

namespace {

// A null handle is a dataref this simulator lacks.
void WriteCockpitFloat(XPLMDataRef ref, float value) {
    // A skipped value leaves the dataref as it was; infinities are skipped too.
    if (ref != nullptr && std::isfinite(value)) XPLMSetDataf(ref, value);
}

// A cockpit value and the CockpitRef it goes to.
struct CockpitWrite {
    int Ref;
    float CockpitFrame::*Value;
};

// The single elevator and rudder values each feed a left and a right dataref.
const CockpitWrite kCockpitWrites[] = {
    {CockpitYokePitch, &CockpitFrame::YokePitch},       {CockpitYokeRoll, &CockpitFrame::YokeRoll},
    {CockpitYokeHeading, &CockpitFrame::YokeHeading},   {CockpitLeftAileron, &CockpitFrame::LeftAileron},
    {CockpitRightAileron, &CockpitFrame::RightAileron}, {CockpitLeftElevator, &CockpitFrame::Elevator},
    {CockpitRightElevator, &CockpitFrame::Elevator},    {CockpitLeftRudder, &CockpitFrame::Rudder},
    {CockpitRightRudder, &CockpitFrame::Rudder},        {CockpitVerticalSpeedFpm, &CockpitFrame::VerticalSpeedFpm},
    {CockpitTrueAirspeed, &CockpitFrame::TrueAirspeed},
};

}  // namespace

void WriteCockpit(const SimulatorFrame &frame) {
    // Null checks alone would not do here: the spoiler handles come from Flight, which is not all
    // null below X-Plane 11.
    if (!IsXPlane11OrLater()) return;
    const DatarefHandles &refs = Datarefs();
    for (const CockpitWrite &write : kCockpitWrites)
        WriteCockpitFloat(refs.Cockpit[write.Ref], frame.Cockpit.*write.Value);
    // The spoilers' deflections are the seed's catalogue's (FlightRef).
    WriteCockpitFloat(refs.Flight[FlightLeftSpoilerDeflection], frame.Cockpit.LeftSpoiler);
    WriteCockpitFloat(refs.Flight[FlightRightSpoilerDeflection], frame.Cockpit.RightSpoiler);
    if (refs.Cockpit[CockpitPropMode] == nullptr) return;
    int modes[EngineSlots];
    for (int e = 0; e < EngineSlots; ++e) modes[e] = frame.Cockpit.PropMode[e];
    XPLMSetDatavi(refs.Cockpit[CockpitPropMode], modes, 0, EngineSlots);
}

void SetCockpitOverrides(bool on) {
    const DatarefHandles &refs = Datarefs();
    const int overrides[] = {CockpitOverrideSurfaces, CockpitOverridePropMode};
    // Cockpit handles are all null below X-Plane 11, so this check also stands in for a version
    // test.
    for (int ref : overrides)
        if (refs.Cockpit[ref] != nullptr) XPLMSetDatai(refs.Cockpit[ref], on ? 1 : 0);
}

}  // namespace tarnwick
