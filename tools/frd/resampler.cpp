/*
 * Turns unevenly timed samples into rows 1/25 s apart. CountResampledRows settles how many rows
 * the span holds, and ForEachRowAt25PerSecond in the header takes its loop limit from it, so the
 * two must agree on the rate.
 */
#include "resampler.h"

#include <cmath>
#include <cstddef>

namespace tarnwick::frd {

namespace {

constexpr double kRate = 25.0;

}  // namespace

// fmod keeps the sign of its first argument, so a negative remainder needs one more turn: 190 with
// low -180 gives 370, then 10, then -170.
double WrapDegrees(double degrees, double low) {
    if (degrees >= low && degrees < low + 360.0) return degrees;  // exact, as given
    double wrapped = std::fmod(degrees - low, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped + low;
}

std::vector<TimeGap> FindTimeGaps(const std::vector<Sample> &samples) {
    std::vector<TimeGap> gaps;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double seconds = samples[i].Time - samples[i - 1].Time;
        if (seconds > kLongestQuietGapSeconds) gaps.push_back({seconds, samples[i - 1].Line, samples[i].Line});
    }
    return gaps;
}

std::size_t CountResampledRows(const std::vector<Sample> &samples) {
    if (samples.empty()) return 0;
    const double span = samples.back().Time - samples.front().Time;
    // The small allowance keeps the last row when rounding leaves the product just under a whole
    // number. Samples 2 s apart give 51 rows, both ends included.
    const double rows = std::floor(span * kRate + 1e-6) + 1.0;
    // Checked before it becomes an integer: a time far off (1e300 s) or not
    // a number at all counts as more rows than anything may hold.
    if (!(rows >= 1.0) || rows > static_cast<double>(kUncountableRows)) return kUncountableRows;
    return static_cast<std::size_t>(rows);
}

void ResampleTo25PerSecond(const std::vector<Sample> &samples, const std::vector<Interpolation> &channels,
                           const std::function<void(const std::vector<double> &)> &emit) {
    std::vector<double> row(channels.size());
    ForEachRowAt25PerSecond(samples, [&](std::size_t, const Sample &before, const Sample &after, double w) {
        for (std::size_t c = 0; c < channels.size(); ++c)
            row[c] = Interpolate(channels[c], before.Values[c], after.Values[c], w);
        emit(row);
    });
}

}  // namespace tarnwick::frd
