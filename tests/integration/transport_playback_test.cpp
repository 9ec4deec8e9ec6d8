// The transport as a user drives it: the play, step, stop and Goto buttons,
// the time multiplier and skip increment fields, and the flight-loop ticks
// that move the position and apply records to the simulator.
#include <XPLMPlugin.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <string>
#include <vector>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

using Ticks = std::vector<int>;

// A loaded file of 100 records: LastRecord is 99.
class PlaybackTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so without this test the
        // load would go on in a host that is not ready.
        if (HasFatalFailure()) return;
        LoadIndexedFlight(100);
    }
};

TEST_F(PlaybackTest, PlayForwardFromAFreshLoadStartsAtRecordOne) {
    // The field shows 1 before any tick, and the first forward tick applies record 1, so record 0
    // is passed over.
    EXPECT_EQ(Text(kGotoField), "1");
    Press(" >");
    EXPECT_EQ(NextTicks(3), (Ticks{1, 2, 3}));
    EXPECT_EQ(Text(kGotoField), "3");
    EXPECT_EQ(simhost::Property(Child(kProgressBar), xpProperty_ProgressPosition), 3);  // 3 / 99 * 100
}

TEST_F(PlaybackTest, PlayBackwardFromAFreshLoadStopsAtOnceOnRecordZero) {
    Press(" <");
    // One step back from 1 gives 0, which the Goto field shows as 1. No later tick applies it
    // again, unlike at the upper end, where record 99 is applied twice.
    EXPECT_EQ(NextTick(), 0);
    EXPECT_EQ(Text(kGotoField), "1");
    EXPECT_EQ(NextTick(), -1) << "the lower clamp stops playback";
}

// Each step button applies a record at once and leaves one advance pending;
// the tick after it applies one more record and stops.
TEST_F(PlaybackTest, StepButtonsApplyAtOnceAndStopAfterOnePendingTick) {
    // Applied and Shown are separate because they differ at the start of the file, where record 0
    // is shown as 1.
    struct Case {
        const char *Button;
        const char *Start;
        const char *SkipInc;
        const char *TimeMult;
        int Applied;        // record applied by the press
        const char *Shown;  // Goto field after the press
        int Pending;        // record applied by the next tick, -1 when none
        const char *ShownAfter;
    };
    // The multiplier affects only the pending tick, not the press: from 50 with skip 25 and
    // multiplier 3, >> applies 75 and the tick then applies 75 + 3 = 78. A negative skip turns
    // only the press around: 50 - 10 = 40, after which the tick still moves forward to 41.
    const Case cases[] = {
        {" |<", "50", "25", "1", 0, "1", 0, "1"},
        {" |<", "50", "25", "3", 0, "1", 0, "1"},
        {" <<", "50", "25", "1", 25, "25", 24, "24"},
        {" <<", "10", "25", "1", 0, "1", -1, "1"},  // clamped before the press set running: stopped at once
        {" >>", "50", "25", "1", 75, "75", 76, "76"},
        {" >>", "50", "25", "3", 75, "75", 78, "78"},
        {" >>", "90", "25", "1", 99, "99", 99, "99"},  // clamped, yet the pending advance runs
        {" >|", "50", "25", "1", 99, "99", 99, "99"},
        {" >>", "50", "-10", "1", 40, "40", 41, "41"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " from " + c.Start + ", skip " + c.SkipInc + ", mult " + c.TimeMult);
        GoTo(c.Start);
        Type(kSkipIncField, c.SkipInc);
        Type(kTimeMultField, c.TimeMult);
        // GoTo applies a record too, so the trace is cleared after it; otherwise a press that did
        // nothing could pass on the old record.
        ForgetApplied();
        Press(c.Button);
        EXPECT_EQ(AppliedRecord(), c.Applied);
        EXPECT_EQ(Text(kGotoField), c.Shown);
        EXPECT_EQ(NextTick(), c.Pending);
        EXPECT_EQ(Text(kGotoField), c.ShownAfter);
        EXPECT_EQ(NextTick(), -1) << "stopped after the pending advance";
    }
}

