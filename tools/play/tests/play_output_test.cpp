// Where tarnwick-play's files go, run as a user runs it: a folder per
// flight, whatever the flight's name, held against a second run, and
// nothing left behind when the tool is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process/program_run.h"
#include "process/temporary_folder.h"
#include "common/sample_flight.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using tarnwick::test::ProgramRun;

// Runs the play tool as a child process in a work folder and judges it from outside: exit code,
// captured text, and the files left on disk. The fixture writes sample flights of a chosen record
// count, so a trace's line count tells which flight went into which folder. In the legacy
// simulator that count is one heading row plus one row per record. The tool's temporary folder
// sits inside the work folder, so a test can ask whether a run cleaned up after itself. The POSIX
// tests add a held lock, a planted link, signals and a file-size limit.
std::size_t LineCount(const fs::path &path) {
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

class PlayOutput : public ::testing::Test {
protected:
    // The folder must exist before the first run: the tool is given it as its temporary folder,
    // and fs::is_empty throws on a missing path.
    void SetUp() override { fs::create_directories(work_ / "tmp"); }

    ProgramRun Play(const std::vector<std::string> &arguments) {
        return tarnwick::test::RunProgram(TARNWICK_PLAY_TOOL, arguments, {work_, work_ / "tmp"});
    }
    // Keeps the first records of the sample flight and creates the parent folders, so a name such
    // as "d1/x.frd" works. A count above the sample's length would append blank records.
    fs::path Flight(const fs::path &relative, std::size_t records) {
        auto flight = tarnwick::tools::MakeSampleFlight();
        flight.resize(records);
        const fs::path path = work_ / relative;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(tarnwick::tools::WriteDataFile(path.string(), flight));
        return path;
    }
    bool TemporaryFolderEmpty() const { return fs::is_empty(work_ / "tmp"); }
    // Names in a folder that are some writer's temporary file.
    static int Temporaries(const fs::path &folder) {
        int count = 0;
        // With an error code, a folder that does not exist yet gives an empty iteration and a
        // count of 0 instead of an exception. The polling in AStoppedRunLeavesNothingBehind may
        // look before the tool has made its output folder.
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(folder, error))
            count += entry.path().filename().string().find(".tarnwick-part") != std::string::npos ? 1 : 0;
        return count;
    }

    // Declared before work_, because members are initialised in this order and work_ is taken from
    // it.
    const tarnwick::test::TemporaryFolder folder_;
    const fs::path work_ = folder_.Root();
};

TEST_F(PlayOutput, PlaysAFlightWithASixtyCharacterName) {
    const std::string name = "Long flight name with words 2021-06-23 EGBJ-EGTF to EGTK.frd";
    ASSERT_EQ(name.size(), 60u);
    Flight(name, 120);
    // The seed's simulator: one trace row per record.
    const ProgramRun run = Play({"--sim", "legacy", name});
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Out.find("played as"), std::string::npos) << "played under its own name: " << run.Out;
    // The folder is the name without its four-character extension: 60 - 4 = 56.
    EXPECT_EQ(LineCount(work_ / name.substr(0, 56) / "trace.csv"), 1u + 120u);
}

TEST_F(PlayOutput, TwoFlightsOfOneNameGetTwoFolders) {
    // The record counts differ so that a swapped or overwritten trace shows as a wrong line count.
    Flight("d1/x.frd", 60);
    Flight("d2/x.frd", 90);
    // The seed's simulator: one trace row per record.
    const ProgramRun run = Play({"--quiet", "--sim", "legacy", "d1/x.frd", "d2/x.frd"});
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_EQ(LineCount(work_ / "x" / "trace.csv"), 1u + 60u);
    EXPECT_EQ(LineCount(work_ / "x-2" / "trace.csv"), 1u + 90u);
    // Numbering starts afresh under --out: the x folder left by the first run does not push these
    // to x-2 and x-3.
    const ProgramRun into = Play({"--quiet", "--sim", "legacy", "--out", "o", "d1/x.frd", "d2/x.frd"});
    ASSERT_EQ(into.ExitCode, 0) << into.Out << into.Err;
    EXPECT_EQ(LineCount(work_ / "o" / "x" / "trace.csv"), 1u + 60u);
    EXPECT_EQ(LineCount(work_ / "o" / "x-2" / "trace.csv"), 1u + 90u);
}

