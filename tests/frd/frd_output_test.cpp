// What frd does to the files it is told to write, run as a user runs it:
// targets that are not plain files, files named like its temporary file,
// permission bits, links, two runs into one file, and an interrupted run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "frd_runner.h"
#include "record_bytes.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

class FrdOutput : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string P(const std::string &name) const { return folder.Path(name); }

    // The fixed seed gives each test the same 20 records. in.frd is the one file present when a
    // test begins, and the exact name lists below rely on that.
    void SetUp() override { WriteBytes(P("in.frd"), RandomRecords(20, 3)); }

    // Both bounds are counted from one and are included: 2 to 11 asks for ten records. Options in
    // more, such as --force, come after the output name.
    ProgramRun Cut(const std::string &input, const std::string &output, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"cut", input, "--from", "2", "--to", "11", "-o", output};
        args.insert(args.end(), more.begin(), more.end());
        return RunFrd(args);
    }
    // Matches the bounds in Cut: the copy skips record 1 and ends after record 11, so it is ten
    // records long. It reads in.frd when called, so a test must not change that file first.
    std::vector<unsigned char> Cutout() const {
        const std::vector<unsigned char> all = ReadBytes(P("in.frd"));
        return std::vector<unsigned char>(all.begin() + kRecord, all.begin() + 11 * kRecord);
    }
    int Temporaries() const {
        int count = 0;
        for (const std::string &name : Names()) count += name.find(".tarnwick-part") != std::string::npos ? 1 : 0;
        return count;
    }
    // Every name in the folder, to see that nothing was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder.Root()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no set order. Sorted, they can be compared with a
        // written list, which must itself be in sorted order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

