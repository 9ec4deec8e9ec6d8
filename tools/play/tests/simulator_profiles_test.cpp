// tarnwick-play in the X-Plane profiles: its own curve reader (which smooth
// playback must follow), the checks that hold what a simulator holds after
// its model step, and the tool run against the plug-in there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "checks.h"
#include "cockpit_checks.h"
#include "curve_reader.h"
#include "flight_file.h"
#include "hand_over.h"
#include "process/program_run.h"
#include "process/temporary_folder.h"
#include "profile_checks.h"
#include "common/sample_flight.h"
#include "simhost/driver.h"
#include "simulator_values.h"

namespace tarnwick::play {
namespace {

// Tests the tool's own checkers on made-up input, then the tool itself. TurningRecord supplies
// consecutive records of a steady climbing turn; the fixtures put the simulated host or cockpit
// into the state a correct plug-in leaves, expect no failure, then spoil values and expect the
// matching failures. The simulated host is shared by the tests in this process, so a test that
// uses it first resets it to its profile. The PlayInTwelve tests run the tool as a separate
// process and read its summary.
constexpr double kMetresPerDegree = 6371000.0 * 3.14159265358979323846 / 180.0;

// A turn at 60 m/s, 3 degrees a second, climbing 2 m/s: record i at i/25 s.
RecordedValues TurningRecord(int i) {
    const double t = i / 25.0;
    // Speed divided by turn rate in radians: 60 / 0.05236 is about 1146 m.
    const double radius = 60.0 / (3.0 * 3.14159265358979323846 / 180.0);
    const double angle = 3.0 * t * 3.14159265358979323846 / 180.0;
    RecordedValues record;
    // The turn starts out due north: sin gives the way north and 1 - cos the way east. Metres
    // become degrees at about 111.2 km a degree.
    record.latitude = 47.0 + radius * std::sin(angle) / kMetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude. The cosine is taken at 47
    // degrees for all records, which is close enough for so small a turn.
    record.longitude =
        8.0 + radius * (1.0 - std::cos(angle)) / (kMetresPerDegree * std::cos(47.0 * 3.14159265358979323846 / 180.0));
    // Height is worked out in metres and stored in feet, as the field requires: record 100, at t =
    // 4 s, is at 508 m.
    record.altitudeFeet = (500.0 + 2.0 * t) / kMetresPerFoot;
    // Wrapped into 0 to 360: record 12 has 359.94 and record 13 has 0.06, while record 100 is at
    // 10.5, well past north.
    record.heading = static_cast<float>(std::fmod(358.5 + 3.0 * t, 360.0));  // crosses north
    record.pitch = 2.0f;
    record.roll = 20.0f;
    return record;
}

// Latitude and longitude in degrees, elevation in metres, unlike the feet in the records.
struct Position {
    double latitude, longitude, elevation;
};

// Straight line from a at u = 0 to b at u = 1, with the altitude turned into metres. Longitude is
// not wrapped, and u is not limited to that range.
Position Between(const RecordedValues &a, const RecordedValues &b, double u) {
    return {a.latitude + (b.latitude - a.latitude) * u, a.longitude + (b.longitude - a.longitude) * u,
            (a.altitudeFeet + (b.altitudeFeet - a.altitudeFeet) * u) * kMetresPerFoot};
}

// Judges a position against the segment from record from to record from + 1. The records on either
// side go in as well, since the tolerance depends on how the recording bends around the segment.
PositionVerdict CheckAt(int from, const Position &position) {
    const RecordedValues before = TurningRecord(from - 1), a = TurningRecord(from), b = TurningRecord(from + 1),
                         after = TurningRecord(from + 2);
    return CheckPositionOnCurve(&before, a, b, &after, position.latitude, position.longitude, position.elevation);
}

TEST(CurveReader, HoldsAnyC1CurveBetweenTheRecordsAndFarLessThanTheStep) {
    const RecordedValues a = TurningRecord(100), b = TurningRecord(101);
    // Includes both ends, where the position is the record itself.
    for (double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        // The chord is no C1 curve, but its midpoint lies within a millimetre of any:
        // in a steady turn the records' second difference is a few millimetres.
        const PositionVerdict verdict = CheckAt(100, Between(a, b, u));
        EXPECT_TRUE(verdict.Holds()) << u << ": " << verdict.distanceMetres;
        // One hundredth of a segment is 2.4 cm here, so the reader must find the place along the
        // curve, not just a distance from it.
        EXPECT_NEAR(verdict.alongSegment, u, 0.01);
        // At 60 m/s and 25 records a second the step is 60 / 25 = 2.4 m, so a tolerance near that
        // size would let a frame one record late pass.
        EXPECT_LT(verdict.toleranceMetres, 0.06) << "the records are 2.4 m apart";
    }
}

TEST(CurveReader, FailsAPositionOffTheCurveOrBeyondTheRecordsAround) {
    const RecordedValues a = TurningRecord(100), b = TurningRecord(101), c = TurningRecord(102);
    Position aside = Between(a, b, 0.5);
    // More than eight times the tolerance of 0.06 m that the test above sets as the upper limit
    // for this segment.
    aside.elevation += 0.5;  // half a metre above the curve
    EXPECT_FALSE(CheckAt(100, aside).Holds());
    // A frame that still shows the record before, or already the one after next.
    EXPECT_FALSE(CheckAt(100, Between(b, c, 0.5)).Holds());
    const RecordedValues early = TurningRecord(99);
    // The same distance on the other side: halfway between records 99 and 100, before the segment
    // begins.
    EXPECT_FALSE(CheckAt(100, Between(early, a, 0.5)).Holds());
}

TEST(CurveReader, NoisyRecordsWidenTheToleranceByTheirBend) {
    RecordedValues before = TurningRecord(99), a = TurningRecord(100), b = TurningRecord(101),
                   after = TurningRecord(102);
    // Only b is raised, so the records bend at a, b and after, which is what has to widen the
    // tolerance.
    b.altitudeFeet += 2.0 / kMetresPerFoot;  // a 2 m jump in one record
    // A curve that keeps to the lower record near the ground stays within the tolerance.
    const Position low{(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2, a.altitudeFeet * kMetresPerFoot};
    // The point is halfway along in latitude and longitude but still at a's altitude, about a
    // metre below the middle of the chord. With the tolerance of a smooth stretch it would fail.
    const PositionVerdict verdict =
        CheckPositionOnCurve(&before, a, b, &after, low.latitude, low.longitude, low.elevation);
    // Checked apart from the verdict, so that a pass is shown to come from a wider tolerance.
    EXPECT_GT(verdict.toleranceMetres, 1.0);
    EXPECT_TRUE(verdict.Holds()) << verdict.distanceMetres << " of " << verdict.toleranceMetres;
}

TEST(CurveReader, AnglesLieBetweenTheRecordsTheShortWayRound) {
    // 359.5 to 0.5 across north.
    EXPECT_TRUE(CheckAngleBetween(359.3, 359.5, 0.5, 0.7, 0.0).holds);
    // Read as plain numbers, 359.9 lies outside 0.5 to 359.5; it holds because the angle runs
    // through north.
    EXPECT_TRUE(CheckAngleBetween(359.3, 359.5, 0.5, 0.7, 359.9).holds);
    // The opposite mistake: 180 lies between 0.5 and 359.5 as plain numbers but is on the long way
    // round.
    EXPECT_FALSE(CheckAngleBetween(359.3, 359.5, 0.5, 0.7, 180.0).holds);
    EXPECT_FALSE(CheckAngleBetween(359.3, 359.5, 0.5, 0.7, 1.0).holds);
    // 11.5 is within the outer records, 9 to 12, yet past the end of the segment at 11, so the
    // neighbours must not widen the range that far.
    EXPECT_FALSE(CheckAngleBetween(9.0, 10.0, 11.0, 12.0, 11.5).holds) << "beyond the next record";
}

// What the checks say of a simulator that holds what a correct smooth frame leaves.
class ProfileCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, as the values written later go into this host, and leftovers from another
        // test would otherwise be checked.
        simhost::ResetHost(simhost::Profile::XPlane12);
        shown_ = TurningRecord(100);
        next_ = TurningRecord(101);
        previous_ = TurningRecord(99);
        afterNext_ = TurningRecord(102);
        // Fuel flow and EGT differ from engine to engine, so a value checked against the wrong
        // engine shows up.
        for (int e = 0; e < kEngines; ++e) {
            shown_.fuelFlow[e] = 120.0f + e;
            shown_.egt[e] = 700.0f + e;
            shown_.throttle[e] = 0.75f;
        }
        shown_.fixedMass = 80.0f;
        shown_.fuelMass[0] = 55.5f;
        shown_.jettisonMass = 3.0f;
    }

