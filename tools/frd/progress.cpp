/*
 * Redraws one text bar in place on standard error as the caller reports its count through Update.
 * The constructor starts the clock and tests for a terminal; once a bar has been drawn, the
 * destructor fills it and ends its line.
 */
#include "progress.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#define FRD_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define FRD_ISATTY(fd) isatty(fd)
#endif

namespace frd {

namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawTime = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;

}  // namespace

Progress::Progress(std::string label, std::int64_t total)
    : label_(std::move(label)), total_(total), terminal_(FRD_ISATTY(2) != 0), start_(Clock::now()),
      lastDrawn_(start_) {}

Progress::~Progress() {
    if (!shown_) return;
    Update(total_);
    std::fputc('\n', stderr);
}

void Progress::Update(std::int64_t done) {
    if (!terminal_ || total_ <= 0) return;
    const Clock::time_point now = Clock::now();
    // A count that has reached the total skips the 100 ms limit, so the full bar is not held back;
    // the first quiet second still applies.
    if (now - start_ < kQuietTime || (shown_ && now - lastDrawn_ < kRedrawTime && done < total_)) return;
    shown_ = true;
    lastDrawn_ = now;
    const double fraction = done >= total_ ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    // The carriage return and fixed widths make each bar cover the last.
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar, static_cast<int>(fraction * 100.0));
    std::fflush(stderr);
}

}  // namespace frd
