/*
 * Operates the plug-in in the simulated host as a user would, through menus, buttons and fields,
 * and checks what it does to the aircraft. Play sets up the host, loads the plug-in, opens the
 * flight, marks the segment, plays it and quits; PlayUntilDone moves the host's clock step by
 * step. After clicks and steps, Observe looks at the host's count of dataref writes: a changed
 * count is a tick, and CheckTick compares it with the record whose number the control window
 * shows. progress_ is null until playback starts, which is how CheckTick tells playing from
 * preparing. Findings gather in result_, which Play hands over at the end.
 */
#include "session.h"

#include <XPStandardWidgets.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "curve_reader.h"
#include "hand_over.h"
#include "list_picking.h"
#include "platform.h"
#include "trace_writer.h"
#include "window_checks.h"

namespace tarnwick::play {
namespace {

// Half a playback tick: every flight-loop call falls into a step of its own.
constexpr double kStepSeconds = 0.02;
// Playback has stopped when no tick came for this long (ticks come every 0.04 s).
constexpr double kStoppedAfter = 0.2;
// Idle, the plug-in's flight loop runs once a second: the first tick comes within it.
constexpr double kFirstTickWithin = 2.0;
constexpr int kPictureMargin = 10;

// The plug-in is unloaded whatever happens while it plays.

bool ParseDataPoint(const std::string &text, long *value) {
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    *value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "120" passes, while "120x" and an empty text fail. *value
    // is written even then, so callers must go by the result.
    return !text.empty() && *end == '\0' && errno == 0;
}

ScreenArea AreaAround(XPWidgetID window) {
    int left = 0, top = 0, right = 0, bottom = 0;
    simhost::Geometry(window, &left, &top, &right, &bottom);
    // Screen heights grow upwards, so the margin is taken from the bottom and added to the top.
    return {left - kPictureMargin, bottom - kPictureMargin, right + kPictureMargin, top + kPictureMargin,
            simhost::InterfaceScale()};
}

// The whole desktop.
ScreenArea DesktopArea() {
    const simhost::DesktopRect desktop = simhost::DesktopBounds();
    return {desktop.left, desktop.bottom, desktop.right, desktop.top, simhost::InterfaceScale()};
}

// Leaves out problems already listed. The windows are checked both with the file dialog open and
// after playback, and a lasting problem would otherwise appear twice.
void Add(std::vector<std::string> &problems, const std::vector<std::string> &found) {
    for (const std::string &problem : found)
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(problem);
}

}  // namespace

Session::Session(const Options &options, const FlightFile &flight, const SimulatorFolder &folder,
                 std::string listedName, std::string pluginPath, TraceWriter *trace, bool progressOnTerminal)
    : options_(options),
      flight_(flight),
      folder_(folder),
      pluginPath_(std::move(pluginPath)),
      trace_(trace),
      terminal_(progressOnTerminal) {
    result_.listedName = std::move(listedName);
}

void Session::SetUpHost() {
    // The reset must come first: the handles looked up below are for the host as it stands after
    // it.
    simhost::ResetHost(options_.simulator, options_.framesPerSecond);
    if (options_.simulator != simhost::Profile::Legacy) simhost::SetDesktop({options_.desktop}, options_.uiScale);
    result_.simulator = simhost::ProfileName(options_.simulator);
    result_.framesPerSecond = simhost::FramesPerSecond();
    result_.simSpeed = options_.simSpeed;
    if (options_.simSpeed > 1) simhost::SetDatarefNumber("sim/time/sim_speed", options_.simSpeed);
    received_.Resolve();
    frames_.Resolve();
    // Made before the ground checks, which ask it whether playback is smooth.
    profileChecks_ = std::make_unique<ProfileChecks>(options_.simulator);
    ground_ = std::make_unique<GroundChecks>(flight_, profileChecks_->Smooth(), options_.terrainOffsetMetres,
                                             options_.terrainSlopePercent);
    // The climb the simulator derives from the velocity written (local_vy), metres a second.
    climbRate_ = simhost::DriverDataref("sim/flightmodel/position/vh_ind");
    heightAboveGround_ = simhost::DriverDataref("sim/flightmodel/position/y_agl");
    // The profile's checks judge these slots by the curve, so the exact comparison with the record
    // must skip them.
    result_.checks.LeaveOut(profileChecks_->OwnSlots());
    cockpitChecks_ = std::make_unique<CockpitChecks>(options_.simulator);
    // The cockpit's checks hold the flap handle to the aircraft's own detents.
    if (cockpitChecks_->Active()) result_.checks.LeaveOut({kFlapRequestIndex});
}

FlightResult Session::Play() {
    SetUpHost();
    simhost::SetSystemPath(folder_.SystemPath());
    // The host's fault list and write count may already hold entries from before this run. These
    // two marks let the result count only what is added from here on.
    const std::size_t faultsBefore = simhost::FaultCount();
    const std::uint64_t writesBefore = simhost::DatarefWriteCount();
    wallStart_ = std::chrono::steady_clock::now();
    {
        // This block bounds the plug-in's life: it is unloaded at the closing brace, before the
        // leftovers are asked for. A failure to load is thrown past the try below and reaches the
        // caller.
        LoadedPlugin plugin(pluginPath_);
        // Taken after loading, so writes made while the plug-in starts are not mistaken for a
        // tick.
        seenWrites_ = simhost::DatarefWriteCount();
        try {
            if (!simhost::PickMenuItem({"Tarnwick", "Run"}))
                throw WindowError("the plug-ins menu has no item Tarnwick > Run");
            cockpitChecks_->ReadAircraft();
            Observe(false);
            control_ = FindControlWindow();
            if (control_ == nullptr) throw WindowError("Run did not show the control window");
            OpenTheFlight();
            // The throttle limits are needed before the first checked tick, as ExpectedValues
            // scales the record's throttle by them.
            limits_.forward = static_cast<float>(simhost::GetDatarefNumber("sim/aircraft/engine/acf_throtmax_FWD"));
            limits_.reverse = static_cast<float>(simhost::GetDatarefNumber("sim/aircraft/engine/acf_throtmax_REV"));
            // This field serves twice: GoTo types into it, and CheckTick reads from it which data
            // point the plug-in shows.
            gotoField_ = FieldRightOf(control_, ButtonIn(control_, " Goto DP"));
            if (options_.speed != 1)
                simhost::TypeInto(FieldRightOfCaption(control_, "Time Mult"), std::to_string(options_.speed));
            Press(ButtonIn(control_, " Flight Data"), false);
            Press(ButtonIn(control_, " Engine Data"), false);
            PrepareSegment();
            PlayUntilDone();
        } catch (const std::exception &error) {
            // Any failure on the way becomes the reason for stopping and not an exception, so Quit
            // is still picked and the figures below are still collected.
            result_.stopReason = error.what();
        }
        simhost::PickMenuItem({"Tarnwick", "Quit"});
        // The simulator's flight model takes the aircraft at the next frame.
        if (simhost::FramesPerSecond() > 0) simhost::AdvanceTime(1.0 / simhost::FramesPerSecond());
        Observe(false);
    }
    const simhost::Leftovers left = simhost::LeftBehindAtLastUnload();
    if (left.Widgets > 0 || left.FlightLoops > 0)
        result_.faults.push_back("the plug-in left " + std::to_string(left.Widgets) + " widgets and " +
                                 std::to_string(left.FlightLoops) + " flight loops behind when it stopped");
    const std::vector<std::string> faults = simhost::Faults();
    // Puts the host's faults in front of the one about leftovers, and skips those that were there
    // before this run.
    result_.faults.insert(result_.faults.begin(), faults.begin() + static_cast<std::ptrdiff_t>(faultsBefore),
                          faults.end());
    // Runs after the merge, so it picks from the complete list; the matching faults stay in that
    // list too.
    for (const std::string &fault : result_.faults)
        if (fault.find("hand-back") != std::string::npos) result_.handBackFaults.push_back(fault);
    result_.datarefWrites = simhost::DatarefWriteCount() - writesBefore;
    result_.droppedWrites = simhost::DroppedWrites();
    result_.deprecatedLookups = simhost::DeprecatedLookups();
    result_.playingFrames = frames_.Frames();
    result_.repeatedFrames = frames_.Repeated();
    result_.ground = ground_->Figures();
    result_.cockpitChecked = cockpitChecks_->Active();
    result_.cockpitChecks = cockpitChecks_->Made();
    result_.cockpitMismatches = cockpitChecks_->Mismatches();
    // The move is explicit because a member is not moved on return by itself. It leaves result_
    // emptied, so a Session is good for one Play.
    return std::move(result_);
}

void Session::OpenTheFlight() {
    Press(ButtonIn(control_, " Open File"), false);
    XPWidgetID dialog = simhost::FindWindow(kLoadDialogTitle);
    if (dialog == nullptr) throw WindowError("Open File did not show the file dialog");
    PickInFileDialog(dialog, result_.listedName);
    Observe(false);
    // Drawn while the dialog is still open: the list's rows can be checked for clipping only now,
    // and the same drawing serves as the dialog's picture.
    const std::vector<simhost::DrawOp> screen = simhost::DrawScreen();
    CheckWindows(screen);
    Add(result_.windowProblems, ClippedRows(screen, ListBoxIn(dialog)));
    if (PicturesAvailable()) {
        result_.pictures.fileDialog = screen;
        result_.pictures.fileDialogArea = AreaAround(dialog);
    }
    Press(ButtonIn(dialog, " OK"), false);
    // The dialog closes at the plug-in's next flight-loop call.
    for (int wait = 0; wait < 30 && simhost::IsLiveWidget(dialog); ++wait) {
        // Thirty steps of 0.1 s allow 3 s, enough for a flight loop that runs once a second while
        // idle.
        simhost::AdvanceTime(0.1);
        Observe(false);
    }
}

// Marks the segment with the control window's own buttons. With --to 500 alone it goes to 1,
// presses [, goes to 500, presses ] and returns to 1.
void Session::PrepareSegment() {
    const long last = static_cast<long>(flight_.DataPoints()) - 1;
    if (options_.from > 0 || options_.to > 0) {
        const long start = options_.from > 0 ? options_.from : 1;
        const long end = options_.to > 0 ? options_.to : last;
        GoTo(start);
        Press(ButtonIn(control_, " ["), false);
        // An end at the last data point needs no mark. Otherwise marking it moves the flight
        // there, so the flight is taken back to the start before it is played.
        if (end != last) {
            GoTo(end);
            Press(ButtonIn(control_, " ]"), false);
            GoTo(start);
        }
    }
    if (options_.loopSeconds > 0) Press(CheckBoxIn(control_), false);
}

// Clicks directly and not through Press, because Press would look at once, before the frame that
// GoTo lets pass. The tick is checked, so a jump to a wrong record counts as a failure.
void Session::GoTo(long dataPoint) {
    simhost::TypeInto(gotoField_, std::to_string(dataPoint));
    simhost::Click(ButtonIn(control_, " Goto DP"));
    // In a simulator with frames, what the press wrote is what the simulator
    // holds after the next frame's model step: look then.
    const double frames = simhost::FramesPerSecond();
    if (frames > 0) simhost::AdvanceTime(1.0 / frames);
    Observe(true);
}

// With `checking` false, the writes the click caused are noted but not held to a record.
void Session::Press(XPWidgetID button, bool checking) {
    simhost::Click(button);
    Observe(checking);
}

// Seconds of the host's clock playback takes (the simulator's pause aside).
double Session::PlannedSeconds() const {
    // A loop's length is given in simulated seconds, so the time multiplier plays no part in it,
    // only the simulator's speed.
    if (options_.loopSeconds > 0) return options_.loopSeconds / options_.simSpeed;
    const long last = static_cast<long>(flight_.DataPoints()) - 1;
    const long start = options_.from > 0 ? options_.from : 0;
    const long end = options_.to > 0 ? options_.to : last;
    // Data points 0 to 1500 at multiplier 2 and simulator speed 1 take 1500 / 2 / 25 = 30 s; at
    // simulator speed 2 they take 15 s.
    return static_cast<double>(end - start) / options_.speed / 25.0 / options_.simSpeed;
}

// The finished pause plus the one still running, so a loop's time can be reckoned in the middle of
// a pause.
double Session::PausedSoFar() const { return result_.pausedSeconds + (paused_ ? simhost::Now() - pauseStart_ : 0.0); }

// Pauses the simulator at --pause-at and resumes it after its seconds;
// true while it is paused (playback stands still: it has not stopped).
bool Session::FollowPausePlan(double sincePlay) {
    // There is one pause at most, and it waits for the first tick, as before that there is no
    // playback to hold.
    if (options_.pauseAt < 0 || pauseDone_ || playTicks_ == 0) return false;
    if (!paused_) {
        if (sincePlay < options_.pauseAt) return false;
        simhost::SetPaused(true);
        paused_ = true;
        pauseStart_ = simhost::Now();
        // Kept right after pausing, with the values below, as the state that every later step of
        // the pause is compared with.
        pausedShown_ = simhost::Descriptor(gotoField_);
        pausedValues_ = received_.Read();
        return true;
    }
    // Checked before the test for the end, so the step that resumes is covered too. With a pause
    // at 5 s for 3 s, steps from just after 5 s up to the first at or after 8 s are checked.
    CheckStandingStill();
    if (sincePlay < options_.pauseAt + options_.pauseFor) return true;
    simhost::SetPaused(false);
    result_.pausedSeconds = simhost::Now() - pauseStart_;
    paused_ = false;
    pauseDone_ = true;
    // True on the resuming step as well: the caller then restarts its count of seconds without a
    // tick, and the pause is not taken for the end of playback.
    return true;
}

// In the simulator's pause the data point shown and the aircraft stay put.
void Session::CheckStandingStill() {
    const SimulatorValues now = received_.Read();
    const std::string shown = simhost::Descriptor(gotoField_);
    // The verdict compares the shown texts; the data point is passed as both figures only so the
    // report can name it.
    result_.checks.Check(result_.ticks, result_.lastDataPoint, "the data point shown while paused",
                         static_cast<double>(result_.lastDataPoint), static_cast<double>(result_.lastDataPoint),
                         shown == pausedShown_);
    for (std::size_t slot : {kLatitudeIndex, kLongitudeIndex, kElevationIndex})
        result_.checks.Check(result_.ticks, result_.lastDataPoint,
                             CheckedName(kCheckedDatarefs[slot]) + " while paused", pausedValues_[slot], now[slot],
                             now[slot] == pausedValues_[slot]);
}

// Fly From Here where playback stands, then a second of the simulator's
// flight model flying on, checked against the recording.
void Session::FlyFromHere(double frameSeconds) {
    const long point = result_.lastDataPoint;
    const std::size_t last = flight_.DataPoints() - 1;
    // A hand-over needs a record to fly on to, so at the last data point, or with none shown,
    // nothing is done.
    if (point < 0 || static_cast<std::size_t>(point) >= last) return;
    const auto shownIndex = static_cast<std::size_t>(point);
    const SimulatorValues received = received_.Read();
    // How far the playback time had gone towards the next record.
    const RecordedValues shown = Record(shownIndex), next = Record(shownIndex + 1);
    // At the flight's ends the nearer record only fills the variable; the call below passes null
    // there, so it is not taken for a real neighbour.
    const RecordedValues before = shownIndex > 0 ? Record(shownIndex - 1) : shown;
    const RecordedValues after = shownIndex + 2 <= last ? Record(shownIndex + 2) : next;
    const PositionVerdict along = CheckPositionOnCurve(
        shownIndex > 0 ? &before : nullptr, shown, next, shownIndex + 2 <= last ? &after : nullptr,
        received[kLatitudeIndex], received[kLongitudeIndex], received[kElevationIndex], ground_->Fitted(shownIndex));
    // Near the ground the simulator flies on from the fitted altitude and
    // climb: held to the recording raised by what the fit added at the
    // hand-over, and by its rate then.
    const bool fittedThere = ground_->Fitted(shownIndex);
    // How far the aircraft was above the recorded curve at the hand-over: at 102.0 m where the
    // curve has 100.5 m, this is 1.5 m.
    const double fitted = fittedThere ? received[kElevationIndex] - along.curveElevationMetres : 0.0;
    const double recordedClimb = (next.altitudeFeet - shown.altitudeFeet) * kMetresPerFoot * 25.0;
    // The climb beyond the recorded one, in metres a second. It is read before the menu item is
    // picked, while the dataref still reflects playback.
    const double fittedRate = fittedThere ? simhost::ReadNumber(climbRate_) - recordedClimb : 0.0;
    if (!simhost::PickMenuItem({"Tarnwick", "Fly From Here"})) {
        result_.stopReason = "the plug-ins menu has no item Tarnwick > Fly From Here";
        return;
    }
    // The start is a fractional record: data point 120, four tenths of the way to the next, gives
    // 120.4.
    HandOverCheck check(flight_, static_cast<double>(point) + along.alongSegment,
                        ground_->Fitted(shownIndex) ? kFitAddsAtMostG * kStandardGravity : 0.0);
    const XPLMDataRef trueHeading = simhost::DriverDataref("sim/flightmodel/position/true_psi");
    // The small slack keeps rounding in the summed frame times from adding one frame too many.
    for (double flown = 0; flown < kHandOverSeconds - 1e-9;) {
        simhost::AdvanceTime(frameSeconds);
        Observe(false);
        // Counted in simulated seconds: at simulator speed 2, a frame of 0.02 s flies 0.04 s.
        flown += frameSeconds * options_.simSpeed;
        const SimulatorValues now = received_.Read();
        // Takes the fit's height and extra climb out again before comparing. With 1.5 m and 0.2
        // m/s, 1.6 m is subtracted after half a second.
        const FlownState state{now[kLatitudeIndex],
                               now[kLongitudeIndex],
                               now[kElevationIndex] - fitted - fittedRate * flown,
                               now[3],
                               now[4],
                               simhost::ReadNumber(trueHeading)};
        ++result_.ticks;
        if (!check.Frame(result_.checks, result_.ticks, flown, state)) break;
    }
    // Besides being reported, a value of 0 or more tells PlayUntilDone to leave out the check of
    // the played time.
    result_.handOverAt = check.AtRecord();
    result_.handOverSeconds = check.FlownSeconds();
    result_.handOverWorstDegrees = check.WorstDegrees();
    result_.handOverWorstMetres = check.WorstMetres();
}

void Session::PlayUntilDone() {
    shotAt_ = options_.shotAt >= 0 ? options_.shotAt : PlannedSeconds() / 2;
    const double flyFromHereAt = options_.flyFromHereAt >= 0 ? options_.flyFromHereAt : PlannedSeconds() / 2;
    tarnwick::tools::Progress::Settings shown;
    shown.Terminal = terminal_;
    shown.LinesElsewhere = true;
    shown.Quiet = options_.quiet;
    shown.ShowAfter = std::chrono::milliseconds(0);
    // Must exist before the play button is pressed: from here on CheckTick counts ticks as
    // playback and notes the first one.
    progress_ = std::make_unique<tarnwick::tools::Progress>(result_.listedName,
                                                            static_cast<long>(flight_.DataPoints()) - 1, shown);
    playTicks_ = 0;
    playStart_ = simhost::Now();
    // Started again so that neither the pacing nor the wall seconds include loading the plug-in
    // and opening the flight.
    wallStart_ = std::chrono::steady_clock::now();
    Press(ButtonIn(control_, " >"), true);
    // Beyond the legacy host's ticks the plug-in may move the aircraft every frame: look at each.
    const double frames = simhost::FramesPerSecond();
    const double step = frames > 0 ? 1.0 / frames : kStepSeconds;
    // A guard against playback that never ends: a planned 60 s without a pause may take 60 * 2 + 2
    // + 5 = 127 s of the host's clock.
    const double limit =
        PlannedSeconds() * 2 + kFirstTickWithin + 5.0 + (options_.pauseAt >= 0 ? options_.pauseFor : 0.0);
    double lastTick = playStart_;
    while (true) {
        if (Interrupted()) {
            result_.interrupted = true;
            break;
        }
        // Cleared before each step; CheckTick sets it again if the plug-in wrote anything, and
        // only then does lastTick move on.
        ticked_ = false;
        simhost::AdvanceTime(step);
        Observe(true);
        const double now = simhost::Now();
        if (ticked_) lastTick = now;
        // Frames are counted only while playback is moving: not before the first tick, not in a
        // pause and not after it has fallen silent. RecordsMoveAt says whether the aircraft ought
        // to move, so standing still is told apart from stutter.
        if (frames > 0 && playTicks_ > 0 && now - lastTick < kStoppedAfter && !paused_)
            frames_.Frame(RecordsMoveAt(result_.lastDataPoint));
        // Paused, playback stands still: it has not stopped.
        if (FollowPausePlan(now - playStart_)) lastTick = now;
        if (options_.realtime) Pace(now - playStart_);
        if (options_.flyFromHere && playTicks_ > 0 && now - playStart_ >= flyFromHereAt) {
            FlyFromHere(step);
            break;
        }
        // Asked before the time limit, so a flight that ends on the very step that passes the
        // limit counts as finished.
        if (Finished(now - playStart_, now - lastTick)) break;
        if (now - playStart_ > limit) {
            result_.stopReason = "playback went on past the flight's end";
            break;
        }
    }
    progress_->Finish();
    // Only smooth playback is timed, and not after a hand-over.
    if (profileChecks_->Smooth() && result_.handOverAt < 0) CheckPlayedTime();
    result_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    // The last data point counts for its own 0.04 s: ticks from 1.00 to 3.00 s make 2.04 s, and a
    // single tick makes 0.04 s.
    result_.simulatedSeconds = playTicks_ > 0 ? lastTick - firstTick_ + 0.04 : 0.0;
    // Playback may end before the chosen moment; the pictures then show how it ended.
    if (PicturesAvailable() && result_.pictures.screen.empty()) TakePictures();
    result_.pictures.screenArea = DesktopArea();
    CheckWindows(result_.pictures.screen.empty() ? simhost::DrawScreen() : result_.pictures.screen);
}

void Session::CheckWindows(const std::vector<simhost::DrawOp> &screen) {
    Add(result_.windowProblems, WindowsOffTheDesktop());
    Add(result_.windowProblems, DrawnOutsideWindows(screen));
}

// Decides whether playback is over, and presses Stop where the tool has to end it: after a loop's
// time or at --to. A whole flight must stop by itself, which shows as a silence after the first
// tick.
bool Session::Finished(double sincePlay, double sinceTick) {
    const bool looping = options_.loopSeconds > 0;
    // A loop lasts its simulated seconds from the first tick, which comes up to a second after the press:
    // the legacy host's ticks are 0.04 s apart, the X-Plane profiles play every frame.
    const auto loopTicks = static_cast<std::uint64_t>(std::llround(options_.loopSeconds * 25.0));
    // With 10 s to loop, the legacy host needs 250 ticks, while the others go by the clock without
    // pauses. At least one tick is needed, however short the loop.
    const bool loopDone = simhost::FramesPerSecond() > 0
                              ? playTicks_ > 0 && (simhost::Now() - firstTick_ - PausedSoFar()) * options_.simSpeed >=
                                                      options_.loopSeconds - 1e-9
                              : playTicks_ >= std::max<std::uint64_t>(loopTicks, 1);
    if ((looping && loopDone) || (!looping && options_.to > 0 && result_.lastDataPoint >= options_.to)) {
        Press(ButtonIn(control_, " Stop"), false);
        return true;
    }
    if (playTicks_ == 0) {
        if (sincePlay < kFirstTickWithin) return false;
        result_.stopReason = "playback did not start";
        return true;
    }
    // Ticks come every 0.04 s, so a silence of 0.2 s is five of them missing and not mere jitter.
    if (sinceTick < kStoppedAfter) return false;
    // Playback stopped by itself: it must have reached the flight's end.
    const long last = static_cast<long>(flight_.DataPoints()) - 1;
    // A loop must not stop by itself at all, and any other playback may do so only at the flight's
    // last data point.
    if (looping || result_.lastDataPoint != last)
        result_.checks.Fail(result_.ticks, result_.lastDataPoint, "playback stopped before the last data point",
                            static_cast<double>(last), static_cast<double>(result_.lastDataPoint));
    return true;
}

// Whether the recording itself changes position after this data point. An aircraft parked in the
// recording is expected to stand still; the last data point has no successor and counts as still.
bool Session::RecordsMoveAt(long dataPoint) {
    if (dataPoint < 0 || static_cast<std::size_t>(dataPoint) + 1 >= flight_.DataPoints()) return false;
    const RecordedValues &from = Record(static_cast<std::size_t>(dataPoint));
    const RecordedValues &to = Record(static_cast<std::size_t>(dataPoint) + 1);
    return from.latitude != to.latitude || from.longitude != to.longitude || from.altitudeFeet != to.altitudeFeet;
}

// Played in real time: from the first data point shown to the last, as long
// as the flight's records say (divided by the multiplier), within one record
// and the frame the tool sees a new data point in at each end.
void Session::CheckPlayedTime() {
    // There is nothing to time in a loop, without a tick, when the first tick showed no valid data
    // point, or when playback did not get beyond it.
    if (options_.loopSeconds > 0 || playTicks_ == 0 || firstPoint_ < 0 || result_.lastDataPoint <= firstPoint_) return;
    // Runs to the moment the last data point first appeared, not to the last tick, and leaves the
    // pause out.
    result_.playedSeconds = (firstShown_ - firstTick_ - result_.pausedSeconds) * options_.simSpeed;
    result_.flightSeconds = static_cast<double>(result_.lastDataPoint - firstPoint_) / 25.0 / options_.speed;
    // At 50 frames a second and simulator speed 1 this is 0.04 + 2 / 50 = 0.08 s.
    const double tolerance = 0.04 + 2.0 * options_.simSpeed / simhost::FramesPerSecond();
    result_.checks.Check(result_.ticks, result_.lastDataPoint, "played seconds against the flight's",
                         result_.flightSeconds, result_.playedSeconds,
                         std::fabs(result_.playedSeconds - result_.flightSeconds) <= tolerance);
}

// The screen and the cockpit at one moment.
void Session::TakePictures() {
    // A screen that is not empty also marks the pictures as taken, so later ticks do not replace
    // them.
    result_.pictures.screen = simhost::DrawScreen();
    result_.pictures.cockpit = simhost::ReadCockpit();
    result_.pictures.hasCockpit = true;
}

void Session::Pace(double sincePlay) {
    // Sleeps until a moment reckoned from the start and not for a length of time, so delays do not
    // add up; a step that is already late does not sleep.
    std::this_thread::sleep_until(wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(sincePlay)));
}