    // The simulator after the frame: the values a correct plug-in wrote, the derived ones by the model.
    void HoldTheFrame(double u) {
        // Position is interpolated to u between the two records, while pitch, roll, engines and
        // weights stay at the shown record. The heading moves with u by 3 / 25 = 0.12 degrees a
        // record. Calling this again also undoes what a test has spoiled.
        const Position at = Between(shown_, next_, u);
        received_[kLatitudeIndex] = at.latitude;
        received_[kLongitudeIndex] = at.longitude;
        received_[kElevationIndex] = at.elevation;
        received_[3] = shown_.pitch;
        received_[4] = shown_.roll;
        // The heading is checked as the simulator derives it from north, not the local frame's psi.
        simhost::SetDatarefNumber("sim/flightmodel/position/true_psi", shown_.heading + 3.0 / 25 * u);
        // The turn's climb of 2 m/s; the check reports this value in feet a minute, where it is
        // about 394.
        simhost::SetDatarefNumber("sim/flightmodel/position/vh_ind", 2.0);  // m/s
        std::vector<float> flow, egt, throttle;
        for (int e = 0; e < kEngines; ++e) {
            flow.push_back(static_cast<float>(static_cast<double>(shown_.fuelFlow[e]) / 12000.0));
            egt.push_back(shown_.egt[e]);
            // Scaled with the same limits_ that Check hands over, so both sides work from one set
            // of limits.
            throttle.push_back(ScaledThrottle(shown_.throttle[e], limits_));
        }
        simhost::SetDatarefFloats("sim/flightmodel/engine/ENGN_FF_", flow);
        simhost::SetDatarefFloats("sim/flightmodel2/engines/EGT_deg_cel", egt);
        simhost::SetDatarefFloats("sim/flightmodel/engine/ENGN_thro_use", throttle);
        simhost::SetDatarefNumber("sim/flightmodel/weight/m_fixed", shown_.fixedMass);
        simhost::SetDatarefNumber("sim/flightmodel/weight/m_fuel1", shown_.fuelMass[0]);
        simhost::SetDatarefNumber("sim/flightmodel/weight/m_jettison", shown_.jettisonMass);
    }

