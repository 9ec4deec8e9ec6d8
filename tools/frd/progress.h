#pragma once
// A progress bar on standard error, shown only on a terminal and only once
// the work has taken longer than a second.
#include <chrono>
#include <cstdint>
#include <string>

namespace frd {

class Progress {
public:
    Progress(std::string label, std::int64_t total);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void Update(std::int64_t done);

private:
    using Clock = std::chrono::steady_clock;
    std::string label_;
    std::int64_t total_;
    bool terminal_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastDrawn_;
};

}  // namespace frd
