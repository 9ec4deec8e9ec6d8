#pragma once
// After Fly From Here the simulator's flight model flies the aircraft on
// from the state the plug-in handed over: for the next second, every frame,
// its attitude must lie within 0.5 degrees of the recording's at the same
// flight time and its position on the recording's curve there. A flight
// model that flies on at constant velocity and body rates leaves a curving
// recording by at most half the recording's acceleration times the time
// squared; the tolerances grow by that much from the hand-over on (the
// recording's accelerations bounded by three times the second differences
// of its records, the most a Catmull-Rom curve's reach).
#include <cstdint>

#include "checks.h"
#include "flight_file.h"

namespace tarnwick::play {

constexpr double kHandOverSeconds = 1.0;
constexpr double kHandOverAttitudeDegrees = 0.5;

// What the simulator holds of the aircraft after a frame.
struct FlownState {
    double latitude = 0, longitude = 0, elevationMetres = 0;
    double pitch = 0, roll = 0, trueHeading = 0;
};

class HandOverCheck {
public:
    // Handed over at this flight time in records (the record shown plus the
    // part of a record played).
    HandOverCheck(const FlightFile &flight, double atRecord);
    // One frame, seconds of simulated time after the hand-over; false once
    // the recording has ended there (nothing more to compare with).
    bool Frame(Checker &checker, std::uint64_t tick, double seconds, const FlownState &flown);

    double AtRecord() const { return atRecord_; }
    double WorstDegrees() const { return worstDegrees_; }
    double WorstMetres() const { return worstMetres_; }
    double FlownSeconds() const { return flownSeconds_; }

private:
    const FlightFile &flight_;
    double atRecord_;
    double accelerationMetres_ = 0;  // per second squared
    double angularDegrees_ = 0;      // per second squared
    double worstDegrees_ = 0, worstMetres_ = 0, flownSeconds_ = 0;
};

}  // namespace tarnwick::play
