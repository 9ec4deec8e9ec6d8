#pragma once
// Resampling a time series of rows of values to the plug-in's 25 records a
// second: linear between rows, angles the short way round, discrete values
// held from the earlier row.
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

// One value between a and b at weight w in [0, 1].
double Interpolate(Interpolation kind, double a, double b, double w);

}  // namespace tarnwick::frd
