#include "data/file_system.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarnwick {

namespace {

const char TemporarySuffix[] = ".tarnwick-part";
constexpr int TagLength = 6;
static_assert(1 + TagLength + sizeof TemporarySuffix - 1 == TemporaryNameExtra, "the room a temporary name needs");
constexpr int CreateAttempts = 64;

bool IsSeparator(char c) {
#if defined(_WIN32)
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The folder a path's last component lies in: "." for a bare name.
std::string FolderOf(const char *path) {
    const std::string text(path);
    std::size_t end = text.size();
    while (end > 0 && !IsSeparator(text[end - 1])) --end;
    if (end == 0) return ".";
    return text.substr(0, end);
}

#if defined(_WIN32)
// The folder's full path with every link and junction resolved; empty when
// it cannot be opened.
std::string ResolvedFolder(const std::string &folder) {
    HANDLE handle = CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return "";
    char resolved[4 * MAX_PATH];
    const DWORD length = GetFinalPathNameByHandleA(handle, resolved, sizeof resolved, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= sizeof resolved) return "";
    std::string text(resolved, length);
    for (char &c : text) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');  // Windows names are case-blind
    }
    return text;
}
#else
std::string ResolvedFolder(const std::string &folder) {
    char *resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return "";
    std::string text(resolved);
    std::free(resolved);
    return text;
}
#endif

// Six letters and digits that differ from call to call.
std::string FreshTag() {
    static std::uint64_t state = 0;
    if (state == 0)
        state = static_cast<std::uint64_t>(std::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(&state) ^
                0x9E3779B97F4A7C15ull;
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag;
    for (int i = 0; i < TagLength; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        tag += alphabet[(state >> 33) % (sizeof alphabet - 1)];
    }
    return tag;
}

// Creates path only when no file or link has it. Null with `taken` set when
// the name is in use, null alone for any other failure.
std::FILE *CreateExclusively(const std::string &path, bool *taken) {
    *taken = false;
#if defined(_WIN32)
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        DeleteFileA(path.c_str());
        return nullptr;
    }
    std::FILE *file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        DeleteFileA(path.c_str());
    }
    return file;
#else
    // O_EXCL fails on any existing name, a link included; O_NOFOLLOW says so twice.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        *taken = errno == EEXIST;
        return nullptr;
    }
    std::FILE *file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        unlink(path.c_str());
    }
    return file;
#endif
}

}  // namespace

int PathExists(const char *path) {
#if defined(_WIN32)
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
#else
    struct stat status {};
    return lstat(path, &status) == 0 ? 1 : 0;
#endif
}

int LeavesFolderThroughLinks(const char *path, const char *folder) {
    const std::string inside = ResolvedFolder(folder);
    const std::string landing = ResolvedFolder(FolderOf(path));
    if (inside.empty() || landing.empty()) return 0;
    if (landing.compare(0, inside.size(), inside) != 0) return 1;
    // Below it only at a component boundary: "Tarnwick2" is not below "Tarnwick".
    const bool atBoundary = landing.size() == inside.size() || IsSeparator(inside.back()) ||
                            IsSeparator(landing[inside.size()]);
    return atBoundary ? 0 : 1;
}

int IsReadOnlyFile(const char *path) {
#if defined(_WIN32)
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 1 : 0;
#else
    struct stat status {};
    if (stat(path, &status) != 0 || S_ISDIR(status.st_mode)) return 0;
    // No write permission for anyone is read-only even to an administrator.
    const bool markedReadOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return markedReadOnly || access(path, W_OK) != 0 ? 1 : 0;
#endif
}

std::FILE *CreateTemporaryFileBeside(const char *target, std::string *temporaryPath) {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const std::string candidate = std::string(target) + "-" + FreshTag() + TemporarySuffix;
        bool taken = false;
        std::FILE *file = CreateExclusively(candidate, &taken);
        if (file != nullptr) {
            *temporaryPath = candidate;
            return file;
        }
        if (!taken) return nullptr;
    }
    return nullptr;
}

}  // namespace tarnwick
