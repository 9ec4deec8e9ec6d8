// The transport alone: the clamps at the file's ends, Goto's target, the
// ticks and the playback time inside a looped segment, as the control
// window's users know them.
#include <gtest/gtest.h>

#include <vector>

#include "playback/transport.h"

namespace tarnwick {
namespace {

constexpr int kLastRecord = 99;  // a file of 100 records

struct ClampCase {
    int shownPoint, record;
    ClampVerdict expected;
};

TEST(TransportMoves, ClampKeepsThePositionInsideTheFile) {
    const ClampCase cases[] = {
        {0, 0, {0, 1, 0, true}},         // below the first record: shows 1, decodes 0, stops
        {-5, -5, {0, 1, 0, true}},       // far below
        {1, 0, {0, 1, 0, false}},        // the lower clamp's own result holds
        {50, 50, {50, 50, 50, false}},   // inside
        {99, 99, {99, 99, 99, false}},   // arriving exactly on the last does not stop
        {100, 100, {99, 99, 99, true}},  // past the last: the last, stopped
        {99, 98, {98, 99, 98, false}},   // one above its record, inside
        {100, 99, {99, 99, 99, true}},
    };
    for (const ClampCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shownPoint << ", record " << c.record);
        const ClampVerdict verdict = ClampToFile({c.shownPoint, c.record, true, true, false, 0.0}, kLastRecord);
        EXPECT_EQ(verdict.Index, c.expected.Index);
        EXPECT_EQ(verdict.ShownPoint, c.expected.ShownPoint);
        EXPECT_EQ(verdict.Record, c.expected.Record);
        EXPECT_EQ(verdict.Stops, c.expected.Stops);
    }
    // A file of one record is at its end wherever the position is.
    const ClampVerdict single = ClampToFile({1, 1, true, true, false, 0.0}, 0);
    EXPECT_EQ(single.Index, 0);
    EXPECT_EQ(single.ShownPoint, 0);
}

TEST(TransportMoves, GotoClampsItsTargetAndSettlingStopsAtTheEnds) {
    const struct { int target, position; } cases[] = {{0, 1}, {-7, 1}, {42, 42}, {99, 99}, {100, 98}, {2000000000, 98}};
    for (const auto &c : cases) {
        ResetTransport();
        GoToTarget(c.target, kLastRecord);
        EXPECT_EQ(CurrentPosition().ShownPoint, c.position) << "Goto " << c.target;
        EXPECT_EQ(CurrentPosition().Record, c.position) << "Goto " << c.target;
    }
    ResetTransport();
    StartPlaying(true, false);
    JumpTo(99);
    MoveOneTick(1, false);
    EXPECT_TRUE(SettleInFile(kLastRecord).Stops);
    EXPECT_FALSE(CurrentPosition().Running);
    EXPECT_EQ(CurrentPosition().ShownPoint, 99);
}

// The records a run of ticks shows, settled in the file after each.
std::vector<int> Ticks(int count, int multiplier, bool looping) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
        MoveOneTick(multiplier, looping);
        SettleInFile(kLastRecord);
        shown.push_back(CurrentPosition().ShownPoint);
        EndTick();
    }
    return shown;
}

TEST(TransportMoves, TicksWrapInsideTheLoopedSegmentAsTheyAlwaysHave) {
    ResetTransport();
    SetSegmentMarks(10, 20);
    StartPlaying(true, true);
    EXPECT_EQ(CurrentPosition().Record, 10) << "Play jumps to the segment's start";
    EXPECT_EQ(Ticks(11, 1, true), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11}));
    StartPlaying(true, true);
    EXPECT_EQ(Ticks(5, 3, true), (std::vector<int>{13, 16, 19, 10, 13}));
    StartPlaying(false, true);
    EXPECT_EQ(Ticks(10, 1, true), (std::vector<int>{19, 18, 17, 16, 15, 14, 13, 12, 11, 20}));
    // The seed's arithmetic: a negative multiplier runs out of the segment.
    StartPlaying(true, true);
    Ticks(15, -1, true);
    EXPECT_LT(CurrentPosition().ShownPoint, 10);
}

TEST(TransportMoves, APendingStepEndsWithItsTick) {
    ResetTransport();
    JumpTo(30);
    SetSingleStep(true);
    SetRunning(true);
    EXPECT_EQ(Ticks(1, 1, false), (std::vector<int>{31}));
    EXPECT_FALSE(CurrentPosition().Running);
}

// The records the playback time stands at after each move of records.
std::vector<int> TimeMoves(int count, double records) {
    std::vector<int> at;
    for (int i = 0; i < count; ++i) {
        MovePlaybackTime(records, true);
        SettleInFile(kLastRecord);
        at.push_back(CurrentPosition().Record);
    }
    return at;
}

TEST(TransportMoves, ThePlaybackTimeLoopsTheSegmentWhicheverWayItMoves) {
    ResetTransport();
    SetSegmentMarks(10, 14);
    // Forward with a negative multiplier moves towards the start, and wraps there.
    StartPlaying(true, true);
    EXPECT_EQ(TimeMoves(6, -1.0), (std::vector<int>{14, 13, 12, 11, 14, 13}));
    // Backward with a negative multiplier moves towards the end, and wraps there.
    StartPlaying(false, true);
    EXPECT_EQ(TimeMoves(6, 1.0), (std::vector<int>{10, 11, 12, 13, 10, 11}));
    for (int i = 0; i < 1000; ++i) {
        MovePlaybackTime(-0.37, true);
        SettleInFile(kLastRecord);
        ASSERT_GE(CurrentPosition().Record, 10);
        ASSERT_LE(CurrentPosition().Record, 14);
        ASSERT_TRUE(CurrentPosition().Running);
    }
}

TEST(TransportMoves, ThePlaybackTimeCarriesItsPartOfARecord) {
    ResetTransport();
    StartPlaying(true, false);
    JumpTo(5);
    EXPECT_FALSE(MovePlaybackTime(0.4, false));
    EXPECT_TRUE(MovePlaybackTime(0.7, false));
    EXPECT_EQ(CurrentPosition().Record, 6);
    EXPECT_NEAR(CurrentPosition().Fraction, 0.1, 1e-12);
    EXPECT_TRUE(MovePlaybackTime(-0.2, false));
    EXPECT_EQ(CurrentPosition().Record, 5);
    EXPECT_NEAR(CurrentPosition().Fraction, 0.9, 1e-12);
    JumpTo(7);
    EXPECT_EQ(CurrentPosition().Fraction, 0.0) << "a jump starts at its record";
}

TEST(TransportMoves, MarksKeepTheSegmentsStartBelowItsEnd) {
    ResetTransport();
    SetSegmentMarks(1, 99);
    JumpTo(40);
    EXPECT_TRUE(MarkEndAtPosition());
    JumpTo(40);
    EXPECT_FALSE(MarkStartAtPosition());
    JumpTo(41);
    EXPECT_FALSE(MarkStartAtPosition());
    EXPECT_EQ(SegmentStart(), 1);
    JumpTo(1);
    EXPECT_FALSE(MarkEndAtPosition());
    EXPECT_EQ(SegmentEnd(), 40);
}

}  // namespace
}  // namespace tarnwick
