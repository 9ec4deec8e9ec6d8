/*
 * Flies a flight file as the simulator's own motion while the plug-in records it, then compares
 * the recording with what was flown. FlyAndRecord reads the file, and FlyWhileRecording turns its
 * records into dataref keys with FlightOf, works the plug-in's menu and returns the path of the
 * new file. CheckRoundTrip lines the two flights up and holds each field to its own tolerance,
 * against the flown records reduced by AsHeld to what this host can hold. In the end the recording
 * is played back like any other flight, and both results decide the exit code.
 */
#include "fly_and_record.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/conversions.h"
#include "data/data_point.h"
#include "output_folders.h"
#include "platform.h"
#include "player.h"
#include "playback/simulator_frame.h"
#include "recording/readback_datarefs.h"
#include "session.h"
#include "simulator_folder.h"

namespace fs = std::filesystem;

namespace tarnwick::play {
namespace {

constexpr double kStartSeconds = 1.0;  // the flight's first record, in the simulator's time
// The keys of the flown flight are this far apart, and its length is worked out from it.
constexpr double kRecordSeconds = 1.0 / RecordsPerSecond;
// Tolerances of the round trip.
constexpr double kPositionMetres = 0.1;
constexpr double kAngleDegrees = 0.05;
constexpr double kSpeedRatio = 0.001;
constexpr double kSlowest = 10.0;  // a slow speed in any of the record's units (knots, m/s, ...)
// Length of one degree along the equator; it turns differences in degrees into metres when
// positions are checked.
constexpr double kMetresPerDegree = 111319.49;

// Carries the reason the run cannot go on; FlyAndRecord prints it with the name of the flown file.
struct CannotFly : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<DataPointValues> ReadRecords(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CannotFly("cannot read " + path);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A partial record at the end is dropped by the division. An empty file gives an empty vector,
    // which callers must handle: FlyAndRecord wants two records, and CheckRoundTrip returns early.
    std::vector<DataPointValues> records(std::min(bytes.size() / DataPointSize, kMaxDataPoints));
    for (std::size_t i = 0; i < records.size(); ++i) DecodeDataPoint(bytes.data() + i * DataPointSize, records[i]);
    return records;
}

// The aircraft as the host has it: what the writer's conversions and the
// recorder's inversions take.
struct Aircraft {
    AircraftLimits Limits;
    HostReadings Readings;
    bool XPlane12, XPlane11OrLater;
};

// Reads the current host's datarefs, so it has to run after ResetHost has set the profile. The
// result is then used for flying and for checking, so that both convert with the same limits.
Aircraft HostAircraft() {
    const auto value = [](const char *name) { return static_cast<float>(simhost::GetDatarefNumber(name)); };
    Aircraft aircraft{};
    aircraft.Limits = {value("sim/aircraft/controls/acf_elev_up"), value("sim/aircraft/controls/acf_elev_dn"),
                       value("sim/aircraft/controls/acf_ail1_up"), value("sim/aircraft/controls/acf_ail1_dn"),
                       value("sim/aircraft/controls/acf_rudd_lr")};
    aircraft.Readings = {value("sim/aircraft/engine/acf_throtmax_FWD"), value("sim/aircraft/engine/acf_throtmax_REV"),
                         false, 0.0};
    aircraft.XPlane12 = simhost::HostProfile() == simhost::Profile::XPlane12;
    // True for X-Plane 12 as well, so both flags are set there.
    aircraft.XPlane11OrLater = simhost::HostProfile() != simhost::Profile::Legacy;
    return aircraft;
}

// The rows of the read-back table this host holds.
std::vector<const ReadBackDataref *> HeldRows(const Aircraft &aircraft) {
    std::vector<const ReadBackDataref *> rows;
    for (int r = 0; r < ReadBackDatarefCount; ++r) {
        // The name depends on the simulator version and is null where a row has none; such rows
        // are left out, as are those whose dataref the host lacks.
        const char *name = ReadBackName(ReadBackDatarefs[r], aircraft.XPlane12);
        if (name != nullptr && simhost::HasDataref(name)) rows.push_back(&ReadBackDatarefs[r]);
    }
    return rows;
}

// Takes the record the way playback does, through MakeFrame, and gives the values in the form the
// recorder reads back.
FrameReadBack Shown(const DataPointValues &record, const Aircraft &aircraft) {
    return ReadBackOfFrame(MakeFrame(record, aircraft.Limits, aircraft.Readings), aircraft.XPlane12,
                           aircraft.XPlane11OrLater);
}

// How the simulator's value moves between records: as the recorder takes
// the record field it holds.
simhost::FlownMotion MotionOf(const ReadBackDataref &row, const char *name) {
    // The type is tested before the names, so integers step whatever they are called.
    if (row.Type == ReadBackType::Int || row.Type == ReadBackType::IntArray) return simhost::FlownMotion::Step;
    // These are floats that step nonetheless.
    static const char *const kStepped[] = {"sim/flightmodel/controls/flaprqst", "sim/aircraft/parts/acf_gear_deploy"};
    static const char *const kAngles[] = {
        "sim/flightmodel/position/longitude", "sim/flightmodel/position/theta",
        "sim/flightmodel/position/phi",       "sim/flightmodel/position/psi",
        "sim/flightmodel/position/hpath",     "sim/flightmodel/position/magnetic_variation",
        "sim/cockpit/gyros/the_vac_ind_deg",  "sim/cockpit/gyros/phi_vac_ind_deg"};
    for (const char *stepped : kStepped)
        if (std::strcmp(stepped, name) == 0) return simhost::FlownMotion::Step;
    for (const char *angle : kAngles)
        if (std::strcmp(angle, name) == 0) return simhost::FlownMotion::Degrees;
    // The fallback for floats: a new angle or stepped dataref has to be added to the lists above,
    // or it is flown as a smooth value.
    return simhost::FlownMotion::Smooth;
}

// Builds two parallel lists: value n of each key belongs to entry n of Datarefs. Both are filled
// by walking the same rows and elements in the same order, so a change to one loop must be made to
// the other.
simhost::FlownFlight FlightOf(const std::vector<DataPointValues> &records, const Aircraft &aircraft) {
    const std::vector<const ReadBackDataref *> rows = HeldRows(aircraft);
    simhost::FlownFlight flight;
    // Record k is due at 1 + k * kRecordSeconds, which leaves the first second for reaching the
    // start before recording.
    flight.StartSeconds = kStartSeconds;
    flight.KeySeconds = kRecordSeconds;
    for (const ReadBackDataref *row : rows) {
        const char *name = ReadBackName(*row, aircraft.XPlane12);
        // Array rows are spread into one entry per element, counted from FirstElement: a first
        // element of 2 and a count of 3 give 2, 3 and 4. Single values carry -1.
        const bool array = row->Type == ReadBackType::FloatArray || row->Type == ReadBackType::IntArray;
        for (int i = 0; i < row->Count; ++i)
            flight.Datarefs.push_back({name, array ? row->FirstElement + i : -1, MotionOf(*row, name)});
    }
    flight.Keys.reserve(records.size());
    for (const DataPointValues &record : records) {
        const FrameReadBack shown = Shown(record, aircraft);
        std::vector<double> key;
        key.reserve(flight.Datarefs.size());
        for (const ReadBackDataref *row : rows)
            for (int i = 0; i < row->Count; ++i) key.push_back(ReadBackValue(shown, *row, i));
        flight.Keys.push_back(std::move(key));
    }
    return flight;
}

// The record as this simulator can hold it: what a recording of it gives.
DataPointValues AsHeld(const DataPointValues &record, const Aircraft &aircraft,
                       const std::vector<const ReadBackDataref *> &rows) {
    // Goes through the read-back form and back into a record, so the rounding and limits of both
    // conversions are part of the expected value and do not count as differences.
    const FrameReadBack shown = Shown(record, aircraft);
    // Starts from zero, so a value this host has no dataref for stays zero here. The two settings
    // copied next are not rows of the table and would otherwise be lost.
    FrameReadBack held{};
    held.CelsiusTemperatures = shown.CelsiusTemperatures;
    held.ArmedSpeedBrakeShown = shown.ArmedSpeedBrakeShown;
    for (const ReadBackDataref *row : rows)
        for (int i = 0; i < row->Count; ++i) SetReadBackValue(held, *row, i, ReadBackValue(shown, *row, i));
    return RecordFromReadBack(held, aircraft.Limits, aircraft.Readings);
}

bool Picks(const std::vector<std::string> &path) { return simhost::PickMenuItem(path); }

// The recording's data file once the plug-in's worker made it, or "".
std::string WaitForRecording(const fs::path &folder, const std::string &flown) {
    // Gives up after 20000 rounds, at least 100 seconds of waiting and 1000 seconds of simulated
    // time.
    for (int round = 0; round < 20000 && !Interrupted(); ++round) {
        for (const auto &entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // The flown file's own name is passed over, so that it cannot be taken for the
            // recording.
            if (name != flown && entry.path().extension() == ".frd") return entry.path().string();
        }
        // The sleep gives the worker thread real time, and the step below moves the simulator's
        // clock on as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        simhost::AdvanceTime(0.05);
    }
    return "";
}

// How one field of the round trip is checked.
enum class Check { Exact, Metres, Feet, Degrees, Speed, Between };

Check CheckOf(const DataPointField &field) {
    // Integers are settled here, before the names are looked at.
    if (field.Type != FieldType::Double && field.Type != FieldType::Float) return Check::Exact;
    // The flight path angles (HPath, VPath) are the curve's, like the gauges:
    // at a crawl on the ground the track swings from record to record.
    static const struct {
        const char *Name;
        Check How;
    } kChecks[] = {{"Latitude", Check::Metres},       {"Longitude", Check::Metres},
                   {"Altitude", Check::Feet},         {"AltitudeAgl", Check::Feet},
                   {"Pitch", Check::Degrees},         {"Roll", Check::Degrees},
                   {"Heading", Check::Degrees},       {"HorizonPitch", Check::Degrees},
                   {"HorizonRoll", Check::Degrees},   {"MagneticVariation", Check::Degrees},
                   {"Airspeed", Check::Speed},        {"IndicatedAirspeed", Check::Speed},
                   {"GroundSpeed", Check::Speed},     {"Vvi", Check::Speed},
                   {"MachNumber", Check::Speed},      {"Flaps", Check::Exact},
                   {"LandingGear", Check::Exact},     {"LandingLight", Check::Exact},
                   {"OverOuterMarker", Check::Exact}, {"OverMiddleMarker", Check::Exact},
                   {"OverInnerMarker", Check::Exact}};
    // A floating-point field not in the table falls through to Between, the loosest check. A field
    // that needs a tighter one has to be listed by name.
    for (const auto &check : kChecks)
        if (std::strcmp(check.Name, field.Name) == 0) return check.How;
    return Check::Between;
}

double Scalar(const DataPointValues &values, const DataPointField &field, int i) {
    // Finds element i by its byte distance from the start of the struct, so one loop can serve all
    // the fields of the table; i must be below the field's Count.
    const unsigned char *at = reinterpret_cast<const unsigned char *>(&values) + field.ValueOffset +
                              static_cast<std::size_t>(field.Stride) * i;
    switch (field.Type) {
    case FieldType::Double: {
        double v;
        // Copied instead of cast, which is correct for any alignment. A double holds each of these
        // types exactly, so nothing is lost in the return value.
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case FieldType::Float: {
        float v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case FieldType::Int32: {
        std::int32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case FieldType::Int16: {
        std::int16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    // A single byte needs no copy and is read by the return after the switch.
    case FieldType::UInt8: break;
    }
    return *at;
}

// The running result of a comparison: checked counts data points, while failed counts single
// values, so one bad data point can add many.
struct RoundTrip {
    std::size_t flown = 0, recorded = 0, checked = 0, failed = 0;
    double worstMetres = 0, worstDegrees = 0, worstSpeed = 0;
    std::vector<std::string> failures;  // the first few

    void Fail(std::size_t record, const char *field, int i, double expected, double got) {
        ++failed;
        // Counting has already happened, so the total stays right when only the first ten lines
        // are kept.
        if (failures.size() >= 10) return;
        char line[256];
        // Data points are numbered from 1 in the report: index 0 is printed as data point 1.
        std::snprintf(line, sizeof line, "data point %zu %s[%d]: flown %.9g, recorded %.9g", record + 1, field, i,
                      expected, got);
        failures.push_back(line);
    }
};

// A recorded value against the flown ones around its time (before, at, after).
void CheckValue(RoundTrip &trip, std::size_t record, const DataPointField &field, int i, double low, double high,
                double at, double got, double latitude) {
    double apart = 0.0, most = 0.0;
    switch (CheckOf(field)) {
    case Check::Exact:
        // A NaN is the one value that differs from itself, so the second part accepts NaN recorded
        // where NaN was flown.
        if (!(got == at) && !(got != got && at != at)) trip.Fail(record, field.Name, i, at, got);
        return;
    case Check::Metres: {
        // Meridians draw together towards the poles. A longitude off by 0.000001 degrees is 0.11 m
        // at the equator and fails, but at latitude 60 it is 0.056 m and passes.
        const double scale = std::strcmp(field.Name, "Longitude") == 0 ? std::cos(latitude * 3.14159265358979 / 180.0)
                                                                       : 1.0;
        apart = std::fabs(ShortWayDegrees(got - at)) * kMetresPerDegree * scale;
        trip.worstMetres = std::max(trip.worstMetres, apart);
        most = kPositionMetres;
        break;
    }
    case Check::Feet:
        apart = std::fabs(got - at) * MetresPerFoot;
        trip.worstMetres = std::max(trip.worstMetres, apart);
        most = kPositionMetres;
        break;
    case Check::Degrees:
        apart = std::fabs(ShortWayDegrees(got - at));
        trip.worstDegrees = std::max(trip.worstDegrees, apart);
        most = kAngleDegrees;
        break;
    case Check::Speed:
        // Of the speed, or of a slow one near standstill.
        apart = std::fabs(got - at);
        // A speed of 200 may be off by 0.2, while at 3 the floor of 10 applies and allows 0.01; a
        // purely relative limit would shrink to nothing at standstill.
        most = kSpeedRatio * std::max(std::fabs(at), kSlowest);
        // Kept as a ratio with the same floor; the report multiplies it by 100 for percent.
        trip.worstSpeed = std::max(trip.worstSpeed, apart / std::max(std::fabs(at), kSlowest));
        break;
    case Check::Between: {
        // Values the recorder takes between two frames that straddle a record
        // lie on the flown curve near it, which the two records on each side
        // shape: between them, with a quarter of their spread for the curve's
        // bend, and a float's rounding.
        const double slack = 0.25 * (high - low) + 1e-5 * std::max(std::fabs(low), std::fabs(high)) + 1e-6;
        // Written as a negated range test, so that a NaN recorded for a real number fails.
        if (!(got >= low - slack && got <= high + slack) && !(got != got && at != at))
            trip.Fail(record, field.Name, i, at, got);
        return;
    }
    }
    // Negated for the same reason: a NaN distance is not within the limit and is reported, though
    // std::max above leaves the worst figure as it was.
    if (!(apart <= most)) trip.Fail(record, field.Name, i, at, got);
}

// The flown record the recording's first one is: nearest in position among the first seconds.
std::size_t FirstFlown(const std::vector<DataPointValues> &flown, const DataPointValues &first) {
    std::size_t best = 0;
    double bestApart = INFINITY;
    // Looks only at the first four seconds of records, so a later pass over the same spot cannot
    // be chosen.
    for (std::size_t k = 0; k < std::min<std::size_t>(flown.size(), 4 * RecordsPerSecond); ++k) {
        // A rough sum in degrees, good enough for ranking. Altitude weighs little: 100 feet count
        // as much as 0.0001 degrees, so it mostly decides between records at the same place.
        const double apart = std::fabs(flown[k].Latitude - first.Latitude) +
                             std::fabs(ShortWayDegrees(flown[k].Longitude - first.Longitude)) +
                             std::fabs(flown[k].Altitude - first.Altitude) * 1e-6;
        // Strictly less, so of equally near records, as when the aircraft stands still, the
        // earliest is taken.
        if (apart < bestApart) {
            best = k;
            bestApart = apart;
        }
    }
    return best;
}

RoundTrip CheckRoundTrip(const std::vector<DataPointValues> &flown, const std::vector<DataPointValues> &recorded,
                         const Aircraft &aircraft) {
    RoundTrip trip;
    trip.flown = flown.size();
    trip.recorded = recorded.size();
    // Leaves checked at zero, which the report and the exit code both treat as a failure.
    if (recorded.empty()) return trip;
    const std::vector<const ReadBackDataref *> rows = HeldRows(aircraft);
    const std::size_t first = FirstFlown(flown, recorded[0]);
    // Pairs the records one to one from the first match on, and stops where either flight ends.
    for (std::size_t r = 0; r < recorded.size() && first + r < flown.size(); ++r) {
        const std::size_t k = first + r;
        // The flown records from two before to two after, as the simulator holds them.
        std::vector<DataPointValues> around;
        // The index is unsigned, so the start is tested before subtracting: k = 1 takes records 0
        // to 3, k = 5 takes 3 to 7.
        for (std::size_t n = k >= 2 ? k - 2 : 0; n <= k + 2 && n < flown.size(); ++n)
            around.push_back(AsHeld(flown[n], aircraft, rows));
        const DataPointValues at = AsHeld(flown[k], aircraft, rows);
        for (int f = 0; f < DataPointFieldCount; ++f) {
            const DataPointField &field = DataPointFields[f];
            for (int i = 0; i < field.Count; ++i) {
                // Start values that any number replaces. std::min and std::max with the running
                // value first pass over a NaN, so one missing value does not spoil the range.
                double low = INFINITY, high = -INFINITY;
                for (const DataPointValues &near : around) {
                    low = std::min(low, Scalar(near, field, i));
                    high = std::max(high, Scalar(near, field, i));
                }
                // The flown index k is passed, not r, so failures name the data point of the flown
                // file.
                CheckValue(trip, k, field, i, low, high, Scalar(at, field, i), Scalar(recorded[r], field, i),
                           at.Latitude);
            }
        }
        ++trip.checked;
    }
    return trip;
}

void PrintRoundTrip(const std::string &flight, const std::string &recording, const RoundTrip &trip) {
    std::printf("%s flown as the simulator's own, recorded into %s\n", flight.c_str(),
                fs::path(recording).filename().string().c_str());
    std::printf("  data points flown %zu, recorded %zu, checked %zu\n", trip.flown, trip.recorded, trip.checked);
    std::printf("  worst: position %.4f m, angle %.4f degrees, speed %.5f %%\n", trip.worstMetres, trip.worstDegrees,
                trip.worstSpeed * 100.0);
    // No failures alone is not enough: a recording with nothing to compare must not read as held.
    std::printf("  round trip: %s (%zu values off)\n", trip.failed == 0 && trip.checked > 0 ? "held" : "FAILED",
                trip.failed);
    for (const std::string &failure : trip.failures) std::printf("    %s\n", failure.c_str());
    // Pushes the report out before the playback that follows starts its own work.
    std::fflush(stdout);
}

// Flies the whole flight while recording; the recording's path.
std::string FlyWhileRecording(const std::vector<DataPointValues> &records, const Options &options,
                              const std::string &pluginPath, SimulatorFolder &folder, const std::string &name,
                              Aircraft *aircraft) {
    // The host is set up first, because installing, loading and reading the aircraft below all
    // refer to it.
    simhost::ResetHost(options.simulator, options.framesPerSecond);
    simhost::SetSystemPath(folder.SystemPath());
    // Installed as users install it: the plug-in's files are those of its folder.
    LoadedPlugin plugin(folder.InstallPlugin(pluginPath).string());
    *aircraft = HostAircraft();
    // The flight is handed over before any time passes, since its keys are placed in the
    // simulator's time.
    simhost::FlyFlight(FlightOf(records, *aircraft));
    // Brings the clock to the first record, so that recording starts with the flight and not
    // before it.
    simhost::AdvanceTime(kStartSeconds);
    if (!Picks({"Tarnwick", "Record"})) throw CannotFly("the plug-ins menu has no item Tarnwick > Record");
    // The span from the first record to the last: n records have n - 1 intervals between them.
    const double seconds = static_cast<double>(records.size() - 1) * kRecordSeconds;
    // Flown in slices of at most 10 seconds so that an interruption is noticed. The last slice
    // gets an extra millisecond, so rounding cannot leave the clock short of the last record: 25
    // seconds are flown as 10, 10 and 5.001.
    for (double flown = 0.0; flown < seconds && !Interrupted(); flown += 10.0)
        simhost::AdvanceTime(std::min(10.0, seconds - flown) + (flown + 10.0 >= seconds ? 0.001 : 0.0));
    if (!Picks({"Tarnwick", "Stop Recording"})) throw CannotFly("the plug-ins menu has no item Stop Recording");
    // Waited for inside this function, while the plug-in is still loaded, because its worker
    // writes the file after recording has stopped.
    const std::string recording = WaitForRecording(folder.PluginFolder(), name);
    if (recording.empty()) throw CannotFly("the plug-in made no recording");
    return recording;
}

}  // namespace

int FlyAndRecord(const Options &options, const std::string &pluginPath) {
    try {
        // Refused before any file is read or folder made.
        if (options.simulator == simhost::Profile::Legacy)
            throw CannotFly("--fly needs a simulator that flies itself: --sim xp12 or xp11");
        const std::vector<DataPointValues> flown = ReadRecords(options.fly);
        // One record spans no time, so there would be no motion to record.
        if (flown.size() < 2) throw CannotFly(options.fly + " holds fewer than two data points");
        // Lives in this function because the recording lies in its plug-in folder and is read,
        // checked and played back after FlyWhileRecording has returned.
        SimulatorFolder folder;
        const std::string name = ListedName(fs::path(options.fly).filename().string());
        Aircraft aircraft{};
        const std::string recording = FlyWhileRecording(flown, options, pluginPath, folder, name, &aircraft);
        if (Interrupted()) return kInterrupted;
        // Uses the aircraft as read during the flight, so the expected values are converted with
        // the limits in force then.
        const RoundTrip trip = CheckRoundTrip(flown, ReadRecords(recording), aircraft);
        PrintRoundTrip(options.fly, recording, trip);
        // The recording played back through the plug-in as any flight is.
        Options playback = options;
        // The recording becomes the one flight, index 0, and fly is cleared so that the options
        // describe a plain playback; the simulator and frame rate stay as the user chose them.
        playback.flights = {recording};
        playback.fly.clear();
        OutputFolders folders(playback);
        const PlayOutcome played = PlayFlightFile(playback, 0, pluginPath, folders);
        // The round trip has been printed by now, so a playback that does not hold can give the
        // exit code without hiding that result.
        if (played.exitCode != kAllHeld) return played.exitCode;
        return trip.failed == 0 && trip.checked > 0 ? kAllHeld : kSomethingFailed;
    } catch (const PluginLoadError &error) {
        // A load failure concerns the plug-in rather than the flight, so the message leaves out
        // the flown file's name.
        std::fprintf(stderr, "tarnwick-play: %s\n", error.what());
        return kCannotPlay;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tarnwick-play: --fly %s: %s\n", options.fly.c_str(), error.what());
        return kCannotPlay;
    }
}

}  // namespace tarnwick::play
