/*
 * Asks the operating system for the running executable's path, giving an empty path on failure.
 */
#include "common/program_path.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarnwick::tools {

std::filesystem::path ProgramPath() {
#ifdef _WIN32
    wchar_t buffer[4096];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof buffer[0]);
    // A path too long for the buffer is cut and returns the buffer's size, so equality also means
    // failure.
    if (length == 0 || length >= sizeof buffer / sizeof buffer[0]) return {};
    return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
#endif
}

}  // namespace tarnwick::tools
