#include "flight/position_flight.h"

#include <algorithm>
#include <cmath>

#include "common/flight_position.h"
#include "failure.h"
#include "track.h"

namespace tarnwick::frd {

namespace {

// A value known at some times, between them linear, beyond them held.
struct TimedValue {
    double Time, Value;
};

double ValueAt(const std::vector<TimedValue> &known, double time) {
    const auto after =
        std::lower_bound(known.begin(), known.end(), time, [](const TimedValue &v, double at) { return v.Time < at; });
    if (after == known.begin()) return after->Value;
    if (after == known.end()) return known.back().Value;
    const TimedValue &a = *(after - 1), &b = *after;
    return b.Time > a.Time ? a.Value + (b.Value - a.Value) * (time - a.Time) / (b.Time - a.Time) : b.Value;
}

}  // namespace

FilledAltitudes FillMissingAltitudes(std::vector<Fix> &fixes) {
    std::vector<TimedValue> offsets, altitudes;
    for (const Fix &fix : fixes) {
        if (!std::isfinite(fix.AltitudeFeet)) continue;
        altitudes.push_back({fix.Time, fix.AltitudeFeet});
        if (std::isfinite(fix.PressureAltitudeFeet))
            offsets.push_back({fix.Time, fix.AltitudeFeet - fix.PressureAltitudeFeet});
    }
    FilledAltitudes filled;
    filled.Shifted = !offsets.empty();
    for (Fix &fix : fixes) {
        if (std::isfinite(fix.AltitudeFeet)) continue;
        if (std::isfinite(fix.PressureAltitudeFeet)) {
            fix.AltitudeFeet = fix.PressureAltitudeFeet + (offsets.empty() ? 0.0 : ValueAt(offsets, fix.Time));
            ++filled.FromPressure;
        } else {
            fix.AltitudeFeet = altitudes.empty() ? 0.0 : ValueAt(altitudes, fix.Time);
            ++filled.Between;
        }
    }
    return filled;
}

std::string DescribeFilledAltitudes(const FilledAltitudes &filled, const std::string &units, const std::string &what) {
    std::string text;
    if (filled.FromPressure > 0)
        text = std::to_string(filled.FromPressure) + " " + units + " have no " + what + ": their pressure altitude " +
               (filled.Shifted ? "is taken, shifted by the difference between the two where both are given "
                                 "(interpolated)"
                               : "is taken as it is");
    if (filled.Between > 0)
        text += (text.empty() ? "" : "; ") + std::to_string(filled.Between) + " " + units +
                " have no altitude at all: theirs lies between those around them";
    return text;
}

std::string WhereFix(const PositionFlight &flight, const Fix &fix) {
    return (flight.Unit.empty() ? std::string("line") : flight.Unit) + " " + std::to_string(fix.Line);
}

namespace {

// More fixes than one in this many sharing a time is no accident of a logger.
constexpr std::size_t kMostRepeatedShare = 10;

// The limits themselves are allowed: both poles, and 180 degrees east or west.
void RequireOnTheGlobe(const PositionFlight &flight, const Fix &fix) {
    const bool latitude = std::isfinite(fix.Latitude) && fix.Latitude >= -90.0 && fix.Latitude <= 90.0;
    const bool longitude = std::isfinite(fix.Longitude) && fix.Longitude >= -180.0 && fix.Longitude <= 180.0;
    if (!latitude || !longitude)
        throw Failure(WhereFix(flight, fix) + ": latitude " + std::to_string(fix.Latitude) + ", longitude " +
                      std::to_string(fix.Longitude) + " is not a position on the globe");
    // The finite test is needed on its own, as a NaN compares false with the limit and would pass.
    if (!std::isfinite(fix.AltitudeFeet) || std::fabs(fix.AltitudeFeet) > 200000.0)
        throw Failure(WhereFix(flight, fix) + ": altitude " + std::to_string(fix.AltitudeFeet) +
                      " ft is not an altitude");
    // A NaN time would also break the ordering std::stable_sort relies on.
    if (!std::isfinite(fix.Time)) throw Failure(WhereFix(flight, fix) + ": the time is not a time");
}

// A fix farther from the one before than an aircraft flies in the time
// between (and more than GPS noise): a glitch, not a flight.
constexpr double kJumpNoiseMetres = 100.0;
// Glitches in a row that are bridged; a longer run is taken as the track.
constexpr std::size_t kLongestGlitch = 8;

bool Reachable(const Fix &from, const Fix &to) {
    const double metres = tarnwick::flight_position::StepMetres({from.Latitude, from.Longitude, from.AltitudeFeet},
                                                                {to.Latitude, to.Longitude, to.AltitudeFeet});
    return metres <= tarnwick::flight_position::kFastestMetresPerSecond * (to.Time - from.Time) + kJumpNoiseMetres;
}

// Leaves out fixes no aircraft could have reached from the fixes around
// them, so that the track bridges them; returns how many, and the first's line.
std::size_t BridgeImplausibleJumps(std::vector<Fix> &fixes, int *firstLine) {
    std::vector<Fix> kept;
    kept.reserve(fixes.size());
    std::size_t left = 0;
    // A glitch at the very start: the first fix is unreachable from the
    // second, which agrees with the third.
    std::size_t i = 0;
    while (i + 2 < fixes.size() && i < kLongestGlitch && !Reachable(fixes[i], fixes[i + 1]) &&
           Reachable(fixes[i + 1], fixes[i + 2])) {
        if (left++ == 0) *firstLine = fixes[i].Line;
        ++i;
    }
    for (; i < fixes.size(); ++i) {
        if (kept.empty() || Reachable(kept.back(), fixes[i])) {
            kept.push_back(fixes[i]);
            continue;
        }
        // The run of fixes unreachable from the last good one, if one soon after is reachable.
        std::size_t next = i + 1;
        while (next < fixes.size() && next - i < kLongestGlitch && !Reachable(kept.back(), fixes[next])) ++next;
        if (next >= fixes.size() || next - i >= kLongestGlitch) {
            kept.push_back(fixes[i]);  // the track itself moved on
            continue;
        }
        if (left == 0) *firstLine = fixes[i].Line;
        left += next - i;
        i = next - 1;
    }
    fixes = std::move(kept);
    return left;
}

}  // namespace

void PutFixesInOrder(PositionFlight &flight, std::vector<std::string> &warnings) {
    std::vector<Fix> &fixes = flight.Fixes;
    if (fixes.empty()) throw Failure("the file holds no position fix");
    for (const Fix &fix : fixes) RequireOnTheGlobe(flight, fix);
    int backwards = 0;
    for (std::size_t i = 1; i < fixes.size(); ++i)
        if (fixes[i].Time < fixes[i - 1].Time) ++backwards;
    if (backwards > 0) {
        std::stable_sort(fixes.begin(), fixes.end(), [](const Fix &a, const Fix &b) { return a.Time < b.Time; });
        warnings.push_back(std::to_string(backwards) + " fixes came earlier than the fix before them; sorted by time");
    }
    // A time now and then given twice keeps its later fix; a track whose times
    // repeat throughout (written twice over) cannot be placed.
    std::vector<Fix> kept;
    kept.reserve(fixes.size());
    std::size_t repeated = 0, firstRepeat = 0;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        if (!kept.empty() && kept.back().Time == fixes[i].Time) {
            if (repeated++ == 0) firstRepeat = i;
            kept.back() = fixes[i];
        } else {
            kept.push_back(fixes[i]);
        }
    }
    if (repeated > 0 && repeated * kMostRepeatedShare >= fixes.size())
        throw Failure(std::to_string(repeated) + " of " + std::to_string(fixes.size()) +
                      " fixes repeat the time of another (first " + WhereFix(flight, fixes[firstRepeat]) +
                      "): the track is written twice over or its times are not times");
    if (repeated > 0)
        warnings.push_back(std::to_string(repeated) + " fixes repeat the time of the fix before (first " +
                           WhereFix(flight, fixes[firstRepeat]) + "): the later one is kept");
    fixes = std::move(kept);
    Fix firstGlitch;
    if (const std::size_t glitches = BridgeImplausibleJumps(fixes, &firstGlitch.Line))
        warnings.push_back(std::to_string(glitches) +
                           " fixes lie farther from the fixes around them than an aircraft flies (first " +
                           WhereFix(flight, firstGlitch) + "): left out, the track bridged across them");
    if (fixes.size() < 2) throw Failure("the file holds only one position fix: no flight to make of it");
    // Checked before anything is estimated: a time far off would ask for a file of any size.
    const double span = fixes.back().Time - fixes.front().Time;
    if (!(span <= static_cast<double>(kMostTrackRecords) / 25.0))
        throw Failure("the fixes span " + std::to_string(static_cast<long long>(std::min(span, 1e15))) + " s (from " +
                      WhereFix(flight, fixes.front()) + " to " + WhereFix(flight, fixes.back()) +
                      "), more than a flight file holds");
}

}  // namespace tarnwick::frd
