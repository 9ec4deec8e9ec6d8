// The file system face on Windows. Paths are UTF-8 inside the program and
// wide characters at the system's calls, so that any folder name works.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "data/file_system.h"
#include "data/file_system_platform.h"

namespace tarnwick {

const int MaxPlatformPathLength = 259;

namespace {

// Bytes that are not UTF-8 are taken in the system's code page, as the
// narrow calls took them.
std::wstring WidePath(const char *path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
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

constexpr DWORD ShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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
bool IsAbsentError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Files moved aside by a replace that Windows would not delete yet: a mapped
// file cannot be deleted until its last view is gone. Unmapping tries again.
std::mutex AsideFilesLock;
std::vector<std::wstring> AsideFiles;

void DeleteOrKeepForLater(const std::wstring &aside) {
    if (DeleteFileW(aside.c_str()) != 0) return;
    const std::lock_guard<std::mutex> hold(AsideFilesLock);
    AsideFiles.push_back(aside);
}

void DeleteAsideFilesNow() {
    const std::lock_guard<std::mutex> hold(AsideFilesLock);
    std::vector<std::wstring> kept;
    for (const std::wstring &aside : AsideFiles)
        if (DeleteFileW(aside.c_str()) == 0 && GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES)
            kept.push_back(aside);
    AsideFiles.swap(kept);
}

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

// Windows renames an open (or mapped) file shared for deletion but does not
// replace it: the old file is moved aside, the new one takes its name, and
// the old one is deleted, to vanish when its last handle closes (a mapped
// one once it is unmapped). A failure puts the old file back under its name.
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
    DeleteOrKeepForLater(wideAside);
    return 1;
}

// A forced replace of a read-only file: the new file is read-only in its turn.
std::string ReplaceExisting(const std::string &temporary, const std::string &target, const TargetFacts &facts) {
    const std::wstring to = WidePath(target.c_str());
    const DWORD attributes = static_cast<DWORD>(facts.Mode);
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) SetFileAttributesW(to.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    const bool moved = ReplaceFileWith(temporary.c_str(), target.c_str()) != 0;
    if (readOnly) SetFileAttributesW(to.c_str(), attributes);
    if (moved) return "";
    return "cannot replace " + target + ": it is in use or its folder cannot be written";
}

std::string PlaceNew(const std::string &temporary, const std::string &target) {
    if (MoveFileExW(WidePath(temporary.c_str()).c_str(), WidePath(target.c_str()).c_str(), 0) != 0) return "";
    if (PathExists(target.c_str()))
        return target + " was replaced by another program while this one wrote it: not overwritten";
    return "cannot write " + target + ": its folder cannot be written";
}

}  // namespace

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string ResolvedFolder(const std::string &folder) {
    HANDLE handle = CreateFileW(WidePath(folder.c_str()).c_str(), 0, ShareEverything, nullptr, OPEN_EXISTING,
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

std::FILE *CreateExclusively(const std::string &path, bool *taken) {
    *taken = false;
    const std::wstring wide = WidePath(path.c_str());
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *taken = IsNameTaken(GetLastError());
        return nullptr;
    }
    std::FILE *file = StreamOnHandle(handle, _O_WRONLY | _O_BINARY, "wb");
    if (file == nullptr) DeleteFileW(wide.c_str());
    return file;
}

int PathExists(const char *path) {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int IsReadOnlyFile(const char *path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 1 : 0;
}

std::FILE *OpenForReading(const char *path) {
    // The C library's own open would not share deletion: the loaded data
    // file could then not be replaced by a save.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, ShareEverything, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return StreamOnHandle(handle, _O_RDONLY | _O_BINARY, "rb");
}

std::FILE *OpenForAppending(const char *path) { return _wfopen(WidePath(path).c_str(), L"ab"); }

std::int64_t SizeOfOpenFile(std::FILE *file) {
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    return _ftelli64(file);
}

bool IsRegularOpenFile(std::FILE *file) {
    struct _stat64 status {};  // 64-bit sizes: files beyond 2 GB are still regular files
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

int ReplaceFileWith(const char *temporary, const char *target) {
    if (MoveFileExW(WidePath(temporary).c_str(), WidePath(target).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return 1;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return 0;
    return ReplaceOpenFile(temporary, target);
}

void RemovePathNow(const char *path) {
    const std::wstring wide = WidePath(path);
    if (DeleteFileW(wide.c_str()) == 0) RemoveDirectoryW(wide.c_str());
}

// Windows refuses to shorten a mapped file, so a mapping never loses pages;
// the length is still checked before each access, as on other systems.
MapResult MapFileForReading(const char *path, MappedFile *mapped) {
    *mapped = MappedFile{};
    HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, ShareEverything, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return MapResult::NotOpened;
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || GetFileSizeEx(file, &size) == 0) {
        CloseHandle(file);
        return MapResult::NotOpened;
    }
    HANDLE mapping = nullptr;
    const void *bytes = nullptr;
    if (size.QuadPart > 0) {
        mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        bytes = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        if (bytes == nullptr) {
            if (mapping != nullptr) CloseHandle(mapping);
            CloseHandle(file);
            return MapResult::NotMapped;
        }
    }
    mapped->Bytes = static_cast<const unsigned char *>(bytes);
    mapped->Length = size.QuadPart;
    mapped->File = reinterpret_cast<std::intptr_t>(file);
    mapped->Mapping = reinterpret_cast<std::intptr_t>(mapping);
    return MapResult::Mapped;
}

void UnmapFile(MappedFile *mapped) {
    if (mapped->Bytes != nullptr) UnmapViewOfFile(mapped->Bytes);
    if (mapped->Mapping != 0) CloseHandle(reinterpret_cast<HANDLE>(mapped->Mapping));
    if (mapped->File != -1) CloseHandle(reinterpret_cast<HANDLE>(mapped->File));
    *mapped = MappedFile{};
    DeleteAsideFilesNow();
}

std::int64_t CurrentLengthOf(const MappedFile &mapped) {
    LARGE_INTEGER size{};
    if (mapped.File == -1 || GetFileSizeEx(reinterpret_cast<HANDLE>(mapped.File), &size) == 0) return -1;
    return size.QuadPart;
}

bool WriteMappedBytes(std::FILE *file, const unsigned char *bytes, std::size_t size) {
    if (std::fflush(file) != 0) return false;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    while (size > 0) {
        const DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (WriteFile(handle, bytes, piece, &written, nullptr) == 0 || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

std::string ExamineTarget(const std::string &target, bool force, TargetFacts *facts) {
    const std::wstring wide = WidePath(target.c_str());
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (IsAbsentError(error)) return "";
        return "cannot write " + target + ": it cannot be examined (error " + std::to_string(error) + ")";
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return target + " is not a regular file: not replaced";
    HANDLE handle =
        CreateFileW(wide.c_str(), 0, ShareEverything, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return "cannot write " + target + ": it cannot be opened";
    BY_HANDLE_FILE_INFORMATION information{};
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (!disk || !known) return target + " is not a regular file: not replaced";
    if (!force && information.nNumberOfLinks > 1)
        return target + " has " + std::to_string(information.nNumberOfLinks) +
               " hard links: not replaced (--force replaces it; the other names keep the old contents)";
    if (!force && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return target + " is read-only: not replaced (--force replaces it)";
    facts->Existed = true;
    facts->Mode = static_cast<unsigned>(attributes);
    return "";
}

// The attributes go with the replace itself; waiting for the disk is left
// to the system here.
std::string FinishTemporaryFile(std::FILE *file, bool, const TargetFacts &) {
    bool written = std::fflush(file) == 0;
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) error = errno;
    if (written && closed) return "";
    return error != 0 ? std::string(std::strerror(error)) : std::string("a write failed");
}

std::string MoveIntoPlace(const std::string &temporary, const std::string &target, const TargetFacts &facts) {
    return facts.Existed ? ReplaceExisting(temporary, target, facts) : PlaceNew(temporary, target);
}

void MakeStandardOutputBinary() { _setmode(_fileno(stdout), _O_BINARY); }

void HandleEndingSignals(void (*handler)(int)) {
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

void EndBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace tarnwick
