// tarnwick-play: plays flight data files through the Tarnwick plug-in in the
// simulated X-Plane host and checks what the simulator receives.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fly_and_record.h"
#include "options.h"
#include "output_folders.h"
#include "platform.h"
#include "player.h"
#include "tarnwick/version.h"

int main(int argc, char **argv) {
    using namespace tarnwick::play;
    WatchForInterrupt();
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError &error) {
        std::fprintf(stderr, "tarnwick-play: %s\n", error.what());
        return kCannotPlay;
    }
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return kAllHeld;
    }
    if (options.version) {
        std::printf("tarnwick-play (%s) %s\n", TARNWICK_PRODUCT_NAME, TARNWICK_VERSION);
        return kAllHeld;
    }
    const std::string given = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
    std::error_code error;
    if (!std::filesystem::is_regular_file(given, error)) {
        std::fprintf(stderr, "tarnwick-play: no plug-in binary at %s (build it, or name it with --plugin)\n",
                     given.c_str());
        return kCannotPlay;
    }
    // A bare name is a file in the current folder, not one the loader searches for.
    const std::string plugin = std::filesystem::absolute(given, error).string();
    if (!options.fly.empty()) return FlyAndRecord(options, plugin);
    int worst = kAllHeld;
    OutputFolders folders(options);
    for (std::size_t index = 0; index < options.flights.size() && !Interrupted(); ++index) {
        const PlayOutcome outcome = PlayFlightFile(options, index, plugin, folders);
        if (outcome.exitCode > worst) worst = outcome.exitCode;
        if (outcome.stopAll) break;
    }
    if (Interrupted()) EndAsInterrupted();
    return worst;
}
