// RunProgram through a real program: arguments arrive unchanged, exit codes
// and the two streams come back apart, and the settings reach the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "process/program_run.h"
#include "process/temporary_folder.h"

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

// Every test here but the missing-program one goes through this helper, and the first argument
// picks what the probe does: echo, exit, crash or where.
ProgramRun Probe(const std::vector<std::string> &arguments, const RunSettings &settings = {}) {
    return RunProgram(PROCESS_PROBE_PATH, arguments, settings);
}

TEST(RunProgram, PassesAwkwardArgumentsUnchanged) {
    // The set mixes what sh would expand or split ($HOME, backticks, *.frd, ~) with what matters
    // to C runtime parsing on Windows, such as backslashes before a quote or at the end. In the
    // C++ spelling "a\\\\\"b" the argument itself is a, two backslashes, a quote and b.
    const std::vector<std::string> awkward = {
        "",         "two words", "it's",       "say \"hi\"", "\"",        "\\",      "ends in \\",
        "a\\\\\"b", "C:\\dir\\", "$HOME `id`", "%PATH%",     "a&b|c>d<e", "^caret;", "tab\there",
        "*.frd",    "--from",    "~",          "!x",         "(paren)",   "a\\b\\c", "\\\\server\\share",
    };
    std::vector<std::string> arguments = {"echo"};
    arguments.insert(arguments.end(), awkward.begin(), awkward.end());
    const ProgramRun run = Probe(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::string expected;
    // The brackets make an empty argument visible as [] and show where each one ends, so a
    // dropped, split or trimmed argument changes the text.
    for (const std::string &argument : awkward) expected += "[" + argument + "]\n";
    EXPECT_EQ(run.Out, expected);
}

TEST(RunProgram, ReturnsTheExitCodeAndTheStreamsApart) {
    // 255 is the largest code that fits the eight bits a POSIX exit status keeps.
    for (const int code : {0, 1, 2, 255}) {
        const ProgramRun run = Probe({"exit", std::to_string(code)});
        EXPECT_EQ(run.ExitCode, code);
        EXPECT_EQ(run.Out, "out\n");
        EXPECT_EQ(run.Err, "err\n");
    }
}

TEST(RunProgram, ReportsAnAbnormalEndAsMinusOne) {
    EXPECT_EQ(Probe({"crash"}).ExitCode, -1);
    const fs::path missing = fs::path(PROCESS_PROBE_PATH).parent_path() / "no-such-program";
    // Just a nonzero code is required for a program that does not exist, so -1 passes and so does
    // any other failure code.
    EXPECT_NE(RunProgram(missing.string(), {}).ExitCode, 0);
}

TEST(RunProgram, StartsInTheGivenFolderWithTheGivenTemporaryFolder) {
    const TemporaryFolder work, temporary;
    const ProgramRun run = Probe({"where"}, {work.Root(), temporary.Root()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::size_t lineEnd = run.Out.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << run.Out;
    const std::string where = run.Out.substr(0, lineEnd);
    // The probe's output is read as two lines, each ended by a newline. For "/w\n/t\n" the size is
    // 6 and lineEnd is 2, so this takes 2 characters from position 3: "/t".
    fs::path temp = run.Out.substr(lineEnd + 1, run.Out.size() - lineEnd - 2);
    if (!temp.has_filename()) temp = temp.parent_path();  // Windows ends it in a separator
    // Equivalence compares the folders themselves and not their spelling, so a symbolic link in
    // the temporary path does not fail the test.
    EXPECT_TRUE(fs::equivalent(where, work.Root())) << where;
    EXPECT_TRUE(fs::equivalent(temp, temporary.Root())) << temp;
}

TEST(TemporaryFolder, IsFreshAndGoneAfterwards) {
    // Copies that outlive the inner block: Root() returns a reference into an object destroyed at
    // its end.
    fs::path first, second;
    {
        const TemporaryFolder a, b;
        first = a.Root();
        second = b.Root();
        EXPECT_NE(first, second);
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        std::ofstream(a.Path("file")) << "x";
        // Together with the file above, the nested folders make the destructor prove that it
        // removes a whole tree and not just an empty folder.
        fs::create_directories(a.Root() / "sub" / "deeper");
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

}  // namespace
}  // namespace tarnwick::test