void ExpectOneLineFailure(const ProgramRun &run, const std::string &text) {
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_NE(run.Err.find(text), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

TEST_F(FrdOutput, FilesNamedLikeTheTemporaryFileAreLeftAlone) {
    // What a browser names a partly downloaded dl.frd, cut into dl.frd.
    WriteBytes(P("dl.frd.part"), ReadBytes(P("in.frd")));
    ASSERT_EQ(Cut(P("dl.frd.part"), P("dl.frd")).ExitCode, 0);
    // The input itself has the .part name here, so a temporary file named by adding .part to
    // dl.frd would overwrite what is being read.
    EXPECT_EQ(ReadBytes(P("dl.frd.part")), ReadBytes(P("in.frd")));
    EXPECT_EQ(ReadBytes(P("dl.frd")), Cutout());
    EXPECT_EQ(Names(), (std::vector<std::string>{"dl.frd", "dl.frd.part", "in.frd"}));
}

TEST_F(FrdOutput, AFolderIsNotReplaced) {
    fs::create_directories(P("out.frd"));
    ExpectOneLineFailure(Cut(P("in.frd"), P("out.frd")), "is not a regular file: not replaced");
    EXPECT_TRUE(fs::is_directory(P("out.frd")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.frd", "out.frd"}));
}

#if !defined(_WIN32)
// (On Windows the test reads what a program writes as text.)
TEST_F(FrdOutput, StandardOutputTakesTheFileForADash) {
    const ProgramRun run = Cut(P("in.frd"), "-");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(std::vector<unsigned char>(run.Out.begin(), run.Out.end()), Cutout());
    EXPECT_NE(run.Err.find("to standard output"), std::string::npos) << "the report does not go into the data";
}

// Things that are not plain files, made in the test's folder: never a real device.
TEST_F(FrdOutput, TargetsThatAreNotPlainFilesAreLeftUntouched) {
    // Nobody reads this pipe, so a run that opened it for writing in the ordinary way would wait
    // and never report an error.
    ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
    const int socketHandle = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = P("socket");
    // sun_path is a short fixed array, about a hundred bytes. The strict comparison leaves room
    // for the ending zero that the copy below includes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(bind(socketHandle, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    WriteText(P("precious.txt"), "precious");
    fs::create_symlink("precious.txt", P("link.frd"));
    // The checks look at the name itself and do not follow links, so a plain file put in its place
    // fails them.
    const struct {
        const char *Name, *Error;
        bool (*StillThere)(const fs::path &);
    } cases[] = {
        {"fifo", "is not a regular file: not replaced",
         [](const fs::path &p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"socket", "is not a regular file: not replaced",
         [](const fs::path &p) { return fs::is_socket(fs::symlink_status(p)); }},
        {"link.frd", "is a symbolic link: not replaced", [](const fs::path &p) { return fs::is_symlink(p); }},
    };
    const std::vector<std::string> before = Names();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectOneLineFailure(Cut(P("in.frd"), P(c.Name)), c.Error);
        EXPECT_TRUE(c.StillThere(P(c.Name)));
        EXPECT_EQ(Names(), before) << "no temporary file is left";
    }
    close(socketHandle);
    EXPECT_EQ(ReadBytes(P("precious.txt")), (std::vector<unsigned char>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

TEST_F(FrdOutput, ALinkNamedLikeTheOldTemporaryFileIsNotFollowed) {
    WriteText(P("precious.txt"), "precious");
    fs::create_symlink("precious.txt", P("out.frd.part"));
    ASSERT_EQ(Cut(P("in.frd"), P("out.frd")).ExitCode, 0);
    // Eight bytes is the length of the text written above. A run that wrote through the link would
    // have put its records here instead.
    EXPECT_EQ(ReadBytes(P("precious.txt")).size(), 8u);
    EXPECT_TRUE(fs::is_symlink(P("out.frd.part")));
    EXPECT_EQ(ReadBytes(P("out.frd")), Cutout());
}

mode_t ModeOf(const std::string &path) {
    struct stat status {};
    stat(path.c_str(), &status);
    // Drops the file type and keeps the permission bits with set-user, set-group and sticky, so
    // the result can be compared with an octal mode.
    return status.st_mode & 07777;
}

TEST_F(FrdOutput, AReplacedFileKeepsItsPermissionBits) {
    WriteText(P("out.frd"), "old");
    // Under the common umask of 022 a newly made file would get 0644, so 0600 shows that the mode
    // was carried over from the old file.
    chmod(P("out.frd").c_str(), 0600);
    ASSERT_EQ(Cut(P("in.frd"), P("out.frd")).ExitCode, 0);
    EXPECT_EQ(ModeOf(P("out.frd")), 0600u);
    EXPECT_EQ(ReadBytes(P("out.frd")), Cutout());
}

TEST_F(FrdOutput, ReadOnlyAndMultiplyLinkedFilesAreReplacedOnlyWhenForced) {
    WriteText(P("kept.frd"), "old");
    chmod(P("kept.frd").c_str(), 0444);
    WriteText(P("linked.frd"), "old");
    fs::create_hard_link(P("linked.frd"), P("other-name.frd"));
    ExpectOneLineFailure(Cut(P("in.frd"), P("kept.frd")), "is read-only: not replaced (--force replaces it)");
    ExpectOneLineFailure(Cut(P("in.frd"), P("linked.frd")), "has 2 hard links: not replaced");
    EXPECT_EQ(ReadBytes(P("kept.frd")).size(), 3u);
    EXPECT_EQ(ReadBytes(P("linked.frd")).size(), 3u);
    ASSERT_EQ(Cut(P("in.frd"), P("kept.frd"), {"--force"}).ExitCode, 0);
    ASSERT_EQ(Cut(P("in.frd"), P("linked.frd"), {"--force"}).ExitCode, 0);
    EXPECT_EQ(ReadBytes(P("kept.frd")), Cutout());
    EXPECT_EQ(ModeOf(P("kept.frd")), 0444u);
    EXPECT_EQ(ReadBytes(P("linked.frd")), Cutout());
    // linked.frd now names a new file. Writing into the old one would have changed the contents
    // under both names.
    EXPECT_EQ(ReadBytes(P("other-name.frd")).size(), 3u) << "the other name keeps the old contents";
}

// A CSV that `frd make` reads from a pipe, fed a line at a time.
class CsvPipe {
public:
    explicit CsvPipe(const std::string &path) : path_(path) { mkfifo(path.c_str(), 0600); }
    ~CsvPipe() { Close(); }
    // Waits for the reader. Not inherited: a program started meanwhile would
    // hold the pipe open, and its reader would never see the end.
    void Open() { descriptor_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC); }
    void Write(const std::string &text) const {
        if (write(descriptor_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE();
    }
    // Closing the write end is what gives the reader its end of input. The descriptor is then
    // reset, so the destructor does nothing after an explicit Close.
    void Close() {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = -1;
    }

private:
    std::string path_;
    int descriptor_ = -1;
};

std::string Rows(double latitude, int count) {
    std::string rows;
    // std::to_string writes six decimals: Rows(10, 2) gives 10.000000,0 and 10.000000,1, each on
    // its own line.
    for (int i = 0; i < count; ++i) rows += std::to_string(latitude) + "," + std::to_string(i) + "\n";
    return rows;
}

TEST_F(FrdOutput, OfTwoRunsIntoOneFileOneWritesItWholeAndTheOtherFails) {
    for (const bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "over an existing file" : "a new file");
        fs::remove(P("out.frd"));
        if (targetExists) WriteText(P("out.frd"), "old");
        CsvPipe first(P("first.csv")), second(P("second.csv"));
        ProgramRun firstRun, secondRun;
        // RunFrd returns a finished run, so each one needs its own thread while this one feeds the
        // pipes. The results are read after the joins.
        std::thread a([&] { firstRun = RunFrd({"make", P("first.csv"), "-o", P("out.frd")}); });
        std::thread b([&] { secondRun = RunFrd({"make", P("second.csv"), "-o", P("out.frd")}); });
        first.Open();
        first.Write("Latitude,Altitude\n" + Rows(10, 50));
        second.Open();
        // The runs differ in latitude and row count, so the result shows which one wrote it and
        // whether rows of both were mixed.
        second.Write("Latitude,Altitude\n" + Rows(20, 2000));
        // Both runs have their temporary files before the first ends.
        for (int wait = 0; wait < 3000 && Temporaries() < 2; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(Temporaries(), 2);
        // The order decides the winner: the first run gets its end of input and finishes while the
        // second still waits for rows. Closing both together would leave the outcome to chance.
        first.Close();
        a.join();
        second.Close();
        b.join();
        EXPECT_EQ(firstRun.ExitCode, 0) << firstRun.Err;
        ExpectOneLineFailure(secondRun, "was replaced by another program while this one wrote it: not overwritten");
        const std::vector<unsigned char> result = ReadBytes(P("out.frd"));
        ASSERT_EQ(result.size(), 50u * kRecord) << "the first run's whole file";
        EXPECT_EQ(At<double>(result, 49, 0), 10.0);
        // The next round makes pipes of the same names, and mkfifo fails on a name that exists.
        fs::remove(P("first.csv"));
        fs::remove(P("second.csv"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"in.frd", "out.frd"}));
    }
}

TEST_F(FrdOutput, AnInterruptedRunLeavesNothingBehind) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        CsvPipe pipe(P("rows.csv"));
        tarnwick::test::StartedProgram run(FRD_PATH, {"make", P("rows.csv"), "-o", P("out.frd")});
        pipe.Open();
        // The text is 73,908 bytes, more than the 65,536 a Linux pipe holds by default, so there
        // this returns after the program has begun to read.
        pipe.Write("Latitude,Altitude\n" + Rows(10, 5000));
        // Its temporary file is there while it runs.
        bool writing = false;
        for (int wait = 0; wait < 3000 && !writing; ++wait) {
            // in.frd and rows.csv are two names, so a third is the file the run is writing.
            writing = Names().size() > 2;
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(writing);
        run.Signal(signal);
        EXPECT_EQ(run.Wait(), 128 + signal) << "it ends by the signal, as if it had not caught it";
        // The pipe stays open until the run has ended, so that the signal and not the end of input
        // is what stops it.
        pipe.Close();
        fs::remove(P("rows.csv"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"in.frd"}));
    }
}
#endif

}  // namespace
}  // namespace tarnwick::test