    // Starts a new Checker on each call, so the counts belong to a single frame. The host and
    // received_ must already hold that frame.
    Checker Check() {
        Checker checker;
        const ProfileChecks checks(simhost::Profile::XPlane12);
        checks.Check(checker, 1, 100, shown_, next_, &previous_, &afterNext_, limits_, received_);
        return checker;
    }

    RecordedValues shown_, next_, previous_, afterNext_;
    ThrottleLimits limits_;
    SimulatorValues received_{};
};

TEST_F(ProfileCheckTest, AFrameOnTheCurveWithEveryValueHeldPasses) {
    // The start of the segment, a point inside it, and one just before the next record.
    for (double u : {0.0, 0.4, 0.96}) {
        HoldTheFrame(u);
        const Checker checker = Check();
        // The message is built only when the comparison fails, so front() is not called on an
        // empty list.
        EXPECT_EQ(checker.Failed(), 0u) << u << ": " << checker.FirstFailures().front().what;
        // Adds up to 22: one climb rate, three values for each of four engines, five weights, and
        // four for position and attitude. The exact number catches a check that was silently
        // dropped.
        EXPECT_EQ(checker.Made(), 1u + 4u * 3u + 5u + 4u);  // climb rate, engines, weights, position and attitude
    }
}

// Spoils one value at a time and expects one failure with that value's name, which shows both that
// the check works and that the others do not react to it.
TEST_F(ProfileCheckTest, EachValueTheSimulatorDidNotTakeFails) {
    const struct {
        const char *dataref;
        std::vector<float> values;
        const char *failure;
    } cases[] = {
        {"sim/flightmodel/weight/m_fuel1", {0.0f}, "sim/flightmodel/weight/m_fuel1"},
        {"sim/flightmodel/engine/ENGN_FF_", {0.0f}, "sim/flightmodel/engine/ENGN_FF_[0]"},
        {"sim/flightmodel2/engines/EGT_deg_cel", {700.0f / 600.0f}, "sim/flightmodel2/engines/EGT_deg_cel[0]"},
        {"sim/flightmodel/engine/ENGN_thro_use", {0.0f}, "sim/flightmodel/engine/ENGN_thro_use[0]"},
        {"sim/flightmodel/position/vh_ind", {0.0f}, "sim/flightmodel/position/vh_ind (ft/min)"},
    };
    for (const auto &c : cases) {
        // Restores the good frame, so the value spoiled in the round before does not count again.
        HoldTheFrame(0.5);
        // Array and single datarefs have different setters. For an array the list holds one value,
        // so engine 0 is spoiled and the other engines still hold, which is why the failure names
        // end in [0].
        if (simhost::DatarefArraySize(c.dataref) > 1) {
            simhost::SetDatarefFloats(c.dataref, c.values);
        } else {
            simhost::SetDatarefNumber(c.dataref, c.values[0]);
        }
        const Checker checker = Check();
        // Exactly one, and ASSERT because the next line takes the first failure from the list.
        ASSERT_EQ(checker.Failed(), 1u) << c.dataref;
        EXPECT_EQ(checker.FirstFailures().front().what, c.failure);
    }
    HoldTheFrame(0.5);
    // Two faults in the same frame: both must be reported, the position first and the heading
    // second. A heading 10 degrees on is far past the next record, which is 0.12 away.
    received_[kElevationIndex] += 1.0;  // a metre above the curve
    // True heading past the next record.
    simhost::SetDatarefNumber("sim/flightmodel/position/true_psi", shown_.heading + 10.0);
    const Checker checker = Check();
    ASSERT_EQ(checker.Failed(), 2u);
    EXPECT_NE(checker.FirstFailures()[0].what.find("off the curve"), std::string::npos);
    EXPECT_EQ(checker.FirstFailures()[1].what, "sim/flightmodel/position/true_psi between data points");
}

// X-Plane 11 has no override for the indicated airspeed, but computes none
// while the flight path is overridden: the airspeed written is checked there too.
TEST(ProfileChecksByVersion, ElevenChecksTheAirspeedAndItsOwnNamesAndTheLegacyHostKeepsTheSeedsChecks) {
    simhost::ResetHost(simhost::Profile::XPlane11);
    const ProfileChecks eleven(simhost::Profile::XPlane11);
    EXPECT_TRUE(eleven.Smooth());
    const std::vector<std::size_t> &own = eleven.OwnSlots();
    // The airspeed is missing from the slots these checks take over, so it stays with the ordinary
    // comparison.
    EXPECT_EQ(std::find(own.begin(), own.end(), static_cast<std::size_t>(kAirspeedIndex)), own.end());
    const std::vector<std::string> names = eleven.CheckedNames();
    // X-Plane 11 has its own name for this EGT dataref, unlike the one used in the X-Plane 12
    // tests above.
    EXPECT_NE(std::find(names.begin(), names.end(), "sim/flightmodel/engine/ENGN_EGT_c[0]"), names.end());

    simhost::ResetHost();
    const ProfileChecks legacy(simhost::Profile::Legacy);
    // In the legacy profile these checks have no slots and no names, so they add nothing there.
    EXPECT_FALSE(legacy.Smooth());
    EXPECT_TRUE(legacy.OwnSlots().empty());
    EXPECT_TRUE(legacy.CheckedNames().empty());
}

// The cockpit as a correct plug-in leaves it, for a record in a turn with
// the reversers out on one engine.
class CockpitCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        simhost::ResetHost(simhost::Profile::XPlane12);
        // The aircraft's travel limits must be in the host before ReadAircraft below, because the
        // expected yoke ratios and the left aileron are worked out from them.
        for (const auto &limit : {std::pair<const char *, double>{"acf_ail1_up", 20},
                                  {"acf_ail1_dn", 15},
                                  {"acf_elev_up", 20},
                                  {"acf_elev_dn", 15},
                                  {"acf_rudd_lr", 30},
                                  {"acf_splr_up", 40}})
            simhost::SetDatarefNumber(std::string("sim/aircraft/controls/") + limit.first, limit.second);
        simhost::SetDatarefNumber("sim/aircraft/controls/acf_flap_detents", 3);
        // Three detents make four handle positions, 0 to 3, so there are four angles.
        simhost::SetDatarefFloats("sim/aircraft/controls/acf_flap_dn", {0.0f, 10.0f, 20.0f, 35.0f});
        record_.aileron = -10.0f;
        record_.elevator = 3.0f;
        record_.rudder = 6.0f;
        record_.leftSpoiler = 12.0f;
        record_.flaps = 28.0f;
        // 2.54 m/s is exactly 500 feet a minute, the value expected in the cockpit below.
        record_.verticalSpeed = 2.54f;
        // A negative throttle stands for reverse thrust, so engine 1 expects mode 3 while the
        // others stay at 1.
        record_.throttle[1] = -0.8f;
        // Has to follow the limits above and come before any copy of checks_ is used.
        checks_.ReadAircraft();
        // The ratios are deflection over travel: aileron -10 of 20 gives 0.5, elevator 3 of 15
        // gives -0.2, and rudder 6 of 30 gives -0.2. The yoke's sign is opposite to the recorded
        // one in all three.
        cockpit_.YokeRoll = 0.5f;
        cockpit_.YokePitch = -0.2f;
        cockpit_.YokeHeading = -0.2f;
        cockpit_.RightAileron = -10.0f;
        // The left aileron moves the other way, with its own travel: 10 / 20 of 15 is 7.5.
        cockpit_.LeftAileron = 7.5f;
        cockpit_.LeftElevator = cockpit_.RightElevator = 3.0f;
        cockpit_.LeftRudder = cockpit_.RightRudder = 6.0f;
        cockpit_.LeftSpoiler = 12.0f;
        // The distances are 7 to 35 and 8 to 20, so the last detent applies: 3 of 3 is 1.0.
        cockpit_.FlapHandle = 1.0f;  // 28 lies nearer 35 than 20
        for (int &mode : cockpit_.PropMode) mode = 1;
        cockpit_.PropMode[1] = 3;
        cockpit_.VerticalSpeedFpm = 500.0f;
    }
    // Runs the checks once and returns the number of mismatches. Where a pointer is given it
    // receives the name of the first failure, and it is left as it was when nothing fails.
    std::uint64_t Mismatches(const simhost::Cockpit &cockpit, std::string *first = nullptr) {
        // A copy keeps the limits already read but leaves the fixture's own counts alone, so calls
        // do not add up.
        CockpitChecks checks = checks_;
        Checker checker;
        checks.Check(checker, 1, 10, record_, cockpit);
        EXPECT_EQ(checks.Mismatches(), checker.Failed()) << "every mismatch is a failed check";
        if (first != nullptr && !checker.FirstFailures().empty()) *first = checker.FirstFailures().front().what;
        return checks.Mismatches();
    }

    RecordedValues record_;
    CockpitChecks checks_{simhost::Profile::XPlane12};
    simhost::Cockpit cockpit_;
};

