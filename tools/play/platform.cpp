#include "platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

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

}  // namespace tarnwick::play
