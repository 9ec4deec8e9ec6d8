#pragma once
// Runs a built program as a user runs it, from a test, and collects its exit
// code and what it wrote, on POSIX systems and on Windows alike.
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::test {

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

#if !defined(_WIN32)
// A program started and left running, for tests that signal it while it
// works (POSIX only: Windows has no such signals). Standard input is the
// null device, standard output and error go to files of its own.
class StartedProgram {
public:
    StartedProgram(const std::string &program, const std::vector<std::string> &arguments,
                   const RunSettings &settings = {});
    ~StartedProgram();  // kills the program if it still runs
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    void Signal(int signal) const;
    // Waits for the end: the exit code, or 128 + the signal that ended it.
    int Wait();
    // What it wrote so far.
    std::string Err() const;

private:
    int pid_ = -1;
    int status_ = -1;
    std::filesystem::path capture_;
};
#endif

// How an argument is written on a command line so that it reaches the
// program unchanged: for sh on POSIX, for the C runtime's parsing of a
// CreateProcess command line on Windows.
std::string ShellQuoted(const std::string &argument);
std::string WindowsQuoted(const std::string &argument);

}  // namespace tarnwick::test