TEST_F(CockpitCheckTest, TheCockpitAsRecordedHoldsAndEachValueOffItIsAMismatch) {
    EXPECT_EQ(Mismatches(cockpit_), 0u);
    // Each spoil function changes one field, so one mismatch with the matching name is expected.
    // The flap case puts the handle at 2/3, the detent for 20. Engines are counted from 1 in the
    // names, so PropMode[1] is reported as mode 2.
    const struct {
        void (*spoil)(simhost::Cockpit &);
        const char *what;
    } cases[] = {
        {[](simhost::Cockpit &c) { c.YokeRoll = 0.49f; }, "cockpit yoke roll ratio"},
        {[](simhost::Cockpit &c) { c.LeftAileron = -7.5f; }, "cockpit left aileron"},
        {[](simhost::Cockpit &c) { c.RightRudder = 0.0f; }, "cockpit right rudder"},
        {[](simhost::Cockpit &c) { c.FlapHandle = 2.0f / 3.0f; }, "cockpit flap handle at the detent"},
        {[](simhost::Cockpit &c) { c.PropMode[1] = 1; }, "cockpit reverser mode 2"},
        {[](simhost::Cockpit &c) { c.VerticalSpeedFpm = 498.9f; }, "cockpit vertical speed (ft/min)"},
    };
    for (const auto &c : cases) {
        simhost::Cockpit spoiled = cockpit_;
        c.spoil(spoiled);
        std::string what;
        EXPECT_EQ(Mismatches(spoiled, &what), 1u) << c.what;
        EXPECT_EQ(what, c.what);
    }
    simhost::Cockpit near = cockpit_;
    // Together with the case of 498.9 above this brackets the tolerance: 0.9 off passes and 1.1
    // off fails.
    near.VerticalSpeedFpm = 500.9f;
    EXPECT_EQ(Mismatches(near), 0u) << "within a foot a minute";
}

