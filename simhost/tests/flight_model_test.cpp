// The simulated X-Plane's flight model and clock: with the plane path
// override off it flies the aircraft from q, the body rates and the
// velocity, and sees a hand-back that jolts the aircraft; the world stands
// still in a pause, the flight model rests in the simulator's replay, and
// time acceleration speeds the world up. The test acts as the plug-in.
#include <XPLMDataAccess.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

const char kPlanePath[] = "sim/operation/override/override_planepath";
const char kQuaternion[] = "sim/flightmodel/position/q";

XPLMDataRef Find(const std::string &name) { return XPLMFindDataRef(name.c_str()); }
void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(simhost::FramesPerSecond())); }
double Number(const char *name) { return simhost::GetDatarefNumber(name); }
void WriteFloat(const char *name, float value) { XPLMSetDataf(Find(name), value); }

void SetPlanePath(int on) { XPLMSetDatavi(Find(kPlanePath), &on, 0, 1); }

// q of psi, theta, phi in degrees, as X-Plane defines it.
std::vector<float> QuaternionOf(double psi, double theta, double phi) {
    const double h = 3.14159265358979323846 / 360.0, a = h * psi, b = h * theta, c = h * phi;
    return {static_cast<float>(std::cos(a) * std::cos(b) * std::cos(c) + std::sin(a) * std::sin(b) * std::sin(c)),
            static_cast<float>(std::cos(a) * std::cos(b) * std::sin(c) - std::sin(a) * std::sin(b) * std::cos(c)),
            static_cast<float>(std::cos(a) * std::sin(b) * std::cos(c) + std::sin(a) * std::cos(b) * std::sin(c)),
            static_cast<float>(-std::cos(a) * std::sin(b) * std::sin(c) + std::sin(a) * std::cos(b) * std::cos(c))};
}

void WriteQuaternion(const std::vector<float> &q) {
    XPLMSetDatavf(Find(kQuaternion), const_cast<float *>(q.data()), 0, 4);
}

void WriteAttitude(double psi, double theta, double phi) {
    WriteFloat("sim/flightmodel/position/psi", static_cast<float>(psi));
    WriteFloat("sim/flightmodel/position/theta", static_cast<float>(theta));
    WriteFloat("sim/flightmodel/position/phi", static_cast<float>(phi));
}

bool AnyFaultMentions(const std::string &text) {
    for (const std::string &fault : simhost::Faults())
        if (fault.find(text) != std::string::npos) return true;
    return false;
}

class FlightModel : public ::testing::Test {
protected:
    void SetUp() override { simhost::ResetHost(simhost::Profile::XPlane12, 50); }
};

TEST_F(FlightModel, WithoutTheOverrideTheAircraftTurnsByItsBodyRatesFromQ) {
    WriteQuaternion(QuaternionOf(90.0, 0.0, 0.0));
    WriteFloat("sim/flightmodel/position/R", 10.0f);     // yaw right, 10 deg/s
    WriteFloat("sim/flightmodel/position/psi", 300.0f);  // an Euler write: lost
    Frames(50);
    EXPECT_NEAR(Number("sim/flightmodel/position/psi"), 100.0, 1e-3);
    EXPECT_NEAR(Number("sim/flightmodel/position/theta"), 0.0, 1e-3);
    // With the override on, q is unused and what is written is drawn.
    SetPlanePath(1);
    WriteAttitude(200.0, 5.0, -20.0);
    Frames(10);
    EXPECT_NEAR(Number("sim/flightmodel/position/psi"), 200.0, 1e-4);
    EXPECT_NEAR(Number("sim/flightmodel/position/phi"), -20.0, 1e-4);
}

// The attitude drawn while held turns 2 degrees of heading a second, level;
// then the override goes off with q and R as the case gives them.
struct HandBackCase {
    const char *what;
    double qHeading;    // the heading q holds at the hand-back
    float yawRate;      // R at the hand-back
    const char *fault;  // nullptr: a smooth hand-back
};

TEST_F(FlightModel, AHandBackThatJoltsTheAircraftIsAFault) {
    const HandBackCase cases[] = {
        {"q and R of the flight drawn", 50.0, 2.0f, nullptr},
        {"q left at its old attitude", 0.0, 2.0f, "violent hand-back: the attitude in q"},
        {"no turn given", 50.0, 0.0f, "violent hand-back: a body rate"},
    };
    for (const HandBackCase &c : cases) {
        SCOPED_TRACE(c.what);
        simhost::ResetHost(simhost::Profile::XPlane12, 50);
        SetPlanePath(1);
        for (int frame = 0; frame <= 10; ++frame) {
            WriteAttitude(50.0 - 0.04 * (10 - frame), 0.0, 0.0);
            Frames(1);
        }
        WriteQuaternion(QuaternionOf(c.qHeading, 0.0, 0.0));
        WriteFloat("sim/flightmodel/position/R", c.yawRate);
        SetPlanePath(0);
        Frames(1);
        if (c.fault == nullptr) {
            EXPECT_TRUE(simhost::Faults().empty());
            EXPECT_NEAR(Number("sim/flightmodel/position/psi"), 50.04, 1e-3);
        } else {
            EXPECT_TRUE(AnyFaultMentions(c.fault));
        }
    }
}

TEST_F(FlightModel, PausedTheWorldStandsStillAndAtTwiceTheSpeedItMovesTwiceAsFar) {
    WriteFloat("sim/flightmodel/position/local_vx", 10.0f);
    Frames(50);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_x"), 10.0, 1e-9);
    const double running = Number("sim/time/total_running_time_sec");
    EXPECT_NEAR(running, 1.0, 1e-4);
    simhost::SetPaused(true);
    Frames(50);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_x"), 10.0, 1e-9);
    EXPECT_EQ(Number("sim/time/total_running_time_sec"), running);
    EXPECT_EQ(simhost::FrameCount(), 100u) << "frames go on while paused";
    simhost::SetPaused(false);
    XPLMSetDatai(Find("sim/time/sim_speed"), 2);
    Frames(50);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_x"), 30.0, 1e-9);
    EXPECT_NEAR(Number("sim/time/total_running_time_sec"), running + 2.0, 1e-4);
    // In its own replay the simulator draws the aircraft: the flight model rests.
    simhost::SetInReplay(true);
    Frames(50);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_x"), 30.0, 1e-9);
}

}  // namespace
