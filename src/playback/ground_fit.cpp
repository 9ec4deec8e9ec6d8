/*
 * Works out where a recording is on the ground and how high it flies above it, then bends the
 * played altitude toward the simulator's ground. FindIn takes the fixes of a whole recording:
 * heights held in the records are used as they are, otherwise low, slow stretches are searched for
 * and heights measured from their edges. Either way the heights are also averaged for the blend.
 * During playback FitToGround takes one moment's heights and asks GroundBlend how far to move the
 * altitude. Nothing is kept between calls.
 */
#include "playback/ground_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/conversions.h"

namespace tarnwick {

namespace {

constexpr double kEarthRadiusMetres = 6371000.0;
// A held height above the ground larger than this (either way) says the file holds them.
constexpr double kHeldHeightMetres = 0.3;
// Seeds of a ground stretch: slow for long enough, and low.
constexpr double kSlowMetresPerSecond = 15.0;
constexpr int kSeedRecords = 10 * RecordsPerSecond;
constexpr double kLowWithinMetres = 30.0;
constexpr double kNearbyMetres = 3000.0;
// A stretch grows over what stays this close to its seed's altitude, this slow.
constexpr double kStretchWithinMetres = 3.0;
// Well above the seed speed, so that a stretch found while taxiing or standing also takes in the
// fast part of a take-off or landing roll.
constexpr double kRollingMetresPerSecond = 50.0;
// Speeds are taken over this many records either side.
constexpr int kSpeedHalfWindow = RecordsPerSecond / 2;

using Fix = GroundFix;

// Finds the field by name in the record layout; an unknown name gives 0. The bytes are copied
// because a record's offsets need not be aligned for a double.
double ReadDouble(const unsigned char *record, const char *field) {
    const DataPointField *layout = FindDataPointField(field);
    double value = 0.0;
    if (layout != nullptr) std::memcpy(&value, record + layout->Offset, sizeof value);
    return value;
}

// The fixes of records one after the other, read where they lie: a long
// flight's fixes would take a large block of their own.
class RecordFixes {
public:
    // Borrows the records, which must outlive this object. It offers size() and operator[] as a
    // vector of fixes does, so the templates below take either; here each access decodes the
    // record again.
    RecordFixes(const unsigned char *records, int count) : records_(records), count_(count) {}
    std::size_t size() const { return static_cast<std::size_t>(count_); }
    Fix operator[](std::size_t i) const { return ReadGroundFix(records_ + i * DataPointSize); }

private:
    const unsigned char *records_;
    int count_;
};

// Treats the ground as flat between the two points, with the east-west part narrowed by the cosine
// of a's latitude. That is close enough over the few kilometres compared here: 0.01 degrees of
// latitude gives about 1112 m.
double DistanceMetres(const Fix &a, const Fix &b) {
    const double north = (b.Latitude - a.Latitude) * RadiansPerDegree * kEarthRadiusMetres;
    const double east =
        (b.Longitude - a.Longitude) * RadiansPerDegree * kEarthRadiusMetres * std::cos(a.Latitude * RadiansPerDegree);
    return std::hypot(north, east);
}

template <typename Fixes>
std::vector<float> SpeedsOverGround(const Fixes &fixes) {
    const int count = static_cast<int>(fixes.size());
    std::vector<float> speeds(fixes.size(), 0.0f);
    for (int i = 0; i < count; ++i) {
        // The window is cut at the recording's ends, and dividing by to - from keeps the speed in
        // metres a second there too. A lone record keeps speed 0.
        const int from = std::max(0, i - kSpeedHalfWindow), to = std::min(count - 1, i + kSpeedHalfWindow);
        if (to > from)
            speeds[static_cast<std::size_t>(i)] =
                DistanceMetres(fixes[static_cast<std::size_t>(from)], fixes[static_cast<std::size_t>(to)]) *
                RecordsPerSecond / (to - from);
    }
    return speeds;
}

// The median altitude of a stretch, of one record a second.
template <typename Fixes>
double MedianMetres(const Fixes &fixes, int first, int last) {
    std::vector<double> metres;
    metres.reserve(static_cast<std::size_t>((last - first) / RecordsPerSecond + 1));
    for (int i = first; i <= last; i += RecordsPerSecond) metres.push_back(fixes[static_cast<std::size_t>(i)].Metres);
    // Only the middle element has to be in its place, so no full sort is needed. With an even
    // number of samples it is the upper of the two middle ones: index 2 of 4. The list is never
    // empty, as first is at most last.
    std::nth_element(metres.begin(), metres.begin() + static_cast<std::ptrdiff_t>(metres.size() / 2), metres.end());
    return metres[metres.size() / 2];
}

// The lowest altitude recorded within kNearbyMetres of a point (every second's record).
template <typename Fixes>
double LowestNearby(const Fixes &fixes, const Fix &at) {
    // Starting from the point's own altitude, the result is never above it, even with no other
    // record nearby.
    double lowest = at.Metres;
    for (std::size_t i = 0; i < fixes.size(); i += RecordsPerSecond)
        if (DistanceMetres(at, fixes[i]) <= kNearbyMetres) lowest = std::min(lowest, fixes[i].Metres);
    return lowest;
}

// Runs of at least `least` records for which `on` holds.
template <typename Predicate>
std::vector<GroundStretch> Runs(int count, int least, Predicate on) {
    std::vector<GroundStretch> runs;
    int start = -1;
    // Goes one past the last record so that a run reaching the end is closed too; on is not called
    // there. A run over records 5 to 14 closes at i = 15 with length 10 and is stored as 5 and 14.
    // The callers fill in the altitude.
    for (int i = 0; i <= count; ++i) {
        const bool in = i < count && on(i);
        if (in && start < 0) start = i;
        if (!in && start >= 0) {
            if (i - start >= least) runs.push_back({start, i - 1, 0.0});
            start = -1;
        }
    }
    return runs;
}

template <typename Fixes>
std::vector<GroundStretch> FoundStretches(const Fixes &fixes) {
    const std::vector<float> speeds = SpeedsOverGround(fixes);
    const int count = static_cast<int>(fixes.size());
    std::vector<GroundStretch> stretches;
    for (GroundStretch seed :
         Runs(count, kSeedRecords, [&](int i) { return speeds[static_cast<std::size_t>(i)] < kSlowMetresPerSecond; })) {
        const double median = MedianMetres(fixes, seed.First, seed.Last);
        const Fix middle = fixes[static_cast<std::size_t>((seed.First + seed.Last) / 2)];
        // Slow flight high above the surroundings, such as a hover, is not ground.
        if (median > LowestNearby(fixes, middle) + kLowWithinMetres) continue;
        // Compares with the seed's median, which stays fixed while the stretch grows; a moving
        // reference could creep up along a climb.
        const auto rolls = [&](int i) {
            const std::size_t at = static_cast<std::size_t>(i);
            return std::fabs(fixes[at].Metres - median) <= kStretchWithinMetres && speeds[at] < kRollingMetresPerSecond;
        };
        while (seed.First > 0 && rolls(seed.First - 1)) --seed.First;
        while (seed.Last + 1 < count && rolls(seed.Last + 1)) ++seed.Last;
        seed.GroundMetres = median;
        // Grown stretches may meet or overlap. They are joined, keeping the earlier one's
        // altitude, so that the list stays in order with gaps between, as HeightsFromStretches
        // needs: 100 to 400 and 401 to 700 become 100 to 700.
        if (!stretches.empty() && seed.First <= stretches.back().Last + 1) {
            stretches.back().Last = std::max(stretches.back().Last, seed.Last);
            continue;
        }
        stretches.push_back(seed);
    }
    return stretches;
}

// On a stretch the height is 0; elsewhere it is taken from the altitude at
// the edge of the nearest stretch in time, so that it runs on without a step.
template <typename Fixes>
std::vector<float> HeightsFromStretches(const Fixes &fixes, const std::vector<GroundStretch> &stretches) {
    std::vector<float> heights(fixes.size(), std::numeric_limits<float>::quiet_NaN());
    if (stretches.empty()) return heights;
    std::size_t next = 0;
    const int count = static_cast<int>(fixes.size());
    for (int i = 0; i < count; ++i) {
        while (next < stretches.size() && stretches[next].Last < i) ++next;
        const GroundStretch *after = next < stretches.size() ? &stretches[next] : nullptr;
        const GroundStretch *before = next > 0 ? &stretches[next - 1] : nullptr;
        if (after != nullptr && after->First <= i) {
            heights[static_cast<std::size_t>(i)] = 0.0f;
            continue;
        }
        // A tie goes to the earlier stretch. Between one ending at 100 and one starting at 300,
        // record 200 is measured from 100 and record 201 from 300. With no stretch before there is
        // always one after, as the list is not empty.
        const bool afterNearer = before == nullptr || (after != nullptr && after->First - i < i - before->Last);
        const int edge = afterNearer ? after->First : before->Last;
        // Subtracts the edge record's own altitude, not the stretch's median, which may differ by
        // up to 3 m and would make the height jump on leaving the ground.
        heights[static_cast<std::size_t>(i)] = static_cast<float>(fixes[static_cast<std::size_t>(i)].Metres -
                                                                  fixes[static_cast<std::size_t>(edge)].Metres);
    }
    return heights;
}

template <typename Fixes>
std::vector<GroundStretch> HeldStretches(const Fixes &fixes) {
    // Contact shorter than a second makes no stretch, but the held heights of those records stay
    // as they are.
    std::vector<GroundStretch> stretches = Runs(static_cast<int>(fixes.size()), RecordsPerSecond, [&](int i) {
        return fixes[static_cast<std::size_t>(i)].HeightMetres <= OnGroundWithinMetres;
    });
    for (GroundStretch &stretch : stretches) stretch.GroundMetres = MedianMetres(fixes, stretch.First, stretch.Last);
    return stretches;
}

// Each value the mean of those within half the window either side (NaN stays NaN).
std::vector<float> Averaged(const std::vector<float> &values) {
    const int half = static_cast<int>(BlendSmoothingSeconds * RecordsPerSecond / 2.0);
    const int count = static_cast<int>(values.size());
    // Running sums: sums[i] adds up the first i values, so a window's mean takes one subtraction
    // whatever its width. A NaN spreads to every later sum, which suits heights that are all NaN
    // when no stretch was found.
    std::vector<double> sums(values.size() + 1, 0.0);
    for (std::size_t i = 0; i < values.size(); ++i) sums[i + 1] = sums[i] + values[i];
    std::vector<float> averaged(values.size());
    for (int i = 0; i < count; ++i) {
        const int from = std::max(0, i - half), to = std::min(count - 1, i + half);
        averaged[static_cast<std::size_t>(i)] = static_cast<float>(
            (sums[static_cast<std::size_t>(to) + 1] - sums[static_cast<std::size_t>(from)]) / (to - from + 1));
    }
    return averaged;
}

}  // namespace

GroundFix ReadGroundFix(const unsigned char *record) {
    return {ReadDouble(record, "Latitude"), ReadDouble(record, "Longitude"),
            ReadDouble(record, "Altitude") * MetresPerFoot, ReadDouble(record, "AltitudeAgl") * MetresPerFoot};
}

namespace {

template <typename Fixes>
RecordedGround FindIn(const Fixes &fixes) {
    RecordedGround ground;
    const std::size_t count = fixes.size();
    // One record beyond the limit decides for the whole recording; heights that all stay near 0
    // count as not held.
    for (std::size_t i = 0; i < count && !ground.HoldsHeights; ++i)
        ground.HoldsHeights = std::fabs(fixes[i].HeightMetres) > kHeldHeightMetres;
    if (ground.HoldsHeights) {
        ground.Stretches = HeldStretches(fixes);
        ground.HeightMetres.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            ground.HeightMetres.push_back(static_cast<float>(fixes[i].HeightMetres));
    } else {
        ground.Stretches = FoundStretches(fixes);
        ground.HeightMetres = HeightsFromStretches(fixes, ground.Stretches);
    }
    ground.BlendHeightMetres = Averaged(ground.HeightMetres);
    return ground;
}

}  // namespace

RecordedGround FindRecordedGround(const unsigned char *records, int count) {
    // An empty result has no heights, which FitFrameToGround treats as unknown at every index.
    if (records == nullptr || count <= 0) return RecordedGround{};
    return FindIn(RecordFixes(records, count));
}

RecordedGround FindRecordedGround(const std::vector<GroundFix> &fixes) { return FindIn(fixes); }

BlendWeight GroundBlend(double heightMetres) {
    // Written as a negation so that NaN gets full weight along with zero and negative heights;
    // FitToGround checks for finite heights before it asks.
    if (!(heightMetres > 0.0)) return {1.0, 0.0};
    const double s = heightMetres / GroundBlendMetres;
    if (s >= 1.0) return {0.0, 0.0};
    const double s2 = s * s, s3 = s2 * s;
    // Slope is the derivative of Weight by height. At 45.72 m, half the blend height, s is 0.5,
    // the weight 0.5 and the slope about -0.0205 per metre.
    return {1.0 - s3 * (10.0 - 15.0 * s + 6.0 * s2), -30.0 * s2 * (1.0 - s) * (1.0 - s) / GroundBlendMetres};
}

GroundFitResult FitToGround(const GroundFitInput &in) {
    // Starts from the recorded altitude, which stands with weight 0 when a height or the
    // simulator's ground is unknown.
    GroundFitResult result{in.RecordedMetres, in.RecordedClimb, 0.0};
    if (std::isfinite(in.HeightMetres) && std::isfinite(in.BlendHeightMetres) &&
        std::isfinite(in.SimulatorGroundMetres)) {
        const BlendWeight blend = GroundBlend(in.BlendHeightMetres);
        const bool above = in.HeightMetres > 0.0;
        // With ground at 208 m, both heights 45.72 m and wheels 2 m, the target is 255.72 m. A
        // recorded 250 m leaves a gap of 5.72 m, and half weight plays 252.86 m.
        const double target = in.SimulatorGroundMetres + (above ? in.HeightMetres : 0.0) + in.WheelsMetres;
        const double targetRate = in.SimulatorGroundRate + (above ? in.HeightRate : 0.0);
        const double gap = target - in.RecordedMetres;
        result.Weight = blend.Weight;
        result.Metres = in.RecordedMetres + blend.Weight * gap;
        // The derivative of the line above by the product rule. The last term is the weight's own
        // change as the blend height changes; without it the climb would not match the altitudes
        // played.
        result.Climb =
            in.RecordedClimb + blend.Weight * (targetRate - in.RecordedClimb) + blend.Slope * in.BlendHeightRate * gap;
    }
    // Never with the wheels under the simulator's ground.
    const double lowest = in.SimulatorGroundMetres + in.WheelsMetres;
    if (std::isfinite(lowest) && result.Metres < lowest) {
        result.Metres = lowest;
        // The climb is raised at least to the ground's rise, so that the aircraft does not sink
        // into rising terrain; a faster climb is kept.
        result.Climb = std::max(result.Climb, in.SimulatorGroundRate);
    }
    return result;
}

}  // namespace tarnwick
