#pragma once
// The command line of tarnwick-play.
#include <stdexcept>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace tarnwick::play {

// The simulator played in when --sim is not given: one of "legacy", "xp11", "xp12".
constexpr const char *kDefaultSimulator = "xp12";
constexpr int kMostFramesPerSecond = 1000;
constexpr int kDefaultDesktopWidth = 1024, kDefaultDesktopHeight = 768;
// The plug-in's windows open as far apart as this: a smaller desktop cannot hold them.
constexpr int kSmallestDesktopWidth = 900, kSmallestDesktopHeight = 620;
// kDefaultSimulator as a profile.
simhost::Profile DefaultSimulator();

struct Options {
    std::vector<std::string> flights;
    std::string plugin;         // "" : the build's plug-in beside the tool
    int speed = 1;              // the time multiplier
    int from = 0, to = 0;       // data points; 0: not given
    double loopSeconds = 0;     // 0: no looping
    double shotAt = -1;         // seconds after the start of playback; < 0: mid-flight
    int simSpeed = 1;           // the simulator's time acceleration (xp12, xp11)
    double pauseAt = -1;        // seconds after the start of playback the simulator is paused; < 0: never
    double pauseFor = 3;        // seconds the pause lasts
    bool flyFromHere = false;   // Fly From Here during playback
    double flyFromHereAt = -1;  // seconds after the start of playback it comes; < 0: mid-flight
    std::string out;            // "" : a folder named after the flight in the current folder
    simhost::Profile simulator = DefaultSimulator();
    int framesPerSecond = simhost::kDefaultFramesPerSecond;  // of the X-Plane profiles
    // The simulated terrain against the recording's runways (X-Plane profiles).
    double terrainOffsetMetres = 0;
    double terrainSlopePercent = 0;
    // The user's interface scale (1, 1.5 or 2) and the desktop, one monitor
    // in boxels (X-Plane profiles).
    double uiScale = 1.0;
    simhost::DesktopRect desktop{0, kDefaultDesktopHeight, kDefaultDesktopWidth, 0};
    bool desktopGiven = false;
    std::string fly;      // --fly FILE: the host flies it while the plug-in records ("" : play the flights)
    bool record = false;  // --record, which --fly needs
    bool realtime = false;
    bool quiet = false;
    bool keep = false;
    bool help = false;
    bool version = false;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a one-line reason.
Options ParseOptions(const std::vector<std::string> &arguments);
std::string HelpText();

}  // namespace tarnwick::play