TEST_F(PlaybackTest, AfterFirstForwardPlayShowsOneAboveTheRecordItDecodes) {
    Press(" |<");
    EXPECT_EQ(NextTick(), 0);
    EXPECT_EQ(NextTick(), -1);
    // After |< the ticks apply 1 and 2 while the field shows 2 and 3. A fresh load, tested above,
    // has both numbers equal.
    Press(" >");
    EXPECT_EQ(NextTick(), 1);
    EXPECT_EQ(Text(kGotoField), "2");
    EXPECT_EQ(NextTick(), 2);
    EXPECT_EQ(Text(kGotoField), "3");
}

TEST_F(PlaybackTest, PlaybackRunsIntoTheClampAtEitherEndAndStops) {
    GoTo("97");
    Press(" >");
    // Landing exactly on the last record does not stop; overshooting it does.
    EXPECT_EQ(NextTicks(4), (Ticks{98, 99, 99, -1}));
    EXPECT_EQ(Text(kGotoField), "99");
    EXPECT_EQ(simhost::Property(Child(kProgressBar), xpProperty_ProgressPosition), 100);

    GoTo("3");
    Press(" <");
    EXPECT_EQ(NextTicks(4), (Ticks{2, 1, 0, -1}));
    EXPECT_EQ(Text(kGotoField), "1");
    // Progress follows the shown number, not the applied record 0: 1 / 99 * 100 = 1.01, cut to 1.
    EXPECT_EQ(simhost::Property(Child(kProgressBar), xpProperty_ProgressPosition), 1);
}

TEST_F(PlaybackTest, StopEndsPlaybackAndPlayGoesOnFromThere) {
    Press(" >");
    EXPECT_EQ(NextTicks(2), (Ticks{1, 2}));
    Press(" Stop");
    EXPECT_EQ(NextTick(), -1);
    Press(" >");
    // Stop keeps the position at 2, so play resumes with 3. Pressing < while playing then turns
    // the direction without a stop in between.
    EXPECT_EQ(NextTick(), 3);
    Press(" <");
    EXPECT_EQ(NextTicks(2), (Ticks{2, 1}));
}

TEST_F(PlaybackTest, GotoClampsItsTargetToTheFile) {
    struct Case {
        const char *Typed;
        int Applied;
        const char *Shown;
    };
    // Leading blanks are skipped and reading ends at the first character that is not part of the
    // number; text without a number counts as 0 and is raised to 1. At the top, 99 is taken as
    // typed, but anything larger lands on 98, one below the last record. Numbers too large for 32
    // bits must end at the same bounds.
    const Case cases[] = {
        {"42", 42, "42"},
        {"  17xyz", 17, "17"},
        {"1", 1, "1"},
        {"0", 1, "1"},
        {"-5", 1, "1"},
        {"abc", 1, "1"},
        {"", 1, "1"},
        {"99", 99, "99"},
        {"100", 98, "98"},
        {"5000", 98, "98"},
        {"99999999999", 98, "98"},
        {"-99999999999", 1, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("Goto \"") + c.Typed + "\"");
        ForgetApplied();
        GoTo(c.Typed);
        EXPECT_EQ(AppliedRecord(), c.Applied);
        EXPECT_EQ(Text(kGotoField), c.Shown);
    }
}

TEST_F(PlaybackTest, GotoWhilePlayingMovesPlaybackButATypedTargetAloneDoesNot) {
    Press(" >");
    EXPECT_EQ(NextTicks(2), (Ticks{1, 2}));
    GoTo("50");
    EXPECT_EQ(AppliedRecord(), 50);
    EXPECT_EQ(NextTicks(2), (Ticks{51, 52})) << "Goto leaves playback running";
    // Typing changes only the text. The position is still 52, so the next tick applies 53.
    Type(kGotoField, "70");
    EXPECT_EQ(NextTick(), 53);
    EXPECT_EQ(Text(kGotoField), "53") << "the next tick overwrites the typed number";
}