TEST(CockpitChecksByVersion, TheLegacySimulatorHasNoCockpitToCheck) {
    simhost::ResetHost();
    CockpitChecks checks(simhost::Profile::Legacy);
    checks.ReadAircraft();
    Checker checker;
    // Default values go in on both sides; no check being made at all is what counts, not that they
    // happen to agree.
    checks.Check(checker, 1, 1, RecordedValues{}, simhost::Cockpit{});
    EXPECT_FALSE(checks.Active());
    EXPECT_EQ(checker.Made(), 0u);
}

// The tool itself against today's plug-in in X-Plane 12.
class PlayInTwelve : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(work_ / "tmp");
        auto flight = tarnwick::tools::MakeSampleFlight();
        // The last data point is 149, so the flight lasts 149 / 25 = 5.96 s.
        flight.resize(150);
        ASSERT_TRUE(tarnwick::tools::WriteDataFile((work_ / "circuit.frd").string(), flight));
    }
    tarnwick::test::ProgramRun Play(const std::vector<std::string> &arguments) {
        return tarnwick::test::RunProgram(TARNWICK_PLAY_TOOL, arguments, {work_, work_ / "tmp"});
    }
    const tarnwick::test::TemporaryFolder folder_;
    const std::filesystem::path work_ = folder_.Root();
};

