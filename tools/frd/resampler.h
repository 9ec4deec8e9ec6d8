#pragma once
// Resampling a time series of rows of values to the plug-in's 25 records a
// second: linear between rows, angles the short way round, discrete values
// held from the earlier row.
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace tarnwick::frd {

enum class Interpolation {
    Linear,
    Degrees360,  // an angle kept in [0, 360): headings, tracks
    Degrees180,  // an angle kept in [-180, 180): longitude
    Hold,        // switches, detents, modes
};

struct Sample {
    double Time;                 // seconds, strictly increasing from row to row
    std::vector<double> Values;  // one per channel
    int Line;                    // where the row came from, for messages
};

// Rows more than this far apart are reported as a gap (and bridged linearly).
constexpr double kLongestQuietGapSeconds = 5.0;

struct TimeGap {
    double Seconds;
    int LineBefore, LineAfter;
};

// The stretches between rows longer than kLongestQuietGapSeconds.
std::vector<TimeGap> FindTimeGaps(const std::vector<Sample> &samples);
// What CountResampledRows says of samples whose times span more than this
// many rows, or whose times are not numbers.
constexpr std::size_t kUncountableRows = std::size_t{1} << 52;
// Number of rows ResampleTo25PerSecond gives.
std::size_t CountResampledRows(const std::vector<Sample> &samples);
// Hands `row` the values at the first sample's time and every 1/25 s after
// it, up to the last sample's time.
void ResampleTo25PerSecond(const std::vector<Sample> &samples, const std::vector<Interpolation> &channels,
                           const std::function<void(const std::vector<double> &)> &row);

// The rows of ResampleTo25PerSecond, each as `row(k, before, after, w)`:
// the row's number, the samples around its time and its weight between
// them in [0, 1]. Inline: the loop over every record of an import.
template <typename Row>
void ForEachRowAt25PerSecond(const std::vector<Sample> &samples, Row row) {
    const std::size_t count = CountResampledRows(samples);
    std::size_t at = 0;  // samples[at] is at or before t, samples[at + 1] after it
    for (std::size_t k = 0; k < count; ++k) {
        // k / 25 lands exactly on whole seconds, so rows at a sample's time are the sample.
        const double t = samples.front().Time + static_cast<double>(k) / 25.0;
        while (at + 1 < samples.size() && samples[at + 1].Time <= t) ++at;
        const Sample &before = samples[at];
        const Sample &after = at + 1 < samples.size() ? samples[at + 1] : before;
        const double w = after.Time > before.Time ? (t - before.Time) / (after.Time - before.Time) : 0.0;
        row(k, before, after, w);
    }
}

// An angle kept in [low, low + 360), exact when it is in range already.
double WrapDegrees(double degrees, double low);

// One value between a and b at weight w in [0, 1].
inline double Interpolate(Interpolation kind, double a, double b, double w) {
    switch (kind) {
    case Interpolation::Linear: return w <= 0.0 ? a : a + (b - a) * w;
    case Interpolation::Degrees360:
    case Interpolation::Degrees180: {
        const double low = kind == Interpolation::Degrees360 ? 0.0 : -180.0;
        if (w <= 0.0) return a >= low && a < low + 360.0 ? a : WrapDegrees(a, low);
        // The short way round; fmod only for a difference beyond half a turn.
        double difference = b - a;
        if (difference > 180.0 || difference < -180.0) {
            difference = std::fmod(difference, 360.0);
            if (difference > 180.0) difference -= 360.0;
            if (difference < -180.0) difference += 360.0;
        }
        const double value = a + difference * w;
        return value >= low && value < low + 360.0 ? value : WrapDegrees(value, low);
    }
    case Interpolation::Hold: return w >= 1.0 ? b : a;
    }
    return a;
}

}  // namespace tarnwick::frd
