// Marking the segment with the [ and ] buttons: the marks follow the
// position, must keep the start below the end, and bound the loop.
#include <string>
#include <vector>

#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

class SegmentTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        if (HasFatalFailure()) return;
        LoadIndexedFlight(100);
    }

    void Mark(const char *at, const char *button) {
        GoTo(at);
        Press(button);
    }
};

TEST_F(SegmentTest, MarksTakeThePositionShownInTheGotoField) {
    EXPECT_EQ(Text(kSegmentStartField), "1") << "a load marks the whole file";
    EXPECT_EQ(Text(kSegmentEndField), "99");
    Mark("10", " [");
    Mark("20", " ]");
    EXPECT_EQ(Text(kSegmentStartField), "10");
    EXPECT_EQ(Text(kSegmentEndField), "20");
    EXPECT_EQ(MessageWindow(), nullptr);
    // The end may move below its old place as long as it stays above the start.
    Mark("11", " ]");
    EXPECT_EQ(Text(kSegmentEndField), "11");
}

TEST_F(SegmentTest, AMarkThatWouldNotKeepStartBelowEndIsRefused) {
    Mark("10", " [");
    Mark("20", " ]");
    struct Case {
        const char *At;
        const char *Button;
    };
    const Case cases[] = {{"20", " ["}, {"30", " ["}, {"10", " ]"}, {"5", " ]"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " at " + c.At);
        Mark(c.At, c.Button);
        EXPECT_EQ(MessageLines(), (std::vector<std::string>{"Segment Range Error", ""}));
        EXPECT_EQ(Text(kSegmentStartField), "10");
        EXPECT_EQ(Text(kSegmentEndField), "20");
        DismissMessage();
    }
    // The refused marks left the segment as it was: looping still starts at 10 and wraps at 20.
    TickLoop();
    GoTo("18");
    Press(" >");
    EXPECT_EQ(NextTicks(11), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11}));
}

// The fields only show the marks: typing reaches neither what they show nor
// what playback loops over.
TEST_F(SegmentTest, TypingIntoTheSegmentFieldsChangesNothing) {
    Mark("10", " [");
    Mark("13", " ]");
    Type(kSegmentStartField, "50");
    Type(kSegmentEndField, "6\b0");
    EXPECT_EQ(Text(kSegmentStartField), "10");
    EXPECT_EQ(Text(kSegmentEndField), "13");
    TickLoop();
    Press(" >");
    EXPECT_EQ(NextTicks(4), (std::vector<int>{11, 12, 10, 11}));
}

}  // namespace
}  // namespace tarnwick::test
