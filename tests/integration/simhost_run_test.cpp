// simhost-run, the command line that drives the plug-in binary in the
// simulated host, as a developer uses it on the real lin.xpl.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/plugin_fixture.h"

namespace tarnwick_test {
namespace {

struct CommandResult {
    int Status = -1;
    std::string Output;  // standard output and error
};

CommandResult RunSimhost(const std::string &arguments) {
    CommandResult result;
    const std::string command = std::string("'") + TARNWICK_SIMHOST_RUN + "' " + arguments + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.Output.append(buffer, n);
    const int status = pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class SimhostRunTest : public PluginTest {
protected:
    bool LoadOnSetUp() const override { return false; }
    std::string Drive(const std::string &actions) {
        return std::string("'") + TARNWICK_PLUGIN_PATH + "' --system-path '" + SystemPath() + "' " + actions;
    }
};

TEST_F(SimhostRunTest, HelpPrintsTheUsageAndSucceeds) {
    const CommandResult result = RunSimhost("--help");
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Output.rfind("usage: simhost-run PLUGIN", 0), 0u) << result.Output;
    EXPECT_NE(result.Output.find("--click TEXT"), std::string::npos);
}

TEST_F(SimhostRunTest, TypingAfterAClickOnTheNameFieldReachesItAndTheMessageIsPrinted) {
    // The only listed file fills the name field and is also the list box's
    // last item: the click must land on the field that shows the text.
    WriteFile("flight.frd", RecordBuilder(2).Bytes());
    const CommandResult result = RunSimhost(Drive(
        "--pick Tarnwick/Run --click ' Open File' --click flight.frd --type missing --click ' OK' --advance 1"));
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("  \"Tarnwick Plugin Error\" visible\n"
                                 "    text: \"Unable to create Data File.\"\n"
                                 "    text: \"Check that Tarnwick directory exists\"\n"),
              std::string::npos)
        << result.Output;
}

}  // namespace
}  // namespace tarnwick_test
