/*
 * Shows how far a flight has come on standard error, as a redrawn bar on a terminal and as plain
 * lines otherwise. Update thins out its calls, turns the data point into a fraction from 0 to 1
 * and picks one of the two forms. Finish wipes the bar, so it belongs after the last Update.
 */
#include "progress.h"

#include <algorithm>
#include <cstdio>

namespace tarnwick_play {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

// last_ is kept at 1 or more because Update divides by it.
Progress::Progress(std::string name, long lastDataPoint, double flightSeconds, bool terminal, bool quiet)
    : name_(std::move(name)),
      last_(std::max(lastDataPoint, 1L)),
      flightSeconds_(flightSeconds),
      terminal_(terminal),
      quiet_(quiet),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

void Progress::Update(long dataPoint, double simulatedSeconds) {
    if (quiet_ || (++calls_ & 63u) != 0) return;  // the clock is read every 64th tick only
    const double fraction = std::clamp(static_cast<double>(dataPoint) / static_cast<double>(last_), 0.0, 1.0);
    if (terminal_) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastDrawn_ < kRedrawEvery) return;
        lastDrawn_ = now;
        DrawBar(dataPoint, simulatedSeconds, fraction);
        return;
    }
    // A jump past several tenths prints a line for each: from 0.05 to 0.32 gives three. The end
    // itself gets no line, as the count stops at 9.
    while (nextTenth_ <= 9 && fraction * 10 >= nextTenth_) {
        std::fprintf(stderr, "%s: data point %ld of %ld, %.1f s simulated\n", name_.c_str(), dataPoint, last_,
                     simulatedSeconds);
        ++nextTenth_;
    }
}

void Progress::DrawBar(long dataPoint, double simulatedSeconds, double fraction) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Assumes the average pace so far: 10 s for a fraction of 0.25 makes 40 s in all, so 30 s
    // left.
    const double left = fraction > 0 ? wall / fraction - wall : 0;
    char bar[kBarWidth + 1];
    const int filled = static_cast<int>(fraction * kBarWidth);
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '-';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r[%s] data point %ld/%ld  %.1f of %.1f s simulated  %.1f s left ", bar, dataPoint, last_,
                 simulatedSeconds, flightSeconds_, left);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::Finish() {
    if (drawn_) std::fprintf(stderr, "\r%*s\r", kBarWidth + 70, "");
    drawn_ = false;
}

}  // namespace tarnwick_play
