/*
 * Turns the argument list into an Options value, or throws UsageError with a reason that main
 * prints before it returns kCannotPlay. ParseOptions walks the arguments once from left to right
 * and hands values to small helpers that check form and range. Rules that tie several options
 * together wait for CheckConsistent after the walk, so options may come in any order. A repeated
 * option overwrites its earlier value, while flights add up in the order given. HelpText spells
 * its numbers out by hand, so a changed limit or default needs a changed line there too.
 */
#include "options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tarnwick::play {
namespace {

constexpr int kMaxSpeed = 10000;
constexpr int kMostSimSpeed = 16;
// Used when --pause-at has no :FOR part. Options::pauseFor starts at the same 3 and the help text
// states it, so the three change together.
constexpr double kDefaultPauseSeconds = 3.0;
constexpr double kMaxSeconds = 1e7;
constexpr double kMostTerrainOffsetMetres = 1000.0;
constexpr double kMostTerrainSlopePercent = 20.0;

// Accepts the text only if strtol consumed all of it: "12x" stops at the x and is refused. Both
// bounds are allowed values. The empty text needs its own test, because strtol then leaves end on
// the terminator and returns 0, which looks like a complete number.
long WholeNumber(const std::string &option, const std::string &text, long low, long high) {
    char *end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an ERANGE left by
    // an earlier call would refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high)
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not \"" + text + "\"");
    return value;
}

// Unlike WholeNumber this needs no errno: a number too large for a double comes back as infinity,
// which the finite test refuses.
double Seconds(const std::string &option, const std::string &text, double low) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". A NaN compares false with both bounds, so only isfinite
    // keeps it out.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < low || value > kMaxSeconds)
        throw UsageError(option + " takes a number of seconds, not \"" + text + "\"");
    return value;
}

// A number within +-limit.
double Number(const std::string &option, const std::string &text, double limit, const char *unit) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The limit itself passes, so -20 and 20 are both valid slopes. The message cuts the limit to
    // an int, so limits should stay whole numbers.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > limit)
        throw UsageError(option + " takes " + unit + " from -" + std::to_string(static_cast<int>(limit)) + " to " +
                         std::to_string(static_cast<int>(limit)) + ", not \"" + text + "\"");
    return value;
}

// SECONDS or SECONDS:FOR.
void PauseOption(const std::string &option, const std::string &text, Options &options) {
    // Splits at the first colon: "12:5" pauses at 12 for 5 seconds, and "12" pauses at 12 for the
    // default 3. "12:" fails because Seconds refuses the empty rest, and "1:2:3" fails because
    // "2:3" is not one number.
    const std::size_t colon = text.find(':');
    options.pauseAt = Seconds(option, text.substr(0, colon), 0.0);
    options.pauseFor = colon == std::string::npos ? kDefaultPauseSeconds
                                                  : Seconds(option, text.substr(colon + 1), 0.04);
}

// Exact comparison is sound here because 1, 1.5 and 2 have exact binary forms, so "1.50" and "2.0"
// pass as well. A NaN differs from all three and is refused without a test of its own.
double InterfaceScale(const std::string &text) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || (value != 1.0 && value != 1.5 && value != 2.0))
        throw UsageError("--ui-scale takes 1, 1.5 or 2, not \"" + text + "\"");
    return value;
}

