// A program for the tests of RunProgram: it shows what it was started with.
//   process_probe echo ARGS...   each argument in brackets on its own line
//   process_probe exit CODE      "out" on standard output, "err" on standard
//                                error, then exits with CODE
//   process_probe where          its working folder and temporary folder
//   process_probe crash          ends the way a crash ends a program
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#endif

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "echo") {
        for (int i = 2; i < argc; ++i) std::printf("[%s]\n", argv[i]);
        return 0;
    }
    if (mode == "exit" && argc == 3) {
        std::fputs("out\n", stdout);
        std::fputs("err\n", stderr);
        return std::atoi(argv[2]);
    }
    if (mode == "where") {
        std::printf("%s\n%s\n", std::filesystem::current_path().string().c_str(),
                    std::filesystem::temp_directory_path().string().c_str());
        return 0;
    }
    if (mode == "crash") {
        std::fflush(nullptr);
#if defined(_WIN32)
        TerminateProcess(GetCurrentProcess(), 0xC0000409u);  // what a fast-fail crash reports
#else
        std::raise(SIGKILL);
#endif
    }
    std::fputs("process_probe: unknown mode\n", stderr);
    return 100;
}
