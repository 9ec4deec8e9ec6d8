#pragma once
// The progress of a long piece of work on standard error, for both tools:
// on a terminal a bar redrawn in place (at most ten times a second, and only
// once the work has taken a while), with how long is left; in a pipe or a
// file, a line at every tenth of the way when asked, else nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace tarnwick::tools {

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

class Progress {
public:
    struct Settings {
        bool Terminal = StandardErrorIsTerminal();
        bool LinesElsewhere = false;  // a line per tenth where there is no terminal
        bool Quiet = false;           // nothing at all
        std::chrono::milliseconds ShowAfter{1000};
    };

    // `total` units of work (0 or less: unknown, nothing shown).
    Progress(std::string label, std::int64_t total);
    Progress(std::string label, std::int64_t total, const Settings &settings);
    ~Progress();  // Finish
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // `done` units so far; `detail` says more where it is shown (called only then).
    void Update(std::int64_t done, const std::function<std::string()> &detail = nullptr);
    // Clears the bar from the terminal.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    void DrawBar(double fraction, const std::string &detail);

    std::string label_;
    std::int64_t total_;
    Settings settings_;
    Clock::time_point start_, lastDrawn_;
    int nextTenth_ = 1;
    std::size_t drawnWidth_ = 0;
};

}  // namespace tarnwick::tools
