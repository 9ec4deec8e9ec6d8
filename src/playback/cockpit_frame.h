#pragma once
// What the cockpit shows of a record from X-Plane 11 on: the yoke and
// pedals, each control surface, the flap handle at the aircraft's own
// detent, the reversers and the air data the simulator stops computing while
// the plug-in flies. Pure conversions, each with its inverse for the way back
// from the simulator to a record.
#include "data/data_point.h"

namespace tarnwick {

// The flap detents an aircraft publishes: acf_flap_dn holds the up position
// and at most nine detents.
constexpr int MaxFlapDetents = 9;

struct FlapDetents {
    int Count = 0;                          // detents beyond up (acf_flap_detents); 0: none published
    float Angles[MaxFlapDetents + 1] = {};  // flap angle of detent k, degrees; Angles[0] is up
};

// The aircraft's control travel, in degrees: the limits the commands are
// ratios of, and what the cockpit's surfaces and flap handle keep to.
struct AircraftLimits {
    float ElevatorUp;        // elevator travel up, degrees
    float ElevatorDown;      // elevator travel down, degrees
    float AileronUp;         // aileron travel up, degrees
    float AileronDown;       // aileron travel down, degrees
    float Rudder;            // rudder travel either way, degrees
    float SpoilerUp = 0.0f;  // spoiler travel up, degrees (0: the aircraft has none)
    FlapDetents Flaps = {};  // the aircraft's own flap detents (none below X-Plane 11)
};

// The control deflections as ratios of the aircraft's travel (-1 to 1 within it).
struct ControlCommands {
    float Pitch;  // elevator, ratio
    float Roll;   // aileron, ratio
    float Yaw;    // rudder, ratio
};

// The propeller modes the simulator draws the reversers from.
constexpr int PropModeNormal = 1;
constexpr int PropModeReverse = 3;

struct CockpitFrame {
    // Yoke and pedals: the commands kept to the controls' travel.
    float YokePitch, YokeRoll, YokeHeading;  // ratio, -1 to 1
    // Surface deflections in degrees, + trailing edge down (spoilers: + up).
    float LeftAileron, RightAileron;
    float Elevator;  // both elevators
    float Rudder;
    float LeftSpoiler, RightSpoiler;
    int PropMode[EngineSlots];  // PropModeReverse for a recorded reverse throttle, else PropModeNormal
    float VerticalSpeedFpm;     // the recorded vertical speed, feet a minute
    float TrueAirspeed;         // from the recorded indicated airspeed at the aircraft's height, m/s
};

// The cockpit of a record as recorded (throttles unscaled) with its control
// commands, for an aircraft with these limits, at this elevation.
CockpitFrame MakeCockpitFrame(const DataPointValues &record, const ControlCommands &commands,
                              const AircraftLimits &limits, double elevationMetres);

// A ratio kept to the yoke's travel, -1 to 1 (not a number stays so).
float YokeRatio(float command);
// A deflection kept to [-up, down] (not a number stays so).
float WithinTravel(float degrees, float up, float down);
// The aileron opposite the recorded one: the same yoke ratio of its own
// travel on the other side (the recorded aileron goes up for a roll right).
float OppositeAileron(float yokeRoll, const AircraftLimits &limits);
// And back: the recorded aileron for a yoke roll ratio.
float AileronFromYokeRoll(float yokeRoll, const AircraftLimits &limits);

// The flap ratio of a recorded flap detent (truncated to a whole detent);
// detents the table does not name give 1: the seed's fixed table.
float FlapDetentRatio(float flaps);
// The flap handle ratio for a recorded flap angle: k / Count of the
// aircraft's detent k nearest it (the lower of two as near), and the seed's
// fixed table (FlapDetentRatio) for an aircraft that publishes no detents.
float FlapHandleRatio(float flaps, const FlapDetents &detents);
// And back: the flap angle of the detent a handle ratio stands at (without
// detents the fixed table's, whose ratios are the angle over 40).
float FlapAngleAtHandle(float handle, const FlapDetents &detents);

// Vertical speed: metres a second to feet a minute, and back.
float FeetPerMinute(float metresPerSecond);
float MetresPerSecond(float feetPerMinute);
// True airspeed (m/s) from an indicated airspeed (knots) at an elevation
// (metres), in the standard atmosphere; and back.
float TrueAirspeedFromIndicated(float knots, double elevationMetres);
float IndicatedFromTrueAirspeed(float metresPerSecond, double elevationMetres);

}  // namespace tarnwick
