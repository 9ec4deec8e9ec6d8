/*
 * Simulates a circuit from a fixed table of legs and writes records to a data file.
 * MakeSampleFlight walks the table in steps of 1/25 second, turning the current state and leg into
 * a record and then moving the state on. Position, speed, heading and elapsed time carry over
 * between legs, while gear, flaps and throttle switch at once with the leg. No randomness is
 * involved. WriteDataFile is independent of the simulation and encodes whatever records it is
 * given.
 */
#include "common/sample_flight.h"

#include <cmath>
#include <cstdio>

#include "data/safe_output.h"
#include "common/units.h"

namespace tarnwick::tools {

using namespace tarnwick::units;

using tarnwick::DataPointValues;

namespace {

constexpr double kEarthRadiusMetres = 6371000.0;
constexpr double kStep = 1.0 / 25.0;
constexpr double kFieldElevationFeet = 430.0;
constexpr double kMetresPerFoot = 0.3048;

// One leg of the circuit: how long it lasts and what the aircraft does.
struct Leg {
    double Seconds;
    double TargetKnots;
    double ClimbFeetPerMinute;
    double TurnDegreesPerSecond;
    float Flaps;
    float Gear;
    float Throttle;
};

// The four turns of 30 s at 3 degrees per second make 90 degrees each, so the circuit ends on its
// starting heading. Changing a turn's time or rate breaks that.
const Leg kCircuit[] = {
    {35, 140, 0, 0, 5, 1, 1.0f},       // take-off roll
    {60, 160, 1500, 0, 5, 0, 0.95f},   // initial climb, gear up
    {30, 170, 800, 3, 0, 0, 0.85f},    // turn onto crosswind
    {20, 180, 0, 0, 0, 0, 0.75f},      // crosswind
    {30, 190, 0, 3, 0, 0, 0.7f},       // turn onto downwind
    {60, 190, 0, 0, 0, 0, 0.65f},      // downwind
    {30, 170, -500, 3, 15, 1, 0.5f},   // turn onto base
    {20, 160, -600, 0, 15, 1, 0.45f},  // base
    {30, 150, -700, 3, 30, 1, 0.45f},  // turn onto final
    {70, 135, -950, 0, 30, 1, 0.4f},   // final approach
    {10, 60, 0, 0, 30, 1, -0.2f},      // roll-out on the reversers
    {15, 40, 0, 0, 30, 1, 0.0f},       // roll-out
};

struct AircraftState {
    double Latitude = 47.4490, Longitude = -122.3093, AltitudeFeet = kFieldElevationFeet;
    double HeadingDegrees = 340.0, Knots = 0.0, Seconds = 0.0;
};

// The order matters: speed and heading are updated first and the position then moves with the new
// values.
void Advance(AircraftState &s, const Leg &leg, double dt) {
    // Speed closes 8% of the remaining gap per second, so it bends towards a new leg's target
    // instead of jumping. From rest towards 140 knots the first step adds about 0.45 knots.
    const double accel = (leg.TargetKnots - s.Knots) * 0.08;
    s.Knots += accel * dt;
    // Turns are to the left, so heading falls. Adding 360 keeps fmod's argument positive: 0.05
    // less 0.12 becomes 359.93.
    s.HeadingDegrees = std::fmod(s.HeadingDegrees - leg.TurnDegreesPerSecond * dt + 360.0, 360.0);
    // The legs climb 1900 feet and descend about 1908, so this floor makes the aircraft touch down
    // shortly before the final approach leg ends.
    s.AltitudeFeet = std::max(kFieldElevationFeet, s.AltitudeFeet + leg.ClimbFeetPerMinute / 60.0 * dt);
    const double metres = s.Knots * 0.514444 * dt;
    const double heading = s.HeadingDegrees * kPi / 180.0;
    s.Latitude += metres * std::cos(heading) / kEarthRadiusMetres * 180.0 / kPi;
    // Degrees of longitude shrink with the cosine of latitude, about 0.68 here, so the same
    // distance spans more of them.
    s.Longitude += metres * std::sin(heading) / (kEarthRadiusMetres * std::cos(s.Latitude * kPi / 180.0)) * 180.0 / kPi;
    s.Seconds += dt;
}

void FillEngines(DataPointValues &r, const Leg &leg) {
    for (int e = 0; e < 2; ++e) {
        tarnwick::EngineGauges &g = r.Engine[e];
        const float t = std::fabs(leg.Throttle);  // the gauges read the same in reverse
        // On the reversers, throttle -0.2 gives t = 0.2 and N1 = 39, while the Throttle field
        // keeps its sign.
        g.N1 = 25.0f + 70.0f * t;
        g.N2 = 55.0f + 42.0f * t;
        g.Epr = 1.0f + 0.6f * t;
        g.Itt = 450.0f + 400.0f * t;
        g.Thrust = 2000.0f + 18000.0f * t;
        g.FuelFlow = 600.0f + 4000.0f * t;
        g.Egt = 400.0f + 350.0f * t;
        g.Throttle = leg.Throttle;
        g.OilTemp = 80.0f + 20.0f * t;
        g.OilPress = 60.0f + 25.0f * t;
        r.Tach[e].EngineSpeed = 100.0f + 150.0f * t;
        r.Tach[e].PropSpeed = 90.0f + 130.0f * t;
        r.GeneratorOn[e] = 1;
        r.IgnitersOn[e] = leg.Gear > 0 ? 1 : 0;
        r.FuelPumpOn[e] = 1;
        r.Mixture[e] = 1.0f;
    }
}

DataPointValues Record(const AircraftState &s, const Leg &leg) {
    // Zeroes the fields that are not set below.
    DataPointValues r{};
    r.Latitude = s.Latitude;
    r.Longitude = s.Longitude;
    r.Altitude = s.AltitudeFeet;
    r.AltitudeAgl = s.AltitudeFeet - kFieldElevationFeet;
    r.Heading = static_cast<float>(s.HeadingDegrees);
    r.Roll = static_cast<float>(-leg.TurnDegreesPerSecond * 8.0);
    // Needs AltitudeAgl from above: the extra 2 degrees apply off the ground, so the initial climb
    // pitches 7.5 + 2 = 9.5.
    r.Pitch = static_cast<float>(leg.ClimbFeetPerMinute / 200.0 + (r.AltitudeAgl > 0 ? 2.0 : 0.0));
    r.Airspeed = static_cast<float>(s.Knots);
    r.IndicatedAirspeed = static_cast<float>(s.Knots);
    // Metres per second, unlike the two airspeeds above, which stay in knots.
    r.GroundSpeed = static_cast<float>(s.Knots * 0.514444);
    r.MachNumber = static_cast<float>(s.Knots / 661.5);
    r.Vvi = static_cast<float>(leg.ClimbFeetPerMinute * kMetresPerFoot / 60.0);  // m/s
    // The controls that fly it: aileron and rudder into the (left) turns, up
    // elevator for the climb.
    r.Aileron = static_cast<float>(leg.TurnDegreesPerSecond * 1.5);
    r.Rudder = static_cast<float>(leg.TurnDegreesPerSecond);
    r.Elevator = static_cast<float>(-leg.ClimbFeetPerMinute / 500.0);
    r.HPath = r.Heading;
    // Both arguments are in metres per second, 196.85 feet per minute being one. At 1500 feet per
    // minute and 160 knots the path angle is about 5.3 degrees.
    r.VPath = static_cast<float>(std::atan2(leg.ClimbFeetPerMinute / 196.85, std::max(s.Knots, 1.0) * 0.514444) *
                                 180.0 / kPi);
    r.Flaps = leg.Flaps;
    r.FlapRatio = leg.Flaps / 40.0f;
    r.LandingGear = leg.Gear;
    r.LandingLight = 1.0f;
    r.AutoBrake = 2;
    r.EngineType = 1;
    r.EngineCount = 2;
    r.Alpha = 3.0f;
    r.HorizonPitch = r.Pitch;
    r.HorizonRoll = r.Roll;
    r.IndicatedHeight = static_cast<float>(s.AltitudeFeet);
    r.MagneticVariation = 15.5f;
    r.BatteryOn = r.AvionicsOn = r.BeaconLightsOn = r.NavLightsOn = r.StrobeLightsOn = 1;
    r.FixedMass = 1200.0f;
    r.FuelMass1 = r.FuelMass2 = static_cast<float>(2000.0 - s.Seconds * 0.5);
    FillEngines(r, leg);
    return r;
}

}  // namespace

std::vector<DataPointValues> MakeSampleFlight() {
    std::vector<DataPointValues> records;
    AircraftState state;
    for (const Leg &leg : kCircuit) {
        for (double t = 0; t < leg.Seconds; t += kStep) {
            // Recorded before advancing, so the first record shows the aircraft at rest on the
            // field.
            records.push_back(Record(state, leg));
            Advance(state, leg, kStep);
        }
    }
    return records;
}

bool WriteDataFile(const std::string &path, const std::vector<DataPointValues> &records, std::string *why) {
    // Written beside the target and put in its place: never a half file.
    tarnwick::SafeOutput file(path, tarnwick::OutputRules{});
    // Reused for all records, which go out back to back with no header.
    unsigned char bytes[tarnwick::DataPointSize];
    for (const DataPointValues &record : records) {
        tarnwick::EncodeDataPoint(record, bytes);
        file.Write(bytes, sizeof bytes);
    }
    // The loop checks nothing, so this result alone decides success.
    if (file.Commit()) return true;
    if (why != nullptr) *why = file.Error();
    return false;
}

}  // namespace tarnwick::tools
