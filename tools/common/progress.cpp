/*
 * Turns calls to Update into either a bar redrawn on one terminal line or plain lines at each
 * tenth, as the settings choose. Update decides whether anything is due and DrawBar prints it,
 * recording in drawnWidth_ how much of the line is occupied. Finish uses that width to blank the
 * line, and the destructor calls it too.
 */
#include "common/progress.h"

#include <algorithm>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarnwick::tools {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

}  // namespace

bool StandardErrorIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

Progress::Progress(std::string label, std::int64_t total) : Progress(std::move(label), total, Settings{}) {}

Progress::Progress(std::string label, std::int64_t total, const Settings &settings)
    : label_(std::move(label)), total_(total), settings_(settings), start_(Clock::now()), lastDrawn_(start_) {}

Progress::~Progress() { Finish(); }

void Progress::Update(std::int64_t done, const std::function<std::string()> &detail) {
    if (settings_.Quiet || total_ <= 0) return;
    // Clamped so that a count outside 0 to total_ cannot overrun the bar or show more than 100%.
    const double fraction = std::clamp(static_cast<double>(done) / static_cast<double>(total_), 0.0, 1.0);
    if (!settings_.Terminal) {
        if (!settings_.LinesElsewhere) return;
        // nextTenth_ runs from 1 to 9, so neither the start nor the end gets a line. A leap from
        // 5% to 35% prints one line and sets it to 4.
        if (nextTenth_ > 9 || fraction * 10 < nextTenth_) return;
        while (nextTenth_ <= 9 && fraction * 10 >= nextTenth_) ++nextTenth_;
        std::fprintf(stderr, "%s: %s\n", label_.c_str(), detail ? detail().c_str() : "");
        return;
    }
    const Clock::time_point now = Clock::now();
    // drawnWidth_ is 0 while no bar is showing, so the first one waits only for ShowAfter and the
    // redraw interval applies from then on.
    if (now - start_ < settings_.ShowAfter || (drawnWidth_ > 0 && now - lastDrawn_ < kRedrawEvery)) return;
    lastDrawn_ = now;
    DrawBar(fraction, detail ? detail() : "");
}

void Progress::DrawBar(double fraction, const std::string &detail) {
    const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
    char bar[kBarWidth + 1];
    const int filled = static_cast<int>(fraction * kBarWidth);
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '-';
    bar[kBarWidth] = '\0';
    char left[48] = "";
    // Assumes a steady pace: 10 s for a quarter of the work gives 10 / 0.25 - 10 = 30 s left. At
    // fraction 0 the division has no answer, so the text stays empty.
    if (fraction > 0) std::snprintf(left, sizeof left, "  %.1f s left", wall / fraction - wall);
    const int width = std::fprintf(stderr, "\r%s [%s] %3d%% %s%s ", label_.c_str(), bar,
                                   static_cast<int>(fraction * 100.0), detail.c_str(), left);
    // A shorter line than the one before clears the rest of it.
    if (width > 0 && static_cast<std::size_t>(width) < drawnWidth_)
        std::fprintf(stderr, "%*s", static_cast<int>(drawnWidth_ - static_cast<std::size_t>(width)), "");
    // Keeps the widest line so far, not the latest, so that Finish blanks everything ever drawn.
    drawnWidth_ = std::max(drawnWidth_, width > 0 ? static_cast<std::size_t>(width) : 0);
    std::fflush(stderr);
}

void Progress::Finish() {
    // Makes a second call do nothing, as when the destructor follows an explicit Finish.
    if (drawnWidth_ == 0) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnWidth_), "");
    std::fflush(stderr);
    drawnWidth_ = 0;
}

}  // namespace tarnwick::tools
