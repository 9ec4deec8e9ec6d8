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
    HANDLE handle = CreateFileW(WidePath(folder.c_str()).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return "";
    wchar_t resolved[4 * MAX_PATH];
    const DWORD length =
        GetFinalPathNameByHandleW(handle, resolved, sizeof resolved / sizeof resolved[0], FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= sizeof resolved / sizeof resolved[0]) return "";
    std::wstring text(resolved, length);
    for (wchar_t &c : text) {
        if (c == L'/') c = L'\\';
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');  // Windows names are case-blind
    }
    return Utf8FromWide(text);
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

// A name beside target that a save uses while it works.
std::string TemporaryNameBeside(const char *target) { return std::string(target) + "-" + FreshTag() + TemporarySuffix; }

#if defined(_WIN32)
// A C stream on an open handle; null, with the handle closed, on failure.
std::FILE *StreamOnHandle(HANDLE handle, int flags, const char *mode) {
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE *file = _fdopen(descriptor, mode);
    if (file == nullptr) _close(descriptor);
    return file;
}

bool IsNameTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// Renames target to a fresh name beside it, never over another file.
bool MoveAside(const char *target, std::string *aside) {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const std::string candidate = TemporaryNameBeside(target);
        if (MoveFileExW(WidePath(target).c_str(), WidePath(candidate.c_str()).c_str(), 0) != 0) {
            *aside = candidate;
            return true;
        }
        if (!IsNameTaken(GetLastError())) return false;
    }
    return false;
}

// Windows renames an open file shared for deletion but does not replace it:
// the old file is moved aside, the new one takes its name, and the old one
// is deleted, to vanish when its last handle closes. A failure puts the old
// file back under its name.
int ReplaceOpenFile(const char *temporary, const char *target) {
    const std::wstring wideTarget = WidePath(target);
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    // A folder or a read-only file is never moved aside: it could not be deleted after.
    const DWORD untouchable = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & untouchable) != 0) return 0;
    std::string aside;
    if (!MoveAside(target, &aside)) return 0;
    const std::wstring wideAside = WidePath(aside.c_str());
    if (MoveFileExW(WidePath(temporary).c_str(), wideTarget.c_str(), 0) == 0) {
        MoveFileExW(wideAside.c_str(), wideTarget.c_str(), 0);
        return 0;
    }
    DeleteFileW(wideAside.c_str());
    return 1;
}
#endif

// Creates path only when no file or link has it. Null with `taken` set when
// the name is in use, null alone for any other failure.
std::FILE *CreateExclusively(const std::string &path, bool *taken) {
    *taken = false;
#if defined(_WIN32)
    const std::wstring wide = WidePath(path.c_str());
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *taken = IsNameTaken(GetLastError());
        return nullptr;
    }
    std::FILE *file = StreamOnHandle(handle, _O_WRONLY | _O_BINARY, "wb");
    if (file == nullptr) DeleteFileW(wide.c_str());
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

#if defined(_WIN32)
std::wstring WidePath(const char *path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
        // Not UTF-8: the bytes as the system's code page, as the narrow calls took them.
        const int ansi = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
        if (ansi <= 0) return std::wstring();
        std::wstring wide(static_cast<std::size_t>(ansi), L'\0');
        MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], ansi);
        wide.pop_back();
        return wide;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], length);
    wide.pop_back();  // the terminator
    return wide;
}

std::string Utf8FromWide(const std::wstring &wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], length, nullptr, nullptr);
    text.pop_back();
    return text;
}
#endif

int PathExists(const char *path) {
#if defined(_WIN32)
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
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
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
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
        const std::string candidate = TemporaryNameBeside(target);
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

std::FILE *OpenForReading(const char *path) {
#if defined(_WIN32)
    // The C library's own open would not share deletion: the loaded data
    // file could then not be replaced by a save.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return StreamOnHandle(handle, _O_RDONLY | _O_BINARY, "rb");
#else
    return std::fopen(path, "rb");
#endif
}

int ReplaceFileWith(const char *temporary, const char *target) {
#if defined(_WIN32)
    if (MoveFileExW(WidePath(temporary).c_str(), WidePath(target).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return 1;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return 0;
    return ReplaceOpenFile(temporary, target);
#else
    return std::rename(temporary, target) == 0 ? 1 : 0;
#endif
}

std::FILE *OpenForAppending(const char *path) {
#if defined(_WIN32)
    return _wfopen(WidePath(path).c_str(), L"ab");
#else
    return std::fopen(path, "ab");
#endif
}

int RemoveFile(const char *path) {
#if defined(_WIN32)
    return DeleteFileW(WidePath(path).c_str()) != 0 ? 1 : 0;
#else
    return unlink(path) == 0 ? 1 : 0;
#endif
}

long long FileSize(const char *path) {
#if defined(_WIN32)
    struct _stat64 status;
    if (_wstat64(WidePath(path).c_str(), &status) != 0) return -1;
#else
    struct stat status;
    if (stat(path, &status) != 0) return -1;
#endif
    return static_cast<long long>(status.st_size);
}

}  // namespace tarnwick