// "L,T,R,B" in boxels.
simhost::DesktopRect Desktop(const std::string &text) {
    const std::string usage =
        "--desktop takes LEFT,TOP,RIGHT,BOTTOM in whole boxels with y upward, not \"" + text + "\"";
    long values[4] = {};
    const char *at = text.c_str();
    // The first three numbers must be followed by a comma and the fourth by the end of the text.
    // "0,768,1024" therefore fails at the third number, and a fifth number fails at the comma
    // after the fourth.
    for (int i = 0; i < 4; ++i) {
        char *end = nullptr;
        errno = 0;
        values[i] = std::strtol(at, &end, 10);
        const char expected = i < 3 ? ',' : '\0';
        // The end == at test catches a missing number: in "0,,1024,0" strtol stops at once on the
        // second comma, which is the expected character, and would otherwise yield 0.
        if (end == at || *end != expected || errno == ERANGE || std::labs(values[i]) > 100000) throw UsageError(usage);
        // Steps over the comma, but after the fourth number stays on the terminator so that the
        // pointer does not leave the text.
        at = end + (i < 3 ? 1 : 0);
    }
    const simhost::DesktopRect desktop{static_cast<int>(values[0]), static_cast<int>(values[1]),
                                       static_cast<int>(values[2]), static_cast<int>(values[3])};
    // With y upward, top must exceed bottom. Swapped edges give a negative size and fail here too:
    // 0,0,1024,768 has a height of -768, while 0,768,1024,0 is 1024 x 768 and passes.
    if (desktop.right - desktop.left < kSmallestDesktopWidth || desktop.top - desktop.bottom < kSmallestDesktopHeight)
        throw UsageError("--desktop must be at least " + std::to_string(kSmallestDesktopWidth) + " x " +
                         std::to_string(kSmallestDesktopHeight) + " boxels to hold the plug-in's windows, not \"" +
                         text + "\"");
    return desktop;
}

// Runs on the finished Options and throws for the first rule broken, so the order of the tests
// decides which message the user sees.
void CheckConsistent(const Options &options) {
    // Help and version need no flight and ignore conflicts between options. A malformed value or
    // unknown option still throws, since that happens during the walk.
    if (options.help || options.version) return;
    // The scale is judged by its value, so --ui-scale 1 passes with legacy. The desktop is judged
    // by its flag, so --desktop is refused there even when it names the default rectangle.
    if (options.simulator == simhost::Profile::Legacy && (options.uiScale != 1.0 || options.desktopGiven))
        throw UsageError("--ui-scale and --desktop need --sim xp12 or xp11: the seed's simulator has neither");
    // Entered when either half of the pair is given, so that one without the other is reported.
    // The return leaves out the playback rules below, among them the one that demands a flight.
    if (!options.fly.empty() || options.record) {
        if (options.fly.empty() || !options.record) throw UsageError("--fly FILE and --record go together");
        if (!options.flights.empty()) throw UsageError("--fly FILE and --record go together, with no other flight");
        return;
    }
    if (options.flights.empty()) throw UsageError("no flight given (try --help)");
    // Zero means not given, so the order is tested only when both ends are set: 5 to 6 passes, 5
    // to 5 does not.
    if (options.from > 0 && options.to > 0 && options.to <= options.from)
        throw UsageError("--to must lie after --from");
    // Whether an option was used is read from its value: --sim-speed 1 equals the default and does
    // not count, while --pause-at 0 counts because pauseAt starts at -1.
    const bool clocked = options.simSpeed != 1 || options.pauseAt >= 0 || options.flyFromHere;
    if (clocked && options.simulator == simhost::Profile::Legacy)
        throw UsageError(
            "--sim-speed, --pause-at and --fly-from-here-at need the simulator's clock and flight "
            "model: --sim xp12 or xp11");
    if (options.flyFromHere && options.loopSeconds > 0)
        throw UsageError("--fly-from-here-at ends playback: it cannot go with --loop");
}

// The starting value is only there to be overwritten; an unknown name throws instead of falling
// back to it.
simhost::Profile Simulator(const std::string &text) {
    simhost::Profile profile = simhost::Profile::Legacy;
    if (!simhost::ProfileFromName(text, &profile))
        throw UsageError("--sim takes xp12, xp11 or legacy, not \"" + text + "\"");
    return profile;
}

}  // namespace

// Options calls this as the initializer of its simulator member. The lookup's result is not
// tested, so kDefaultSimulator must stay a name that ProfileFromName accepts.
simhost::Profile DefaultSimulator() {
    simhost::Profile profile = simhost::Profile::Legacy;
    simhost::ProfileFromName(kDefaultSimulator, &profile);
    return profile;
}

