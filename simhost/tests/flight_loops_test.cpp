// Flight loops on the virtual clock.
#include <XPLMProcessing.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

// One callback run: which loop it was, the virtual time, and the arguments the host passed.
struct Call {
    int who;
    double at;
    float sinceLastCall, sinceLastLoop;
    int counter;
};

// Filled by the callbacks in the order they run. The tests index it from 0 and count its entries,
// so it has to be empty when a test starts.
std::vector<Call> &Calls() {
    static std::vector<Call> calls;
    return calls;
}

// The interval each callback returns, by refcon.
float NextInterval[4] = {0, 0, 0, 0};

// Shared by the loops of most tests; the refcon tells them apart and picks the interval to return,
// so it must be a valid index into NextInterval, 0 to 3.
float Callback(float sinceLastCall, float sinceLastLoop, int counter, void *refcon) {
    const int who = static_cast<int>(reinterpret_cast<intptr_t>(refcon));
    Calls().push_back({who, simhost::Now(), sinceLastCall, sinceLastLoop, counter});
    return NextInterval[who];
}

// Carries the number in the pointer value itself. Nothing is allocated, and Callback casts it
// back.
void *Refcon(int who) { return reinterpret_cast<void *>(static_cast<intptr_t>(who)); }

std::vector<double> TimesOf(int who) {
    std::vector<double> times;
    for (const Call &call : Calls())
        if (call.who == who) times.push_back(call.at);
    return times;
}

// The size check comes first to keep the indexing within both vectors. A failed ASSERT leaves only
// this helper, and the calling test goes on. The tolerance covers intervals that pass through
// float.
void ExpectTimes(const std::vector<double> &actual, const std::vector<double> &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "call " << i;
}

TEST(FlightLoops, FirstCallAfterTheIntervalThenAsEachResultSays) {
    NextInterval[1] = 0.5f;
    XPLMRegisterFlightLoopCallback(Callback, 1.0f, Refcon(1));
    EXPECT_EQ(simhost::FlightLoopCount(), 1);
    simhost::AdvanceTime(0.99);
    EXPECT_TRUE(Calls().empty());
    simhost::AdvanceTime(1.01);
    ExpectTimes(TimesOf(1), {1.0, 1.5, 2.0});
    EXPECT_NEAR(simhost::Now(), 2.0, 1e-9);
    // The first call measures from the registration, later ones from the call before.
    EXPECT_FLOAT_EQ(Calls()[0].sinceLastCall, 1.0f);
    EXPECT_FLOAT_EQ(Calls()[1].sinceLastCall, 0.5f);
}

// One second holds 1.0 / 0.04 = 25 calls, the last due at the very end. 0.04f is not exactly 0.04,
// and the error summed over 25 steps must not lose or add a call.
TEST(FlightLoops, SumsOfFloatIntervalsLandOnTheSecond) {
    NextInterval[1] = 0.04f;
    XPLMRegisterFlightLoopCallback(Callback, 0.04f, Refcon(1));
    simhost::AdvanceTime(1.0);
    EXPECT_EQ(TimesOf(1).size(), 25u);
}

// The initial -1 means the next frame, so the loop runs at frame 1, then two frames on at 3 and 5.
// The clock makes 60 frames a second here, so 0.1 s ends at frame 6.
TEST(FlightLoops, NegativeIntervalsCountFramesAndZeroStops) {
    NextInterval[1] = -2.0f;  // every second frame
    XPLMRegisterFlightLoopCallback(Callback, -1.0f, Refcon(1));
    simhost::AdvanceTime(0.1);
    ExpectTimes(TimesOf(1), {1 / 60.0, 3 / 60.0, 5 / 60.0});
    // The call for frame 7, at 0.117 s, is already scheduled. It still runs, as the fourth, and
    // its result of 0 is what stops the loop.
    NextInterval[1] = 0;
    simhost::AdvanceTime(0.05);
    simhost::AdvanceTime(10);
    EXPECT_EQ(TimesOf(1).size(), 4u);
    EXPECT_EQ(simhost::FlightLoopCount(), 1);  // stopped, still registered

    // An interval of 0 at registration leaves the loop idle from the start.
    XPLMRegisterFlightLoopCallback(Callback, 0.0f, Refcon(2));
    simhost::AdvanceTime(10);
    EXPECT_TRUE(TimesOf(2).empty());
}

TEST(FlightLoops, CallbacksRunInTimeOrderWithARunningCounterAndTheirRefcon) {
    NextInterval[1] = 1.0f;
    NextInterval[2] = 0.75f;
    XPLMRegisterFlightLoopCallback(Callback, 1.0f, Refcon(1));
    XPLMRegisterFlightLoopCallback(Callback, 0.5f, Refcon(2));
    simhost::AdvanceTime(2.1);
    std::vector<int> order;
    for (const Call &call : Calls()) order.push_back(call.who);
    // 2 at 0.5, 1 at 1.0, 2 at 1.25, 2 and 1 at 2.0 (2 is due at 2.0 too; 1 registered first).
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 1, 2}));
    // The counter goes up once for each instant at which loops run: 1 at 0.5, 2 at 1.0, 3 at 1.25,
    // and 4 for both calls at 2.0.
    EXPECT_EQ(Calls()[0].counter, 1);
    EXPECT_EQ(Calls()[2].counter, 3);
    EXPECT_EQ(Calls()[3].counter, Calls()[4].counter);  // the same instant
    // Time since a call of either loop: 1.25 - 1.0. Loop 2 itself last ran at 0.5.
    EXPECT_FLOAT_EQ(Calls()[2].sinceLastLoop, 0.25f);
}

// Callback and refcon together identify a loop, so the same function stays registered for refcon
// 2. That loop runs at 1.0, 2.0 and 3.0, while loop 1 has only its call at 1.0.
TEST(FlightLoops, UnregisterStopsTheCalls) {
    NextInterval[1] = 1.0f;
    NextInterval[2] = 1.0f;
    XPLMRegisterFlightLoopCallback(Callback, 1.0f, Refcon(1));
    XPLMRegisterFlightLoopCallback(Callback, 1.0f, Refcon(2));
    simhost::AdvanceTime(1.5);
    XPLMUnregisterFlightLoopCallback(Callback, Refcon(1));
    EXPECT_EQ(simhost::FlightLoopCount(), 1);
    simhost::AdvanceTime(2);
    EXPECT_EQ(TimesOf(1).size(), 1u);
    EXPECT_EQ(TimesOf(2).size(), 3u);
    EXPECT_TRUE(simhost::Faults().empty());
}

// Returns an interval that would normally bring another call a second later, so a second entry
// would show that unregistering had no effect.
float UnregistersItself(float, float, int, void *refcon) {
    Calls().push_back({3, simhost::Now(), 0, 0, 0});
    XPLMUnregisterFlightLoopCallback(UnregistersItself, refcon);
    return 1.0f;
}

// The loop is gone after its call at 1.0, though the clock runs on to 5 s. The host records a
// single fault for it.
TEST(FlightLoops, ACallbackUnregisteringItselfIsAFaultButStopsSafely) {
    XPLMRegisterFlightLoopCallback(UnregistersItself, 1.0f, nullptr);
    simhost::AdvanceTime(5);
    EXPECT_EQ(TimesOf(3).size(), 1u);
    EXPECT_EQ(simhost::FlightLoopCount(), 0);
    ASSERT_EQ(simhost::Faults().size(), 1u);
    EXPECT_NE(simhost::Faults()[0].find("inside its own call"), std::string::npos);
}

}  // namespace
