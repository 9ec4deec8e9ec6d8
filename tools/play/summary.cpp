/*
 * Turns a finished FlightResult into text: SummaryText gives the report of many lines, SummaryLine
 * the same outcome in one. Both start from Verdict, so they cannot disagree about a flight.
 * SummaryText puts the simulator's part, built by SimulatorText and HandOverText, between the
 * playing figures and the checks. Nothing here measures or changes a result; parts that were not
 * measured are left out, going by marks such as a negative time or a frame rate of 0.
 */
#include "summary.h"

#include <cstdio>

namespace tarnwick::play {
namespace {

// All four doubles are passed whatever the format uses, as printf ignores surplus arguments. The
// format may therefore hold only conversions for double, at most four, and counts go through
// std::to_string instead. Text beyond 255 characters is cut.
std::string Format(const char *format, double a, double b = 0, double c = 0, double d = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Seventeen significant digits tell any two different doubles apart, so an expected and a received
// value that differ in the last bit do not print alike. 0.1 shows as 0.10000000000000001.
std::string Number(double value) { return Format("%.17g", value); }

std::string Names(const std::vector<std::string> &names) {
    std::string text;
    for (const std::string &name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Fly From Here and how the aircraft flew on; the violent hand-backs.
std::string HandOverText(const FlightResult &result) {
    // The legacy host has a continuous clock and no frames, and gets neither of these lines.
    if (result.framesPerSecond == 0) return std::string();
    std::string text;
    // Data point 0 is a valid place to hand over, so only a negative value means that none took
    // place.
    if (result.handOverAt >= 0)
        text += Format(
            "  hand-over:   Fly From Here at data point %.2f: the simulator flew on %.2f s, within %.3f "
            "degrees and %.2f m of the recording\n",
            result.handOverAt, result.handOverSeconds, result.handOverWorstDegrees, result.handOverWorstMetres);
    // Printed without a hand-over too. The faults themselves are listed with the host faults, so
    // only their number stands here.
    text += "  hand-back:   " +
            (result.handBackFaults.empty() ? std::string("smooth, no fault")
                                           : std::to_string(result.handBackFaults.size()) + " violent (host faults)") +
            "\n";
    return text;
}

// What the simulator profile shows of the plug-in: played time, dropped
// writes, deprecated look-ups, repeated frames.
std::string SimulatorText(const FlightResult &result) {
    std::string text = "  simulator:   " + result.simulator;
    if (result.framesPerSecond > 0) text += " at " + std::to_string(result.framesPerSecond) + " frames a second";
    if (result.simSpeed > 1) text += ", time accelerated " + std::to_string(result.simSpeed) + "x";
    text += "\n";
    if (result.pausedSeconds > 0)
        text += Format("  pause:       %.2f s of the simulator's pause, playback stood still\n", result.pausedSeconds);
    // Negative means not measured. 61.5 s played for 60 s of flight shows 102.5 %; a flight of no
    // length shows 0 % instead of dividing by zero.
    if (result.playedSeconds >= 0)
        text += Format("  time:        %.2f s played for %.2f s of the flight (%.1f %%)\n", result.playedSeconds,
                       result.flightSeconds,
                       result.flightSeconds > 0 ? 100.0 * result.playedSeconds / result.flightSeconds : 0);
    // The total adds up the writes, while the lists below name one dataref per entry: two entries
    // with counts 3 and 5 give "8 writes" and two names. Every reason other than kReadOnly goes
    // under the wrong type.
    std::uint64_t dropped = 0;
    std::vector<std::string> readOnly, wrongType;
    for (const simhost::DroppedWrite &write : result.droppedWrites) {
        dropped += write.Count;
        (write.Reason == simhost::kReadOnly ? readOnly : wrongType).push_back(write.Dataref);
    }
    text += "  dropped:     " + (dropped == 0 ? std::string("no write") : std::to_string(dropped) + " writes") + "\n";
    if (!readOnly.empty()) text += "    read-only: " + Names(readOnly) + "\n";
    if (!wrongType.empty()) text += "    of the wrong type: " + Names(wrongType) + "\n";
    text += "  deprecated:  " +
            (result.deprecatedLookups.empty()
                 ? std::string("none looked up")
                 : std::to_string(result.deprecatedLookups.size()) + " look-ups: " + Names(result.deprecatedLookups)) +
            "\n";
    text += HandOverText(result);
    // Repeated frames are for information only: Passed() does not look at them.
    if (result.framesPerSecond > 0)
        text += "  frames:      " + std::to_string(result.repeatedFrames) + " of " +
                std::to_string(result.playingFrames) + " while playing repeated the last frame's position\n";
    return text;
}

std::string Verdict(const FlightResult &result) {
    // Comes first, so an interrupted flight reads neither as OK nor as FAILED, whatever its checks
    // found until then.
    if (result.interrupted) return "INTERRUPTED";
    return result.Passed() ? "OK" : "FAILED";
}

}  // namespace

std::string SummaryText(const FlightReport &report, const FlightResult &result) {
    std::string text = report.flight + ": " + Verdict(result) + "\n";
    for (const std::string &note : report.notes) text += "  note: " + note + "\n";
    // Guards against a run with no measured wall time, which shows a rate of 0. 3000 ticks in 1.5
    // s give 2000.
    const double rate = result.wallSeconds > 0 ? static_cast<double>(result.ticks) / result.wallSeconds : 0;
    // The last data point is -1 when none was shown.
    text += "  played:      " + std::to_string(result.ticks) +
            " data points (last shown: " + std::to_string(result.lastDataPoint) + ")" +
            Format(", %.2f s simulated in %.3f s wall, %.0f ticks per wall second\n", result.simulatedSeconds,
                   result.wallSeconds, rate);
    text += SimulatorText(result);
    text += "  datarefs:    " + std::to_string(result.datarefWrites) + " writes\n";
    text += "  checks:      " + std::to_string(result.checks.Made()) + " made, " +
            std::to_string(result.checks.Failed()) + " failed\n";
    // Left out when the cockpit was not checked, since "0 checks, 0 mismatches" would read like a
    // pass.
    if (result.cockpitChecked)
        text += "  cockpit:     " + std::to_string(result.cockpitChecks) + " checks, " +
                std::to_string(result.cockpitMismatches) + " mismatches\n";
    for (const CheckFailure &failure : result.checks.FirstFailures())
        text += "    tick " + std::to_string(failure.tick) + ", data point " + std::to_string(failure.dataPoint) +
                ": " + failure.what + ": expected " + Number(failure.expected) + ", received " +
                Number(failure.received) + "\n";
    // The checker lists fewer failures than it counted, so the dots mark the gap and the totals by
    // value cover the rest. With equal numbers the list above is already whole.
    if (result.checks.Failed() > result.checks.FirstFailures().size()) {
        text += "    ...\n    failed, by value:\n";
        for (const auto &value : result.checks.FailuresByValue())
            text += "      " + std::to_string(value.second) + " x " + value.first + "\n";
    }
    text += "  messages:    " +
            (result.messages.empty() ? std::string("none") : std::to_string(result.messages.size())) + "\n";
    // Quoted, so that an empty message or spaces at its ends can be seen.
    for (const std::string &message : result.messages) text += "    \"" + message + "\"\n";
    text +=
        "  host faults: " + (result.faults.empty() ? std::string("none") : std::to_string(result.faults.size())) + "\n";
    for (const std::string &fault : result.faults) text += "    " + fault + "\n";
    text += "  windows:     " +
            (result.windowProblems.empty() ? std::string("on the desktop, nothing drawn outside them, rows whole")
                                           : std::to_string(result.windowProblems.size()) + " problems") +
            "\n";
    for (const std::string &problem : result.windowProblems) text += "    " + problem + "\n";
    if (!result.stopReason.empty()) text += "  stopped:     " + result.stopReason + "\n";
    if (!report.written.empty()) {
        // One space short of the other labels, because each file name brings its own in front.
        text += "  wrote:      ";
        for (const std::string &file : report.written) text += " " + file;
        text += "\n";
    }
    return text;
}

std::string SummaryLine(const FlightReport &report, const FlightResult &result) {
    std::string line =
        report.flight + ": " + Verdict(result) + ", " + std::to_string(result.ticks) + " data points, " +
        std::to_string(result.checks.Failed()) + " of " + std::to_string(result.checks.Made()) + " checks failed, " +
        (result.cockpitChecked ? std::to_string(result.cockpitMismatches) + " cockpit mismatches, " : "") +
        std::to_string(result.messages.size()) + " messages, " + std::to_string(result.faults.size()) + " host faults";
    // Window problems and the stop reason appear only when there are some, unlike the counts
    // above, which are given even at 0. A clean flight without cockpit checks ends in "0 messages,
    // 0 host faults".
    if (!result.windowProblems.empty())
        line += ", " + std::to_string(result.windowProblems.size()) + " window problems";
    if (!result.stopReason.empty()) line += " (" + result.stopReason + ")";
    return line + "\n";
}

}  // namespace tarnwick::play
