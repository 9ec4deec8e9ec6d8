#include "platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "data/safe_output.h"

namespace tarnwick::play {
namespace {

volatile std::sig_atomic_t interruptedBy = 0;

// The first signal asks the tool to stop and clean up; a second one removes
// what is registered for removal at once and ends the tool.
extern "C" void OnInterrupt(int signal) {
    if (interruptedBy != 0) {
        tarnwick::RemoveRegisteredPathsNow();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    interruptedBy = signal;
#ifdef _WIN32
    std::signal(signal, OnInterrupt);  // Windows resets the handler at each signal
#endif
}

}  // namespace

void WatchForInterrupt() {
#ifdef _WIN32
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
#else
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // Past a file-size limit a write then fails (EFBIG): the tool says so and
    // removes its copies, instead of being ended with a copy cut short.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool Interrupted() { return interruptedBy != 0; }

void EndAsInterrupted() {
    const int signal = interruptedBy;
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::exit(128 + signal);
}

std::filesystem::path ProgramPath() {
#ifdef _WIN32
    wchar_t buffer[4096];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof buffer[0]);
    if (length == 0 || length >= sizeof buffer / sizeof buffer[0]) return {};
    return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
#endif
}

}  // namespace tarnwick::play
