// frd: make, inspect, check, cut and convert Tarnwick flight data files.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "commands.h"
#include "common/printable.h"
#include "data/safe_output.h"
#include "failure.h"
#include "tarnwick/version.h"

namespace tarnwick::frd {

namespace {

// The overview lists the commands in this order, and FindCommand searches the same table, so a
// command missing here can be neither listed nor run.
const Command *const kCommands[] = {&kInfoCommand,  &kDumpCommand,        &kMakeCommand,   &kCutCommand,
                                    &kCheckCommand, &kImportG1000Command, &kImportCommand, &kToFdrCommand,
                                    &kToKmlCommand, &kToGpxCommand,       &kFromFdrCommand};

// An error message as one line of reasonable length, whatever input it quotes.
std::string OneLine(const char *text) {
    // The limit applies after Printable has rewritten the text, since that can change its length.
    // A longer message keeps its first 400 bytes and gains "...".
    constexpr std::size_t kLongest = 400;
    std::string line = tarnwick::tools::Printable(text);
    if (line.size() > kLongest) line = line.substr(0, kLongest) + "...";
    return line;
}

void PrintOverview() {
    std::printf(
        "usage: frd COMMAND [ARGUMENTS]   (frd COMMAND --help for one command)\n\n"
        "Makes, inspects, checks, cuts and converts Tarnwick flight data files (.frd: records of\n"
        "772 bytes, 25 a second).\n\nCommands:\n");
    for (const Command *command : kCommands) std::printf("  %-13s %s\n", command->Name, command->Summary);
    std::printf(
        "\nOutput files are written beside their target and put in its place whole; an interrupted\n"
        "command leaves nothing behind.\n"
        "Exit codes: 0 success, 1 failure (or problems found by check), 2 a wrong command line.\n");
}

// Turns a command's outcome into the exit code. The arguments are parsed inside the try so that a
// UsageError thrown there is reported like one from Run: exit code 2 and a pointer to the
// command's help. Failure and other standard exceptions give 1.
int RunCommand(const Command &command, std::vector<std::string> args) {
    try {
        Arguments arguments(std::move(args), command.ValueOptions, command.Flags);
        // Help is answered before Run, so asking for it does none of the command's work.
        if (arguments.WantsHelp()) {
            std::printf("%s%s", command.Usage.c_str(), command.MoreHelp != nullptr ? command.MoreHelp().c_str() : "");
            return 0;
        }
        return command.Run(arguments);
    } catch (const UsageError &error) {
        std::fprintf(stderr, "frd %s: %s (frd %s --help)\n", command.Name, OneLine(error.what()).c_str(), command.Name);
        return 2;
    } catch (const Failure &error) {
        std::fprintf(stderr, "frd %s: %s\n", command.Name, OneLine(error.what()).c_str());
        // Handlers are tried in order, so the general one has to stay last or it could take errors
        // meant for those above.
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "frd %s: %s\n", command.Name, OneLine(error.what()).c_str());
        return 1;
    }
}

const Command *FindCommand(const std::string &name) {
    for (const Command *command : kCommands)
        if (name == command->Name) return command;
    return nullptr;
}

}  // namespace

}  // namespace tarnwick::frd

int main(int argc, char **argv) {
    // Comes first so that the handling is in place before a command can create an output file.
    tarnwick::RemoveTemporaryFilesOnSignals();
    if (argc < 2) {
        tarnwick::frd::PrintOverview();
        // Running without a command shows the same text as --help but counts as a wrong command
        // line, so scripts notice it.
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        tarnwick::frd::PrintOverview();
        return 0;
    }
    if (name == "--version") {
        std::printf("frd %s\n", TARNWICK_VERSION);
        return 0;
    }
    // The arguments passed on start after the command's name; the list is empty when nothing
    // follows it.
    if (const tarnwick::frd::Command *command = tarnwick::frd::FindCommand(name))
        return tarnwick::frd::RunCommand(*command, std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "frd: unknown command \"%s\" (frd --help lists them)\n",
                 tarnwick::tools::Printable(name).c_str());
    return 2;
}