void Session::Observe(bool checking) {
    const std::uint64_t writes = simhost::DatarefWriteCount();
    if (writes != seenWrites_) {
        // Updated even when the writes are not checked, or they would set off a check at the next
        // look. All writes between two looks make one tick.
        seenWrites_ = writes;
        if (checking) CheckTick();
    }
    // Asked on each look, whether or not anything was written, since a message can appear without
    // the aircraft being moved.
    std::string message = messages_.TakeNew();
    if (!message.empty()) result_.messages.push_back(std::move(message));
}

const RecordedValues &Session::Record(std::size_t point) {
    // Neighbouring data points fall into different slots. CheckRecord holds references to up to
    // four records in a row, so kCachedRecords must be at least 4, or reading one would overwrite
    // another still in use.
    const std::size_t slot = point % kCachedRecords;
    if (cachedIndex_[slot] != point) {
        cached_[slot] = flight_.Record(point);
        cachedIndex_[slot] = point;
    }
    return cached_[slot];
}

// The record shown, and for smooth playback the records around it.
void Session::CheckRecord(std::size_t point, const SimulatorValues &received) {
    const RecordedValues &shown = Record(point);
    result_.checks.CheckTick(result_.ticks, static_cast<long>(point), ExpectedValues(shown, limits_), received);
    const std::size_t last = flight_.DataPoints() - 1;
    // At the last data point the next record is the shown one itself, so the segment has no
    // length.
    const RecordedValues &next = point < last ? Record(point + 1) : shown;
    const RecordedValues *previous = nullptr, *afterNext = nullptr;
    // Without smooth playback the neighbours stay null, since the aircraft is then held to the
    // shown record alone.
    if (profileChecks_->Smooth()) {
        if (point > 0) previous = &Record(point - 1);
        if (point + 2 <= last) afterNext = &Record(point + 2);
    }
    const bool nearGround = ground_->Fitted(point);
    const double curveMetres = profileChecks_->Check(result_.checks, result_.ticks, static_cast<long>(point), shown,
                                                     next, previous, afterNext, limits_, received, nearGround);
    ground_->Check(result_.checks, result_.ticks, point, simhost::Now(), received[kElevationIndex],
                   simhost::ReadNumber(climbRate_) * 60.0 / kMetresPerFoot, curveMetres,
                   simhost::ReadNumber(heightAboveGround_));
    ground_->NoteShown(point);
    if (cockpitChecks_->Active())
        cockpitChecks_->Check(result_.checks, result_.ticks, static_cast<long>(point), shown, simhost::ReadCockpit());
}