// The plug-in plays smoothly in real time in both X-Plane profiles, at frame
// rates below, near and far above the records' 25 a second.
TEST_F(PlayInTwelve, EveryCheckHoldsInElevenAndTwelveAtAnyFrameRate) {
    for (const char *simulator : {"xp12", "xp11"}) {
        for (const char *fps : {"24", "30", "144"}) {
            const tarnwick::test::ProgramRun run = Play({"--sim", simulator, "--fps", fps, "circuit.frd"});
            const std::string where = std::string(simulator) + " at " + fps + "\n" + run.Out + run.Err;
            // Exit 0 also says the played time held to the flight's within a record.
            EXPECT_EQ(run.ExitCode, 0) << where;
            // The spaces in "frames:      0 of " tie the zero to the start of the number, so a
            // count such as 10 does not match.
            for (const char *expected : {"dropped:     no write", "deprecated:  none looked up", "s played for",
                                         "frames:      0 of ", " checks, 0 mismatches\n"})
                EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << " in " << where;
        }
    }
}

TEST_F(PlayInTwelve, RefusesAnUnknownSimulatorOrFrameRate) {
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"--sim", "xp10", "circuit.frd"}, {"--fps", "0", "circuit.frd"}}) {
        const tarnwick::test::ProgramRun run = Play(arguments);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        // The first argument is the option under test, so the message must name it: "--sim takes"
        // or "--fps takes".
        EXPECT_NE(run.Err.find(arguments[0] + " takes"), std::string::npos) << run.Err;
    }
}

// The simulator's pause and time acceleration, and a Fly From Here in
// mid-flight, hold every check in both X-Plane profiles.
TEST_F(PlayInTwelve, ThePauseTimeAccelerationAndFlyFromHereHold) {
    for (const char *simulator : {"xp12", "xp11"}) {
        // Asks for a pause at 1 lasting 2 s, which the summary must give back as 2.00 s.
        const tarnwick::test::ProgramRun clock =
            Play({"--sim", simulator, "--pause-at", "1:2", "--sim-speed", "2", "circuit.frd"});
        EXPECT_EQ(clock.ExitCode, 0) << clock.Out << clock.Err;
        for (const char *expected : {"pause:       2.00 s of the simulator's pause", "time accelerated 2x",
                                     "s played for", "hand-back:   smooth, no fault"})
            EXPECT_NE(clock.Out.find(expected), std::string::npos) << expected << " in " << clock.Out;
        // 2.5 s at 25 records a second is data point 62.5; the expected text stops after the
        // point, so small differences in the frame's time are allowed.
        const tarnwick::test::ProgramRun flown = Play({"--sim", simulator, "--fly-from-here-at", "2.5", "circuit.frd"});
        EXPECT_EQ(flown.ExitCode, 0) << flown.Out << flown.Err;
        for (const char *expected :
             {"hand-over:   Fly From Here at data point 62.", "flew on 1.00 s", "hand-back:   smooth, no fault"})
            EXPECT_NE(flown.Out.find(expected), std::string::npos) << expected << " in " << flown.Out;
    }
}

