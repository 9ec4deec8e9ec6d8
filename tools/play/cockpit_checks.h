#pragma once
// The cockpit in X-Plane 11 and 12 (the simulated host's Cockpit view),
// checked on every tick against the record shown: the yoke and pedals, each
// control surface, the flap handle at the aircraft's detent, the reversers
// and the vertical speed. Its own arithmetic, independent of the plug-in's.
#include <cstdint>

#include "checks.h"
#include "flight_file.h"
#include "simhost/driver.h"

namespace tarnwick::play {

// The aircraft's travel (degrees) and flap detents, as the simulator publishes them.
struct CockpitAircraft {
    float elevatorUp = 0, elevatorDown = 0, aileronUp = 0, aileronDown = 0, rudder = 0, spoilerUp = 0;
    int flapDetents = 0;                                   // beyond up; 0: none published
    float flapAngles[simhost::kMostFlapDetents + 1] = {};  // degrees, [0] up
};

// What the cockpit should show for a record.
struct ExpectedCockpit {
    float yokePitch, yokeRoll, yokeHeading;                                        // ratio, -1 to 1
    float leftAileron, rightAileron, elevator, rudder, leftSpoiler, rightSpoiler;  // degrees
    float flapHandle;                                                              // ratio
    int propMode[kEngines];                                                        // 3 reverse, 1 normal
    double verticalSpeedFpm;
};
ExpectedCockpit ExpectedCockpitFor(const RecordedValues &record, const CockpitAircraft &aircraft);

// Vertical speed holds within this much of the record's.
constexpr double kCockpitVerticalSpeedToleranceFpm = 1.0;

class CockpitChecks {
public:
    // Checks only in the X-Plane profiles.
    explicit CockpitChecks(simhost::Profile profile) : active_(profile != simhost::Profile::Legacy) {}
    bool Active() const { return active_; }
    // Reads the aircraft from the simulator (as the plug-in does on Run).
    void ReadAircraft();
    void Check(Checker &checker, std::uint64_t tick, long dataPoint, const RecordedValues &shown,
               const simhost::Cockpit &cockpit);
    std::uint64_t Made() const { return made_; }
    std::uint64_t Mismatches() const { return mismatches_; }

private:
    void Compare(Checker &checker, std::uint64_t tick, long dataPoint, const char *what, double expected,
                 double received, bool holds);

    bool active_;
    CockpitAircraft aircraft_;
    std::uint64_t made_ = 0, mismatches_ = 0;
};

}  // namespace tarnwick::play
