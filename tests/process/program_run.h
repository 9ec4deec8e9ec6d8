#pragma once
// Runs a built program as a user runs it, from a test, and collects its exit
// code and what it wrote, on POSIX systems and on Windows alike.
#include <filesystem>
#include <string>
#include <vector>

namespace test_process {

struct ProgramRun {
    // The program's exit code; -1 when it could not start or did not end by
    // itself (a signal on POSIX, a crash status on Windows).
    int ExitCode = -1;
    std::string Out, Err;
};

struct RunSettings {
    // Folder the program starts in; empty: the test's own.
    std::filesystem::path WorkingFolder;
    // The program's temporary folder (TMPDIR on POSIX, TMP and TEMP on
    // Windows); empty: the test's own.
    std::filesystem::path TemporaryFolder;
};

// Runs `program arguments...` with each argument passed as it is, standard
// input from the null device, and standard output and error captured as
// text.
ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                      const RunSettings &settings = {});

// How an argument is written on a command line so that it reaches the
// program unchanged: for sh on POSIX, for the C runtime's parsing of a
// CreateProcess command line on Windows.
std::string ShellQuoted(const std::string &argument);
std::string WindowsQuoted(const std::string &argument);

}  // namespace test_process