// A loop lasts its seconds, however many frames a second the simulator draws.
TEST_F(PlayInTwelve, ALoopLastsItsSecondsAtAnyFrameRate) {
    for (const char *fps : {"30", "60", "144"}) {
        // Ten seconds is longer than the 5.96 s flight, so the loop has to wrap at least once.
        const tarnwick::test::ProgramRun run = Play({"--fps", fps, "--loop", "10", "circuit.frd"});
        EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
        // The seconds stand between the last ", " and " s simulated": from ", 10.02 s simulated"
        // this cuts out "10.02". The search for the comma runs backward so that earlier commas do
        // not matter.
        const std::size_t at = run.Out.find(" s simulated");
        ASSERT_NE(at, std::string::npos) << run.Out;
        const std::size_t start = run.Out.rfind(", ", at);
        EXPECT_NEAR(std::stod(run.Out.substr(start + 2, at - start - 2)), 10.0, 0.1) << fps << "\n" << run.Out;
    }
}

TEST_F(PlayInTwelve, TheSimulatorsClockAndFlightModelNeedAnXPlaneProfile) {
    for (const char *option : {"--pause-at", "--fly-from-here-at"}) {
        const tarnwick::test::ProgramRun run = Play({"--sim", "legacy", option, "1", "circuit.frd"});
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_NE(run.Err.find("--sim xp12 or xp11"), std::string::npos) << run.Err;
    }
}

// The hand-over check itself: an aircraft that flies on along the recording
// passes; one that stands still falls behind it and fails.
TEST(HandOverCheck, HoldsAFlightThatGoesOnAndFailsOneThatStops) {
    const tarnwick::test::TemporaryFolder folder;
    auto records = tarnwick::tools::MakeSampleFlight();
    records.resize(400);
    const std::string path = (folder.Root() / "flight.frd").string();
    ASSERT_TRUE(tarnwick::tools::WriteDataFile(path, records));
    const FlightFile flight = FlightFile::Read(path);
    const double start = 300.0;
    // State of an aircraft that follows the recording, at a fractional data point: 312.5 is
    // halfway between records 312 and 313. The record after the whole part must exist. Heading is
    // interpolated as a plain number, so it suits only a stretch that does not cross north.
    const auto stateAt = [&flight](double at) {
        const auto index = static_cast<std::size_t>(at);
        const RecordedValues a = flight.Record(index), b = flight.Record(index + 1);
        const double u = at - static_cast<double>(index);
        const Position p = Between(a, b, u);
        return FlownState{p.latitude,
                          p.longitude,
                          p.elevation,
                          a.pitch + (b.pitch - a.pitch) * u,
                          a.roll + (b.roll - a.roll) * u,
                          a.heading + (b.heading - a.heading) * u};
    };
    Checker onCourse, stopped;
    // Both checks begin at the same data point of the same flight and differ only in the states
    // fed to them.
    HandOverCheck flying(flight, start), standing(flight, start);
    // Sixty frames of 1/60 s make one second, so the moving aircraft ends at 300 + 25 = 325, well
    // inside the 400 records.
    for (int frame = 1; frame <= 60; ++frame) {
        const double seconds = frame / 60.0;
        flying.Frame(onCourse, static_cast<std::uint64_t>(frame), seconds, stateAt(start + seconds * 25.0));
        // The time moves on but the state stays at the start, so the aircraft falls 25 records
        // behind by the end.
        standing.Frame(stopped, static_cast<std::uint64_t>(frame), seconds, stateAt(start));
    }
    // Without this, a check that compared nothing would also pass the next line.
    EXPECT_GT(onCourse.Made(), 0u);
    EXPECT_EQ(onCourse.Failed(), 0u) << onCourse.FirstFailures().front().what;
    EXPECT_GT(stopped.Failed(), 0u);
}

}  // namespace
}  // namespace tarnwick::play
