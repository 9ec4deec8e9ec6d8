/*
 * Runs a program with its output captured in files and, if asked, with its own working and
 * temporary folders. RunProgram names two files in a fresh folder, lets the platform's
 * StartAndWait run the program to its end, and only then reads them back. StartAndWait hands a
 * quoted command line to CreateProcess on Windows and to the shell elsewhere; its -1 means that
 * the program gave no ordinary exit code. StartedProgram, for systems other than Windows, forks by
 * itself and returns at once, so that the caller can signal the program; its error output is sure
 * to be complete only after Wait.
 */
#include "process/program_run.h"

#include <fstream>
#include <iterator>

#include "process/temporary_folder.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace tarnwick::test {

namespace fs = std::filesystem;

namespace {

// Read as text: a Windows program's "\r\n" line ends come back as "\n", as
// they left the program.
std::string ReadText(const fs::path &path) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if defined(_WIN32)

// Closes its handle exactly once, on every return path; copying is deleted because two owners
// would close the same handle.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (Valid()) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    // Both values are tested because CreateFile reports failure as INVALID_HANDLE_VALUE, while
    // other calls use null.
    bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// A file the started program inherits as one of its standard streams.
HANDLE OpenInheritable(const std::string &path, bool forWriting) {
    // TRUE makes the handle inheritable. The child gets it only because StartAndWait also passes
    // TRUE for handle inheritance to CreateProcessA.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string UpperName(const std::string &entry) {
    // The search starts at 1 because Windows keeps entries such as "=C:=C:\work", whose name
    // itself begins with an equals sign; that one yields "=C:".
    std::string name = entry.substr(0, entry.find('=', 1));
    for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// This process's environment with TMP and TEMP pointing at `temporary`, as a
// block sorted by name the way CreateProcess expects it.
std::string EnvironmentWithTemporaryFolder(const fs::path &temporary) {
    std::vector<std::string> entries;
    if (char *block = GetEnvironmentStringsA()) {
        // The block is a run of null-terminated strings closed by an empty one; the extra 1 steps
        // over each terminator.
        for (const char *entry = block; *entry != '\0'; entry += std::char_traits<char>::length(entry) + 1) {
            const std::string name = UpperName(entry);
            if (name != "TMP" && name != "TEMP") entries.emplace_back(entry);
        }
        FreeEnvironmentStringsA(block);
    }
    // Made absolute because the child may start in another working folder.
    const std::string folder = fs::absolute(temporary).string();
    entries.push_back("TEMP=" + folder);
    entries.push_back("TMP=" + folder);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string &a, const std::string &b) { return UpperName(a) < UpperName(b); });
    std::string result;
    // Each entry keeps its own null and one more ends the block: "A=1", null, "B=2", null, null.
    for (const std::string &entry : entries) result += entry + '\0';
    return result + '\0';
}

int StartAndWait(const fs::path &program, const std::vector<std::string> &arguments, const RunSettings &settings,
                 const fs::path &out, const fs::path &err) {
    const OwnedHandle input(OpenInheritable("NUL", false));
    const OwnedHandle output(OpenInheritable(out.string(), true));
    const OwnedHandle error(OpenInheritable(err.string(), true));
    if (!input.Valid() || !output.Valid() || !error.Valid()) return -1;

    // The program's path comes first because the child takes the first word as its argv[0].
    std::string commandLine = WindowsQuoted(program.string());
    for (const std::string &argument : arguments) commandLine += " " + WindowsQuoted(argument);
    std::string environment;
    if (!settings.TemporaryFolder.empty()) environment = EnvironmentWithTemporaryFolder(settings.TemporaryFolder);
    const std::string folder = settings.WorkingFolder.empty() ? "" : fs::absolute(settings.WorkingFolder).string();

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Get();
    startup.hStdError = error.Get();
    PROCESS_INFORMATION started{};
    // A null environment or folder lets the child inherit this process's own.
    if (!CreateProcessA(program.string().c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                        environment.empty() ? nullptr : &environment[0], folder.empty() ? nullptr : folder.c_str(),
                        &startup, &started))
        return -1;
    const OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    DWORD code = 0;
    if (WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.Get(), &code))
        return -1;
    // Error-severity status codes (0xC0000000 and up) are how a crash ends a process.
    return (code & 0xC0000000u) == 0xC0000000u ? -1 : static_cast<int>(code);
}

#else

