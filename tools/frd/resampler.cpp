#include "resampler.h"

#include <cmath>
#include <cstddef>

namespace tarnwick::frd {

namespace {

constexpr double kRate = 25.0;

double Wrap(double degrees, double low) {
    if (degrees >= low && degrees < low + 360.0) return degrees;  // exact, as given
    double wrapped = std::fmod(degrees - low, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped + low;
}

double InterpolateAngle(double a, double b, double w, double low) {
    if (w <= 0.0) return Wrap(a, low);
    double difference = std::fmod(b - a, 360.0);
    if (difference > 180.0) difference -= 360.0;
    if (difference < -180.0) difference += 360.0;
    return Wrap(a + difference * w, low);
}

}  // namespace

double Interpolate(Interpolation kind, double a, double b, double w) {
    switch (kind) {
    case Interpolation::Linear: return w <= 0.0 ? a : a + (b - a) * w;
    case Interpolation::Degrees360: return InterpolateAngle(a, b, w, 0.0);
    case Interpolation::Degrees180: return InterpolateAngle(a, b, w, -180.0);
    case Interpolation::Hold: return w >= 1.0 ? b : a;
    }
    return a;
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
    const double rows = std::floor(span * kRate + 1e-6) + 1.0;
    // Checked before it becomes an integer: a time far off (1e300 s) or not
    // a number at all counts as more rows than anything may hold.
    if (!(rows >= 1.0) || rows > static_cast<double>(kUncountableRows)) return kUncountableRows;
    return static_cast<std::size_t>(rows);
}

void ResampleTo25PerSecond(const std::vector<Sample> &samples, const std::vector<Interpolation> &channels,
                           const std::function<void(const std::vector<double> &)> &emit) {
    const std::size_t count = CountResampledRows(samples);
    std::vector<double> row(channels.size());
    std::size_t at = 0;  // samples[at] is at or before t, samples[at + 1] after it
    for (std::size_t k = 0; k < count; ++k) {
        // k / 25 lands exactly on whole seconds, so rows at a sample's time are the sample.
        const double t = samples.front().Time + static_cast<double>(k) / kRate;
        while (at + 1 < samples.size() && samples[at + 1].Time <= t) ++at;
        const Sample &before = samples[at];
        const Sample &after = at + 1 < samples.size() ? samples[at + 1] : before;
        const double w = after.Time > before.Time ? (t - before.Time) / (after.Time - before.Time) : 0.0;
        for (std::size_t c = 0; c < channels.size(); ++c)
            row[c] = Interpolate(channels[c], before.Values[c], after.Values[c], w);
        emit(row);
    }
}

}  // namespace tarnwick::frd
