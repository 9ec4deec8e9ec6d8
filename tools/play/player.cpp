/*
 * Takes one flight from its path to an exit code. Play vets the file and the wanted segment before
 * it claims an output folder, then sets up a simulator folder, lets a Session do the playing, and
 * commits the trace before it draws pictures. Refusals and failures travel as exceptions to
 * PlayFlightFile, which prints them and decides whether later flights are still worth trying. Only
 * a failing picture is handled on the way: it becomes a note and a failed result, and the summary
 * is still printed.
 */
#include "player.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/printable.h"
#include "common/program_path.h"
#include "common/progress.h"
#include "data/safe_output.h"
#include "flight_file.h"
#include "output_folders.h"
#include "pictures.h"
#include "plausibility.h"
#include "platform.h"
#include "session.h"
#include "simulator_folder.h"
#include "summary.h"
#include "trace_writer.h"

namespace fs = std::filesystem;

namespace tarnwick::play {
namespace {

struct CannotPlay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

#ifdef _WIN32
constexpr const char *kPluginFile = "win.xpl";
#else
constexpr const char *kPluginFile = "lin.xpl";
#endif

// Zero means the option was not given. With 100 data points the last is 99: --from 98 is accepted
// and --from 99 refused, since nothing would be left to play, while --to 99 is accepted and --to
// 100 refused.
void CheckSegmentFits(const Options &options, const FlightFile &flight) {
    // Made signed before the subtraction, so a flight without data points gives -1 and not a huge
    // unsigned number.
    const long last = static_cast<long>(flight.DataPoints()) - 1;
    if (options.from > 0 && options.from >= last)
        throw CannotPlay("--from " + std::to_string(options.from) + " does not lie before the last data point " +
                         std::to_string(last));
    if (options.to > last)
        throw CannotPlay("--to " + std::to_string(options.to) + " lies beyond the last data point " +
                         std::to_string(last));
}

// Hands `write` a temporary path and commits it to the final name afterwards. If `write` throws,
// the commit is not reached, and neither the time nor the path enters the report.
template <typename Write>
void MakePicture(const fs::path &path, FlightReport &report, Write write) {
    const auto start = std::chrono::steady_clock::now();
    tarnwick::SafeOutput file(path.string(), tarnwick::OutputRules{});
    // The picture writers open the path themselves, so this handle is closed before they get it.
    file.CloseForWriter();
    if (!file.IsOpen()) throw std::runtime_error(file.Error());
    write(fs::path(file.TemporaryPath()));
    if (!file.Commit()) throw std::runtime_error(file.Error());
    report.pictureSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.written.push_back(path.string());
}

// The pictures are made one after another, and the first that throws ends the function: those
// already committed stay in the report, the rest are not tried.
void WritePictures(const FlightResult &result, const fs::path &folder, const std::string &title, FlightReport &report) {
    // A build without pictures earns a note only. It does not set pictureFailed, so the exit code
    // is unaffected.
    if (!PicturesAvailable()) {
        report.notes.push_back("pictures are not available in this build");
        return;
    }
    if (!result.pictures.screen.empty())
        MakePicture(folder / "screen.png", report, [&](const fs::path &to) {
            WriteScreenPicture(result.pictures.screen, result.pictures.screenArea, to);
        });
    if (result.pictures.hasCockpit)
        MakePicture(folder / "panel.png", report,
                    [&](const fs::path &to) { WritePanelPicture(result.pictures.cockpit, to); });
    if (!result.pictures.fileDialog.empty())
        MakePicture(folder / "file-dialog.png", report, [&](const fs::path &to) {
            WriteScreenPicture(result.pictures.fileDialog, result.pictures.fileDialogArea, to);
        });
    if (!result.samples.empty())
        MakePicture(folder / "flight.png", report,
                    [&](const fs::path &to) { WriteFlightPlot(result.samples, title, to); });
}

PlayOutcome Play(const Options &options, std::size_t index, const std::string &pluginPath, OutputFolders &folders) {
    const std::string &given = options.flights.at(index);
    const FlightFile flight = FlightFile::Read(given);
    const std::string implausible = FindImplausibility(flight);
    if (!implausible.empty()) throw CannotPlay("not a plausible flight: " + implausible);
    CheckSegmentFits(options, flight);
    const fs::path folder = folders.Claim(index);

    FlightReport report;
    report.flight = given;
    SimulatorFolder simulator;
    const std::string fileName = fs::path(given).filename().string();
    const std::string listed = ListedName(fileName);
    simulator.AddFlight(given, listed);
    const fs::path installedPlugin = simulator.InstallPlugin(pluginPath);
    // The last look at the flag before the trace is opened; from here on the session's own loop
    // watches it.
    if (Interrupted()) return {kInterrupted, true};
    if (listed != fileName)
        report.notes.push_back("the file dialog lists only names like NAME.frd, so the flight is played as " + listed);
    if (options.keep) {
        simulator.Keep();
        report.notes.push_back("the simulated X-Plane folder is kept at " + simulator.Root().string());
    }

    TraceWriter trace(folder / "trace.csv");
    Session session(options, flight, simulator, listed, installedPlugin.string(), &trace,
                    tarnwick::tools::StandardErrorIsTerminal());
    const FlightResult result = session.Play();
    // Committed before any picture is tried, so a failing picture cannot cost the trace. If the
    // session throws, this line is not reached.
    trace.Commit();
    report.written.push_back((folder / "trace.csv").string());
    try {
        WritePictures(result, folder, fs::path(given).filename().string(), report);
    } catch (const std::exception &failure) {
        report.notes.push_back(std::string("a picture could not be made: ") + failure.what());
        report.pictureFailed = true;
    }
    std::fputs((options.quiet ? SummaryLine(report, result) : SummaryText(report, result)).c_str(), stdout);
    // Errors go to stderr, so stdout is flushed here to keep this summary ahead of messages about
    // a later flight when both end up in one place.
    std::fflush(stdout);
    // An interruption outranks the checks: the summary of what was played is printed, but the
    // outcome is neither held nor failed.
    if (result.interrupted) return {kInterrupted, true};
    return {result.Passed() && !report.pictureFailed ? kAllHeld : kSomethingFailed, false};
}

}  // namespace

std::string DefaultPluginPath() {
    // Goes up two levels from the program: /x/build/bin/tool gives the base /x/build and, on
    // Linux, /x/build/Tarnwick/64/lin.xpl. When the program's path is unknown the current folder
    // is the base.
    const fs::path program = tools::ProgramPath();
    const fs::path base = program.empty() ? fs::current_path() : program.parent_path().parent_path();
    return (base / "Tarnwick" / "64" / kPluginFile).string();
}

PlayOutcome PlayFlightFile(const Options &options, std::size_t index, const std::string &pluginPath,
                           OutputFolders &folders) {
    const std::string &flight = options.flights.at(index);
    try {
        return Play(options, index, pluginPath, folders);
    } catch (const PluginLoadError &error) {
        // The same plug-in would be loaded for each further flight, so this stops them all, and
        // the message leaves out the flight's name.
        std::fprintf(stderr, "tarnwick-play: %s\n", error.what());
        return {kCannotPlay, true};
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tarnwick-play: %s: %s\n", tarnwick::tools::Printable(flight).c_str(),
                     tarnwick::tools::Printable(error.what()).c_str());
        return {kCannotPlay, false};
    }
}

}  // namespace tarnwick::play
