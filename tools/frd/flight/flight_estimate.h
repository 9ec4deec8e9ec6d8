#pragma once
// What a position track lacks, estimated from the track itself: heading
// from the ground track corrected by a wind found round the track's turns,
// pitch from the flight path plus an angle of attack that falls with speed,
// bank from the rate of turn of a coordinated turn, airspeed, gear, flaps
// and one engine's power. Values the source measured are kept.
#include <string>
#include <vector>

#include "flight/position_flight.h"

namespace tarnwick::frd {

// The state of the aircraft at one fix.
struct FlightState {
    double Heading = 0.0, Pitch = 0.0, Roll = 0.0;  // degrees (true; nose up; right wing down)
    double Track = 0.0, FlightPath = 0.0;           // degrees (true; climb positive)
    double GroundSpeed = 0.0, VerticalSpeed = 0.0;  // metres per second
    double IndicatedAirspeed = 0.0;                 // knots
    double Alpha = 0.0;                             // degrees
    double Gear = 1.0, FlapRatio = 0.0, Throttle = 0.0;
    bool OnGround = false;
};

struct WindEstimate {
    bool Found = false;
    double FromDegrees = 0.0, Knots = 0.0;  // the mean over the flight
};

struct FlightEstimate {
    std::vector<FlightState> States;  // one per fix
    WindEstimate Wind;
};

// With `estimate` false only what follows from the positions themselves
// (track, flight path, speeds) and what the source measured is filled; the
// rest keeps FlightState's defaults.
FlightEstimate EstimateFlight(const PositionFlight &flight, bool estimate);

// How each estimated value is made, for --help.
std::string DescribeEstimates();

}  // namespace tarnwick::frd