Options ParseOptions(const std::vector<std::string> &arguments) {
    Options options;
    // Set by "--" and not cleared again, so a later argument is a flight even if it starts with a
    // dash.
    bool onlyFlights = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        // The reference stays on the option's name when value() moves the index on, so messages
        // name the option and not its value.
        const std::string &argument = arguments[at];
        // A lone "-" and an empty argument are taken as flights, not as options. The empty test
        // comes before the look at the first character.
        if (onlyFlights || argument.empty() || argument[0] != '-' || argument == "-") {
            options.flights.push_back(argument);
            continue;
        }
        // Takes the next argument whatever it looks like, which is what lets --terrain-offset -5
        // work; it also means --out --quiet names a folder "--quiet". Each call moves the index
        // on, so a branch must call it only once.
        const auto value = [&]() -> const std::string & {
            if (at + 1 >= arguments.size()) throw UsageError(argument + " needs a value");
            return arguments[++at];
        };
        if (argument == "--") {
            onlyFlights = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--plugin") {
            options.plugin = value();
        } else if (argument == "--speed") {
            options.speed = static_cast<int>(WholeNumber(argument, value(), 1, kMaxSpeed));
        } else if (argument == "--from") {
            options.from = static_cast<int>(WholeNumber(argument, value(), 1, INT_MAX - 1));
        } else if (argument == "--to") {
            // The lowest value is 2 because --from starts at 1 and --to must lie after it.
            options.to = static_cast<int>(WholeNumber(argument, value(), 2, INT_MAX - 1));
        } else if (argument == "--loop") {
            options.loopSeconds = Seconds(argument, value(), 0.04);
        } else if (argument == "--shot-at") {
            options.shotAt = Seconds(argument, value(), 0.0);
        } else if (argument == "--sim-speed") {
            options.simSpeed = static_cast<int>(WholeNumber(argument, value(), 1, kMostSimSpeed));
        } else if (argument == "--pause-at") {
            PauseOption(argument, value(), options);
        } else if (argument == "--fly-from-here-at") {
            // Held in a reference because the text is needed twice and a second value() would
            // swallow the next argument.
            const std::string &when = value();
            options.flyFromHere = true;
            // "mid" is stored as -1, which is also the field's starting value, so flyFromHere is
            // what tells that the option was given.
            options.flyFromHereAt = when == "mid" ? -1.0 : Seconds(argument, when, 0.0);
        } else if (argument == "--out") {
            options.out = value();
        } else if (argument == "--sim") {
            options.simulator = Simulator(value());
        } else if (argument == "--fps") {
            options.framesPerSecond = static_cast<int>(WholeNumber(argument, value(), 1, kMostFramesPerSecond));
        } else if (argument == "--terrain-offset") {
            options.terrainOffsetMetres = Number(argument, value(), kMostTerrainOffsetMetres, "metres");
        } else if (argument == "--terrain-slope") {
            options.terrainSlopePercent = Number(argument, value(), kMostTerrainSlopePercent, "a percentage");
        } else if (argument == "--ui-scale") {
            options.uiScale = InterfaceScale(value());
        } else if (argument == "--desktop") {
            options.desktop = Desktop(value());
            // The rectangle alone cannot show this, since the user may type the default one.
            options.desktopGiven = true;
        } else if (argument == "--fly") {
            options.fly = value();
        } else if (argument == "--record") {
            options.record = true;
        } else if (argument == "--realtime") {
            options.realtime = true;
        } else if (argument == "--quiet" || argument == "-q") {
            options.quiet = true;
        } else if (argument == "--keep") {
            options.keep = true;
        } else {
            // Names are compared whole, so "--speed=4" ends up here as well.
            throw UsageError("unknown option " + argument + " (try --help)");
        }
    }
    CheckConsistent(options);
    return options;
}