// Builds, for example: cd '/w' && TMPDIR='/t' && export TMPDIR && exec '/p' 'a' </dev/null
// >'/c/out' 2>'/c/err'. The && chain keeps the program from running in the wrong folder when cd
// fails. The redirections are opened after cd, so relative paths there would start from the
// working folder.
int StartAndWait(const fs::path &program, const std::vector<std::string> &arguments, const RunSettings &settings,
                 const fs::path &out, const fs::path &err) {
    std::string command;
    if (!settings.WorkingFolder.empty()) command += "cd " + ShellQuoted(settings.WorkingFolder.string()) + " && ";
    if (!settings.TemporaryFolder.empty())
        command += "TMPDIR=" + ShellQuoted(fs::absolute(settings.TemporaryFolder).string()) + " && export TMPDIR && ";
    // exec: a signal that ends the program shows in the status, not as the shell's exit code.
    command += "exec " + ShellQuoted(program.string());
    for (const std::string &argument : arguments) command += " " + ShellQuoted(argument);
    command += " </dev/null >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace

// Inside single quotes the shell leaves everything but the quote itself alone, so a quote closes
// the text, adds an escaped quote and reopens it: it's becomes 'it'\''s'. An empty argument
// becomes '' and is not lost.
std::string ShellQuoted(const std::string &argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string WindowsQuoted(const std::string &argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
    // Backslashes are plain unless they come before a quote: there, and before
    // the closing quote, each one is doubled.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // A run of n backslashes before a quote becomes 2n + 1, the last one escaping the quote:
        // a\"b turns into "a\\\"b". Before other characters the run is copied unchanged.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                      const RunSettings &settings) {
    const TemporaryFolder capture;
    const fs::path out = capture.Root() / "out", err = capture.Root() / "err";
    ProgramRun run;
    // The path is made absolute here, before any change of folder, so a bare name means a file in
    // the caller's folder and is not searched for on PATH.
    run.ExitCode = StartAndWait(fs::absolute(program), arguments, settings, out, err);
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
}

#if !defined(_WIN32)
StartedProgram::StartedProgram(const std::string &program, const std::vector<std::string> &arguments,
                               const RunSettings &settings) {
    const TemporaryFolder made;  // only for its fresh name
    capture_ = made.Root().string() + "-started";
    fs::create_directories(capture_);
    const std::string path = fs::absolute(program).string();
    const std::string err = (capture_ / "err").string(), out = (capture_ / "out").string();
    const std::string folder = settings.WorkingFolder.string();
    const std::string temporary = settings.TemporaryFolder.empty() ? ""
                                                                   : fs::absolute(settings.TemporaryFolder).string();
    std::vector<std::string> texts{path};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    // The parent leaves here, also when fork failed; pid_ is then -1, which makes Signal do
    // nothing and Wait return -1.
    if (pid_ != 0) return;
    // The child: only calls that are safe after fork.
    std::vector<char *> argv;
    for (std::string &text : texts) argv.push_back(&text[0]);
    argv.push_back(nullptr);
    const int in = open("/dev/null", O_RDONLY);
    const int to = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit ends the child without running the parent's exit handlers or flushing its copied stdio
    // buffers; 127 is also the shell's code for a command not found.
    if (in < 0 || to < 0 || error < 0 || dup2(in, 0) < 0 || dup2(to, 1) < 0 || dup2(error, 2) < 0) _exit(127);
    // Comes after the capture files are opened, so their paths are still resolved from the
    // caller's folder.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    if (!temporary.empty()) setenv("TMPDIR", temporary.c_str(), 1);
    execv(path.c_str(), argv.data());
    // Reached only when execv fails, since on success it does not return.
    _exit(127);
}

// A program not yet waited for is killed and then reaped, so no zombie stays behind and nothing
// writes to the folder while it is removed. The error code overload keeps remove_all from throwing
// out of the destructor.
StartedProgram::~StartedProgram() {
    if (pid_ > 0 && status_ == -1) {
        kill(pid_, SIGKILL);
        Wait();
    }
    std::error_code ignored;
    fs::remove_all(capture_, ignored);
}

void StartedProgram::Signal(int signal) const {
    // The check matters: kill with 0 or -1 would reach a whole group of processes.
    if (pid_ > 0) kill(pid_, signal);
}

// A process can be reaped only once, so the first result is kept and later calls return it. An end
// by signal gives 128 plus its number, 137 for SIGKILL, where RunProgram reports -1.
int StartedProgram::Wait() {
    if (pid_ <= 0) return -1;
    if (status_ != -1) return status_;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return status_;
}

std::string StartedProgram::Err() const { return ReadText(capture_ / "err"); }
#endif

}  // namespace tarnwick::test
