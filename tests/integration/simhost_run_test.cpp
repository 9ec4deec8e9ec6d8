// simhost-run, the command line that drives the plug-in binary in the
// simulated host, as a developer uses it on the real lin.xpl.
#include <string>
#include <vector>

#include "process/program_run.h"
#include "support/plugin_fixture.h"

namespace tarnwick::test {
namespace {

using tarnwick::test::ProgramRun;
using tarnwick::test::RunProgram;

class SimhostRunTest : public PluginTest {
protected:
    bool LoadOnSetUp() const override { return false; }
    // simhost-run on the real plug-in binary in this test's X-Plane folder.
    ProgramRun Drive(std::vector<std::string> actions) {
        std::vector<std::string> arguments{TARNWICK_PLUGIN_PATH, "--system-path", SystemPath()};
        arguments.insert(arguments.end(), actions.begin(), actions.end());
        return RunProgram(TARNWICK_SIMHOST_RUN, arguments);
    }
};

TEST_F(SimhostRunTest, HelpPrintsTheUsageAndSucceeds) {
    const ProgramRun result = RunProgram(TARNWICK_SIMHOST_RUN, {"--help"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out.rfind("usage: simhost-run PLUGIN", 0), 0u) << result.Out;
    EXPECT_NE(result.Out.find("--click TEXT"), std::string::npos);
}

TEST_F(SimhostRunTest, TypingAfterAClickOnTheNameFieldReachesItAndTheMessageIsPrinted) {
    // The only listed file fills the name field and is also the list box's
    // last item: the click must land on the field that shows the text.
    WriteFile("flight.frd", RecordBuilder(2).Bytes());
    const ProgramRun result = Drive({"--pick", "Tarnwick/Run", "--click", " Open File", "--click", "flight.frd",
                                     "--type", "missing", "--click", " OK", "--advance", "1"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_NE(result.Out.find("  \"Tarnwick Plugin Error\" visible\n"
                              "    text: \"Unable to create Data File.\"\n"
                              "    text: \"Check that Tarnwick directory exists\"\n"),
              std::string::npos)
        << result.Out << result.Err;
}

}  // namespace
}  // namespace tarnwick::test
