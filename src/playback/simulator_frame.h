#pragma once
// What one playback step puts into the simulator, made from a record by one
// pure function: no host call, no state. The writer writes a frame as it is.
#include <cstdint>

#include "data/data_point.h"
#include "playback/cockpit_frame.h"

namespace tarnwick {

// What the simulator tells before a frame is made.
struct HostReadings {
    float ThrottleMaxForward;    // the aircraft's forward throttle limit, ratio
    float ThrottleMaxReverse;    // the aircraft's reverse throttle limit, ratio
    bool AltitudeAboveGround;    // the simulator takes recorded altitudes as heights above the ground
    double GroundElevationFeet;  // ground under the aircraft, feet (read only when AltitudeAboveGround)
};

// Where the aircraft is put, as the simulator takes it.
struct FramePosition {
    double Latitude;         // degrees north
    double Longitude;        // degrees east
    double ElevationMetres;  // above sea level, metres
};

// Which way the aircraft points, in degrees.
struct FrameAttitude {
    float Pitch;    // nose up, degrees
    float Roll;     // right wing down, degrees
    float Heading;  // true heading, degrees
};

// The aircraft's velocity in the simulator's local frame, metres a second.
struct FrameVelocity {
    float East;   // local_vx
    float Up;     // local_vy
    float South;  // local_vz
};

// How fast the aircraft turns about its own axes, degrees a second: + is
// roll right, nose up, yaw right.
struct FrameBodyRates {
    float Roll;   // P
    float Pitch;  // Q
    float Yaw;    // R
};

// An attitude as a quaternion {w, x, y, z} from the local axes to the aircraft's.
struct AttitudeQuaternion {
    float W, X, Y, Z;
};

// How fast the position moves along the curve: degrees and metres a second.
struct FrameSlope {
    double Latitude;         // degrees north a second
    double Longitude;        // degrees east a second
    double ElevationMetres;  // metres up a second
};

// One engine's temperatures in degrees C, for the simulators that take them so.
struct EngineCelsius {
    float Itt, Egt, Cht, OilTemp;
};

struct SimulatorFrame {
    // The record as the data windows show it: as recorded, with the throttles
    // scaled to the aircraft's limits. Every value the writer takes from the
    // record and not from the members below comes from here.
    DataPointValues Shown;
    // The engine gauges as the simulator's engine arrays take them: the
    // shown gauges with the temperatures, pressure, thrust and fuel flow
    // converted to the simulator's scales.
    EngineGauges Engines[EngineSlots];
    EngineCelsius Celsius[EngineSlots];
    FramePosition Position;
    FrameAttitude Attitude;
    FrameVelocity Velocity;  // along the curve through the records (PlaceBetweenRecords), else 0
    FrameSlope Slope;        // the same in degrees, for the simulator's own local frame (0 when Velocity is)
    FrameBodyRates Rates;    // of the attitude between the records (PlaceBetweenRecords), else 0
    ControlCommands Commands;
    double TargetAltitudeFeet;      // the altitude the aircraft is put at, feet
    float HeightAboveGroundMetres;  // the recorded height above the ground, metres
    float FlapDetentRatio;          // flap request for the recorded detent, ratio 0 to 1 (FlapHandleRatio)
    CockpitFrame Cockpit;           // what the cockpit shows from X-Plane 11 on
};

// The frame of one record for an aircraft with these limits, after these readings.
SimulatorFrame MakeFrame(const DataPointValues &record, const AircraftLimits &limits, const HostReadings &readings);

// The records around a playback time that lies between From and To (To is
// From at the file's end); Before and After are null at the file's ends.
struct RecordsAround {
    const DataPointValues *Before;
    const DataPointValues *From;
    const DataPointValues *To;
    const DataPointValues *After;
};

// Moves a frame made from records.From to the playback time `fraction` (0
// to 1) of the way to records.To: the position on a Catmull-Rom curve
// through the records around (near the ground monotone between From and To:
// never below the lower), the velocity along that curve at the records' 25
// a second, each angle on a Catmull-Rom curve through the records around,
// the short way round, and the body rates it turns at, at the records' pace
// (from the rates of change of heading, pitch and bank by the Euler
// kinematic relation: they run on smoothly through the records). At the file's
// last record (To is From) the curve ends there: the frame is From's.
// Everything else stays as recorded in From: it steps at the record.
void PlaceBetweenRecords(SimulatorFrame &frame, const RecordsAround &records, double fraction);

// The body rates of an attitude (degrees) whose pitch, roll and heading
// change at these rates (degrees a second).
FrameBodyRates BodyRatesOf(const FrameAttitude &attitude, double pitchRate, double rollRate, double headingRate);
// The quaternion of an attitude whose heading is measured in the
// simulator's local frame (from its -z axis), degrees.
AttitudeQuaternion QuaternionOf(float pitch, float roll, double localHeading);

// What the simulator holds after a frame was written, as a recorder reads it
// back: the frame's members from the datarefs the writer fills from them,
// and the values the writer works out from the record as it writes.
struct FrameReadBack {
    SimulatorFrame Frame;           // Shown, Engines, Celsius, Position, Attitude, Commands, height, flap request
    bool CelsiusTemperatures;       // ITT, EGT and CHT are Frame.Celsius (X-Plane 12), else Engines and Shown.Cht
    bool ArmedSpeedBrakeShown;      // an armed speed brake is a request of -0.5 (X-Plane 11 and later)
    float SpeedBrakeRatio;          // sbrkrat
    float SpeedBrakeRequest;        // sbrkrqst
    float GearDeployment;           // the first gear's deployment, ratio
    std::int32_t LandingLights;     // the landing light switch
    std::int32_t AutoBrakeSetting;  // the simulator's auto-brake setting (-1 and up)
    std::int32_t EngineCount;       // engines the aircraft has
    std::int32_t Markers[3];        // outer, middle, inner marker lights
};

// What the simulator holds after this frame was written, in a simulator of
// X-Plane 12 (celsius) or 11 and later (armed speed brake shown).
FrameReadBack ReadBackOfFrame(const SimulatorFrame &frame, bool celsius, bool armedSpeedBrakeShown);
// The record a frame was made from, from what the simulator holds: the
// inverse of MakeFrame and ReadBackOfFrame for an aircraft with these limits
// after these readings. The airspeed is the indicated airspeed (the writer's
// second write replaces the first), an armed speed brake's position is 0,
// the flap angle that of the detent the handle stands at.
DataPointValues RecordFromReadBack(const FrameReadBack &readBack, const AircraftLimits &limits,
                                   const HostReadings &readings);

}  // namespace tarnwick
