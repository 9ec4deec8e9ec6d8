// The guard on every function the host calls: an exception stops there, its
// text goes to the reporter, and the host gets the fallback result.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/host_boundary.h"

namespace {

// The reporter receives only the text, so what it hears is kept in this shared list, which SetUp
// empties before each test.
std::vector<std::string> Reported;

// Storing a std::string copies the text, which may not outlive the exception it came from.
void Record(const char *what) { Reported.push_back(what); }

class HostBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reported.clear();
        tarnwick::SetFaultReporter(Record);
    }
    void TearDown() override { tarnwick::SetFaultReporter(nullptr); }
};

TEST_F(HostBoundaryTest, AResultPassesThroughUntouched) {
    EXPECT_EQ(tarnwick::GuardHostCall(-1, [] { return 7; }), 7);
    EXPECT_TRUE(Reported.empty());
}

TEST_F(HostBoundaryTest, AnExceptionGivesTheFallbackAndIsReported) {
    // The lambda needs its explicit return type: with only a throw in its body it would be deduced
    // as void.
    EXPECT_EQ(tarnwick::GuardHostCall(0, []() -> int { throw std::runtime_error("disk gone"); }), 0);
    EXPECT_EQ(tarnwick::GuardHostCall(1.0f, []() -> float { throw std::bad_alloc(); }), 1.0f);
    // A void call has no fallback, and an int carries no what(), so a fixed text is reported.
    tarnwick::GuardHostCall([] { throw 42; });
    ASSERT_EQ(Reported.size(), 3u);
    EXPECT_EQ(Reported[0], "disk gone");
    EXPECT_EQ(Reported[1], std::bad_alloc().what());
    EXPECT_EQ(Reported[2], "unknown exception");
}

TEST_F(HostBoundaryTest, AReporterThatThrowsIsStoppedToo) {
    tarnwick::SetFaultReporter([](const char *) { throw std::runtime_error("no dialog"); });
    // The fallback 5 must still come back although reporting the first exception throws a second.
    EXPECT_EQ(tarnwick::GuardHostCall(5, []() -> int { throw std::runtime_error("first"); }), 5);
}

}  // namespace