TEST_F(PlayOutput, APlugInNamedBareIsTheFileInTheCurrentFolder) {
    Flight("circuit.frd", 30);
#ifdef _WIN32
    const char *name = "win.xpl";
#else
    const char *name = "lin.xpl";
#endif
    // Goes two levels up from the tool's binary: for build/bin/tool the plug-in is
    // build/Tarnwick/64/lin.xpl.
    const fs::path built = fs::path(TARNWICK_PLAY_TOOL).parent_path().parent_path() / "Tarnwick" / "64" / name;
    fs::copy_file(built, work_ / name);
    const ProgramRun run = Play({"--quiet", "--plugin", name, "circuit.frd"});
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
}

#if !defined(_WIN32)
TEST_F(PlayOutput, AnOutputFolderInUseByAnotherRunIsNotWritten) {
    Flight("circuit.frd", 40);
    fs::create_directories(work_ / "o");
    {
        // What a run playing into o holds while it plays.
        const int held = open((work_ / "o").c_str(), O_RDONLY | O_DIRECTORY);
        // The lock belongs to this open descriptor and lasts until the close below. LOCK_NB makes
        // a failure show at once instead of blocking the test.
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        const ProgramRun run = Play({"--out", "o", "circuit.frd"});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find("is in use by another run of tarnwick-play; nothing was written there"),
                  std::string::npos)
            << run.Err;
        EXPECT_TRUE(fs::is_empty(work_ / "o"));
        EXPECT_TRUE(TemporaryFolderEmpty());
        close(held);
    }
    // The same folder must be accepted once the lock is gone, so the refusal came from the lock
    // and not from the folder.
    EXPECT_EQ(Play({"--quiet", "--out", "o", "circuit.frd"}).ExitCode, 0);
}

TEST_F(PlayOutput, ALinkNamedLikeTheOldTemporaryFileIsNotFollowed) {
    Flight("circuit.frd", 40);
    fs::create_directories(work_ / "o");
    std::ofstream(work_ / "victim.txt") << "victim";
    // A relative link target is resolved from the link's own folder, so this points at victim.txt
    // in the work folder.
    fs::create_symlink("../victim.txt", work_ / "o" / "trace.csv.part");
    ASSERT_EQ(Play({"--quiet", "--sim", "legacy", "--out", "o", "circuit.frd"}).ExitCode, 0);
    // Six bytes is the word "victim"; a trace written through the link would change the size.
    EXPECT_EQ(fs::file_size(work_ / "victim.txt"), 6u);
    EXPECT_EQ(LineCount(work_ / "o" / "trace.csv"), 1u + 40u);
}

TEST_F(PlayOutput, AStoppedRunLeavesNothingBehind) {
    // At 25 records a second this lasts 80 s in real time, longer than the 30 s the wait below
    // allows, so the flight cannot end before the signal.
    Flight("circuit.frd", 2000);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        tarnwick::test::StartedProgram run(TARNWICK_PLAY_TOOL, {"--realtime", "--quiet", "--out", "o", "circuit.frd"},
                                           {work_, work_ / "tmp"});
        // Playing: the simulated folder is there and the trace is being written.
        bool playing = false;
        for (int wait = 0; wait < 3000 && !playing; ++wait) {
            playing = !TemporaryFolderEmpty() && Temporaries(work_ / "o") > 0;
            if (!playing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(playing) << run.Err();
        run.Signal(signal);
        // The shell's convention for a process ended by a signal: SIGTERM, 15, gives 143.
        EXPECT_EQ(run.Wait(), 128 + signal) << run.Err();
        EXPECT_TRUE(TemporaryFolderEmpty()) << "the simulated X-Plane folder is removed";
        EXPECT_EQ(Temporaries(work_ / "o"), 0);
    }
}

// Past a file-size limit (smaller than the flight) the copy into the
// simulated X-Plane folder fails: the tool says so and leaves no copy cut short.
TEST_F(PlayOutput, AFileSizeLimitStopsTheRunWithNothingLeftBehind) {
    Flight("circuit.frd", 200);
    // With exec the tool replaces the shell, so it runs under the limit and its exit code is the
    // one returned.
    const std::string command =
        "ulimit -f 64; exec '" + std::string(TARNWICK_PLAY_TOOL) + "' --quiet --sim legacy --out o circuit.frd";
    const ProgramRun run = tarnwick::test::RunProgram("/bin/sh", {"-c", command}, {work_, work_ / "tmp"});
    // Passing the limit raises SIGXFSZ, which by default ends the process; exit code 2 shows that
    // the tool met an ordinary write error instead.
    EXPECT_EQ(run.ExitCode, 2) << run.Out << run.Err;
    EXPECT_NE(run.Err.find("too large"), std::string::npos) << run.Err;
    EXPECT_TRUE(TemporaryFolderEmpty()) << "the simulated X-Plane folder is removed";
    EXPECT_EQ(Temporaries(work_ / "o"), 0);
}
#endif

}  // namespace