// A raw string ends at the first closing parenthesis followed by a double quote, so the text must
// not contain that pair. The literal is split in two to insert kDefaultSimulator.
std::string HelpText() {
    return R"(Usage: tarnwick-play [options] FLIGHT...
       tarnwick-play [--sim xp12|xp11] [--fps N] --fly FLIGHT --record

Plays each flight data file through the Tarnwick plug-in in a simulated
X-Plane, the way you would in the simulator (Plugins > Tarnwick > Run,
Open File, pick the file, OK, play), and checks on every tick that the
simulator received the recorded position, attitude, airspeed, gear, flaps,
throttles and N1, and in X-Plane 11 and 12 that the cockpit shows the record
(yoke and pedals, control surfaces, flap handle at the aircraft's detent,
reversers, vertical speed). Writes, per flight:
  trace.csv         one row per tick: time, data point, the checked datarefs
  screen.png        the simulated screen with the plug-in's windows (the
                    desktop's boxels times the interface scale: 1024 x 768)
  panel.png         the cockpit when screen.png was taken (1000 x 560)
  file-dialog.png   the file dialog with the flight picked
  flight.png        ground track, altitude and airspeed (1200 x 800)

Options:
  --plugin PATH     the plug-in binary (default: the build's Tarnwick/64 plug-in)
  --speed N         time multiplier: data points per tick (default 1)
  --from N          start at data point N (Goto and the segment start mark)
  --to M            stop at data point M (the segment end mark)
  --loop SECONDS    loop the segment for that many simulated seconds
  --shot-at SECONDS take screen.png that long after playback starts (default: mid-flight)
  --sim NAME        the simulator to play in: xp12 or xp11 (X-Plane 12 or 11
                    as published: its datarefs, overrides and frames) or
                    legacy (the seed's own simulator); default: )" +
           std::string(kDefaultSimulator) + R"(
  --fps N           frames a second of xp12 and xp11 (default 60)
  --terrain-offset METRES
                    in xp12 and xp11, the simulated ground stands this much
                    above (negative: below) the recording's runways (default 0)
  --terrain-slope PERCENT
                    and rises by this much along the first runway
  --ui-scale S      the interface scale of xp12 and xp11: 1, 1.5 or 2
                    (default 1); the pictures have S pixels per boxel
  --desktop L,T,R,B the desktop of xp12 and xp11: one monitor in boxels,
                    y upward, which may lie left of or below the origin
                    (default 0,768,1024,0; at least 900 x 620)
  --sim-speed N     the simulator's time acceleration, 1 to 16 (xp12, xp11;
                    default 1): playback runs N times as fast
  --pause-at SECONDS[:FOR]
                    pause the simulator that long after playback starts,
                    for FOR seconds (default 3; xp12, xp11): playback must
                    stand still and go on afterwards
  --fly-from-here-at SECONDS|mid
                    pick Plugins > Tarnwick > Fly From Here that long after
                    playback starts, or half way through the flight (mid)
                    (xp12, xp11): the simulator's flight model
                    takes the aircraft, and for the next second the flight
                    must go on as recorded; playback ends there
  --fly FLIGHT --record
                    let the simulated X-Plane fly FLIGHT as its own flight
                    while the plug-in records it (Plugins > Tarnwick > Record,
                    Stop Recording at the end); check every recorded data
                    point against the flown one at its time (position within
                    0.1 m, angles within 0.05 degrees, speeds within 0.1 %,
                    switches, detents and lights exact, the other values
                    between the flown ones around), then play the recording
                    back as a FLIGHT above
  --realtime        pace playback at 25 ticks per wall second, for watching
  --out DIR         where the files go (default: a folder named after the
                    flight in the current folder; with several flights, one
                    folder per flight inside DIR; a second flight of one
                    name gets NAME-2). A folder another run of the tool is
                    writing into is refused.
  --keep            keep the simulated X-Plane folder and say where it is
  --quiet           no progress, one line per flight
  --help            this text
  --version         the version

The windows are checked too: every window on the desktop, nothing drawn
outside the window that drew it, and the file dialog's rows whole.

In xp12 and xp11 the checks read what the simulator holds after each
frame's model step; position and attitude must lie between the records
around the playback time (smooth playback), and the summary gives the
played time, the writes the simulator dropped, the deprecated look-ups,
the frames that repeated the last frame's position, and the hand-over: how
far the flight the simulator flew on strayed from the recording, and any
violent hand-back (an attitude or body rate that jolts the aircraft when
the plug-in lets it go, at Fly From Here or at the final Quit). There the
plug-in fits the altitude to the simulated ground below 300 ft above the
ground: on the ground the wheels must stay within 0.3 m of the terrain,
above 300 ft the altitude is the recorded one within 1 cm, below it the
vertical speed is the slope of the altitude played; the summary gives the
ground fit.

Exit status: 0 when every check held, 1 when a check failed, the plug-in
showed a message or the host saw a fault, 2 for bad usage or a file that
cannot be played (missing, a folder, empty, or not a plausible flight).
)";
}

}  // namespace tarnwick::play