void Session::CheckTick() {
    long point = -1;
    // The plug-in's own display says which record to compare with, so a display that disagrees
    // with the aircraft shows up as failed checks.
    const std::string shown = simhost::Descriptor(gotoField_);
    ++result_.ticks;
    ticked_ = true;
    const double now = simhost::Now();
    const SimulatorValues received = received_.Read();
    const bool valid = ParseDataPoint(shown, &point) && point >= 0 && point < static_cast<long>(flight_.DataPoints());
    if (progress_ != nullptr) {
        if (playTicks_ == 0) {
            firstTick_ = now;
            // -1 marks a start without a valid data point, and CheckPlayedTime then does not time
            // the flight.
            firstPoint_ = valid ? point : -1;
        }
        ++playTicks_;
        // Must come before lastDataPoint is updated below: the comparison finds the tick on which
        // the shown data point changed.
        if (point != result_.lastDataPoint) firstShown_ = now;
    }
    // An unreadable or impossible number is a failure of its own, as there is no record to compare
    // with. The tick still goes into the trace and the samples.
    if (!valid) {
        result_.checks.Fail(result_.ticks, point, "the control window shows data point \"" + shown + "\"",
                            static_cast<double>(flight_.DataPoints() - 1), static_cast<double>(point));
    } else {
        CheckRecord(static_cast<std::size_t>(point), received);
    }
    result_.lastDataPoint = point;
    if (trace_ != nullptr) trace_->AddRow(now, point, received);
    result_.samples.push_back({now, received[kLatitudeIndex], received[kLongitudeIndex],
                               received[kElevationIndex] / kMetresPerFoot, received[kAirspeedIndex]});
    // Ticks from jumping to the segment's ends stop here: they are checked and traced but bring no
    // picture and no progress.
    if (progress_ == nullptr) return;
    // The shot is taken at the first tick at or after its time, counted from the first tick and
    // not from the press of the button.
    if (PicturesAvailable() && result_.pictures.screen.empty() && now - firstTick_ >= shotAt_ - 1e-9) TakePictures();
    progress_->Update(point, [&] {
        char text[96];
        std::snprintf(text, sizeof text, "data point %ld of %ld, %.1f of %.1f s simulated", point,
                      static_cast<long>(flight_.DataPoints()) - 1, now - playStart_, PlannedSeconds());
        return std::string(text);
    });
}

}  // namespace tarnwick::play