TEST_F(PlaybackTest, TimeMultiplierTextDecidesEachStep) {
    struct Case {
        std::string Typed;
        bool Forward;
        Ticks Expected;
    };
    // With 78 blanks in front, the next character is byte 79, the last one read. One more blank
    // pushes the digit to byte 80, and the blanks that remain count as 0.
    const std::string blanks(78, ' ');
    // Each tick adds the number when playing forward and subtracts it when playing backward: -2
    // from 40 gives 38 forward and 42 backward. In the same way, subtracting -2147483648 moves up
    // and is clamped to 99.
    const Case cases[] = {
        {"0", true, {40, 40, 40}},  // re-applies the same point while playing
        {"abc", true, {40, 40, 40}},
        {"-2", true, {38, 36, 34}},  // a negative multiplier moves against the direction
        {"-2", false, {42, 44, 46}},
        {" +3 frames", true, {43, 46, 49}},
        {blanks + "2", true, {42, 44, 46}},     // 79 bytes: read whole
        {blanks + " 2", true, {40, 40, 40}},    // 80 bytes: only the first 79 count
        {blanks + "2999", true, {42, 44, 46}},  // the digits beyond byte 79 are not read
        {"2147483647", true, {99, -1}},         // saturates instead of wrapping, then clamps
        {"99999999999999999999", true, {99, -1}},
        {"-2147483648", false, {99, -1}},
        {"2147483647", false, {0, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("multiplier \"" + c.Typed + (c.Forward ? "\" forward" : "\" backward"));
        // Rows whose list does not end in -1 leave playback running, so each row stops it and
        // returns to 40 before typing.
        Press(" Stop");
        GoTo("40");
        Type(kTimeMultField, c.Typed);
        Press(c.Forward ? " >" : " <");
        EXPECT_EQ(NextTicks(static_cast<int>(c.Expected.size())), c.Expected);
    }
}

TEST_F(PlaybackTest, AChangedMultiplierTakesEffectAtTheNextTick) {
    Press(" >");
    EXPECT_EQ(NextTicks(3), (Ticks{1, 2, 3}));
    Type(kTimeMultField, "5");
    // The field is read at every tick and not kept from the press: 3 + 5 = 8, then 8 + 5 = 13, and
    // 14 once it holds 1 again.
    EXPECT_EQ(NextTicks(2), (Ticks{8, 13}));
    Type(kTimeMultField, "1");
    EXPECT_EQ(NextTick(), 14);
}

TEST_F(PlaybackTest, SkipIncrementsBeyondThirtyTwoBitsSaturate) {
    GoTo("50");
    Type(kSkipIncField, "2147483647");
    ForgetApplied();
    Press(" >>");
    EXPECT_EQ(AppliedRecord(), 99);
    // A clamped >> still has its pending advance: 99 + 1 is cut to 99, applied again, and that
    // ends playback. The << below has no such tick.
    EXPECT_EQ(NextTick(), 99);
    EXPECT_EQ(NextTick(), -1);

    GoTo("50");
    Type(kSkipIncField, "-2147483648");
    ForgetApplied();
    Press(" <<");
    EXPECT_EQ(AppliedRecord(), 99) << "50 - (-2^31) saturates at the top and clamps to the last record";
    EXPECT_EQ(NextTick(), -1) << "skip back set running before its clamp";
}

TEST_F(PlaybackTest, LoopingWrapsInsideTheSegmentInEitherDirection) {
    // The [ and ] buttons take the current position, so each needs its own Goto first; together
    // they mark records 10 to 20.
    GoTo("10");
    Press(" [");
    GoTo("20");
    Press(" ]");
    TickLoop();
    struct Case {
        const char *Button;
        const char *TimeMult;
        Ticks Expected;
    };
    // A step that reaches or passes the far bound lands exactly on the opposite one, with no
    // excess carried over: 19 + 1 = 20 and 19 + 3 = 22 both become 10. Forward rows therefore
    // never apply 20, and backward rows never apply 10.
    const Case cases[] = {
        {" >", "1", {11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11}},
        {" >", "3", {13, 16, 19, 10, 13}},
        {" <", "1", {19, 18, 17, 16, 15, 14, 13, 12, 11, 20, 19}},
        {" <", "3", {17, 14, 11, 20, 17}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " with multiplier " + c.TimeMult);
        Press(" Stop");
        // Record 50 lies outside the segment, so a first tick inside it can come only from the
        // jump to a bound.
        GoTo("50");
        Type(kTimeMultField, c.TimeMult);
        ForgetApplied();
        Press(c.Button);
        EXPECT_EQ(AppliedRecord(), -1) << "play jumps to the segment bound without showing it";
        EXPECT_EQ(Text(kGotoField), "50");
        EXPECT_EQ(NextTicks(static_cast<int>(c.Expected.size())), c.Expected);
    }
}

TEST_F(PlaybackTest, UntickingTheLoopLetsPlaybackLeaveTheSegment) {
    GoTo("10");
    Press(" [");
    GoTo("12");
    Press(" ]");
    TickLoop();
    Press(" >");
    // In a segment from 10 to 12, the step from 11 reaches the end and becomes 10. Once the loop
    // is unticked, the same step gives 12 and playback goes on to 13.
    EXPECT_EQ(NextTicks(3), (Ticks{11, 10, 11}));
    TickLoop();
    EXPECT_EQ(NextTicks(2), (Ticks{12, 13}));
}

TEST_F(PlaybackTest, TheTickAfterAnAircraftLoadSwitchesTheOverridesOffAndOnAgain) {
    const char joystick[] = "sim/operation/override/override_joystick";
    Press(" >");
    EXPECT_EQ(NextTick(), 1);
    simhost::SendPluginMessage(XPLM_PLUGIN_XPLANE, XPLM_MSG_PLANE_LOADED, nullptr);
    // Recording starts after the message, so the two writes found, 0 and then 1, come from the
    // tick and not from the message handler.
    simhost::RecordCalls(true);
    EXPECT_EQ(NextTick(), 2);
    std::vector<double> written;
    for (const simhost::HostCall &call : CallsTo("XPLMSetDatai", joystick)) written.push_back(call.Values.at(0));
    EXPECT_EQ(written, (std::vector<double>{0, 1}));
    EXPECT_TRUE(OverridesAre(1));

    simhost::ClearRecordedCalls();
    EXPECT_EQ(NextTick(), 3);
    EXPECT_TRUE(CallsTo("XPLMSetDatai", joystick).empty()) << "only the first tick after the load";
}

// A user cannot press these without a file (they are disabled then), but the
// window's handler still refuses them when a press arrives.
TEST_F(TransportTest, ButtonsThatNeedAFileSayNoneIsLoaded) {
    const ControlChild buttons[] = {kGoto, kFirst, kSkipBack, kPlayBackward, kStop, kPlayForward, kSkipForward, kLast};
    for (ControlChild button : buttons) {
        SCOPED_TRACE(simhost::Descriptor(Child(button)));
        ForgetApplied();
        // Sends the press message from the button up through its parents, which reaches the
        // window's handler without a mouse click.
        XPSendMessageToWidget(Child(button), xpMsg_PushButtonPressed, xpMode_UpChain,
                              reinterpret_cast<intptr_t>(Child(button)), 0);
        EXPECT_EQ(MessageLines(), (std::vector<std::string>{"No Data File Loaded", "Please Load a Data File"}));
        EXPECT_EQ(AppliedRecord(), -1);
        EXPECT_EQ(Text(kGotoField), "");
        // Each message is closed before the next press, so the lines read in the next round belong
        // to that button.
        DismissMessage();
        EXPECT_EQ(NextTick(), -1) << "nothing plays";
    }
}

TEST_F(PlaybackTest, PlayingAppliesTwentyFiveRecordsASecond) {
    Press(" >");
    ASSERT_EQ(NextTick(), 1);
    // The clock is read after the first tick, which leaves out the delay between the press and
    // that tick. The next 25 take 25 * 0.04 = 1.0 second, and the tolerance of 0.015 is less than
    // one interval, so a tick too many or too few fails.
    const double start = simhost::Now();
    EXPECT_EQ(NextTicks(25),
              (Ticks{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    EXPECT_NEAR(simhost::Now() - start, 1.0, 0.015) << "one record every 0.04 seconds";
}

TEST_F(PlaybackTest, QuitEndsPlaybackAndTheNextRunStartsWithTheDataWindowsHidden) {
    // Both windows are shown before Quit so that there is a shown state for it to drop.
    Press(" Flight Data");
    Press(" Engine Data");
    Press(" >");
    ASSERT_EQ(NextTick(), 1);
    PickMenu("Quit");
    EXPECT_EQ(NextTick(), -1) << "no record is written after the aircraft was handed back";
    PickMenu("Run");
    // The new Run must not resume the playback that was going on when Quit was picked.
    EXPECT_EQ(NextTick(), -1);
    // One press shows each window again: Quit forgot that they were shown.
    Press(" Flight Data");
    Press(" Engine Data");
    EXPECT_TRUE(simhost::IsVisible(simhost::FindWindow("Flight Data")));
    EXPECT_TRUE(simhost::IsVisible(simhost::FindWindow("Engine Data")));
}

}  // namespace
}  // namespace tarnwick::test
