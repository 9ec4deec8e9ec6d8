#pragma once
// What loads and saves ask of the file system: what is already there, where
// a path really lands once links are resolved, a temporary file that can
// never be an existing file or a link, and replacing a file that is open.
#include <cstdio>
#include <string>

namespace tarnwick {

// The longest path and file name the platform opens.
#if defined(_WIN32)
constexpr int MaxPlatformPathLength = 259;
#else
constexpr int MaxPlatformPathLength = 4095;
#endif
constexpr int MaxPlatformNameLength = 255;

// Characters a temporary file's name adds to the name of the file it
// becomes: a target's path must leave room for them.
constexpr int TemporaryNameExtra = 21;

#if defined(_WIN32)
// Paths are UTF-8 inside the program and wide characters at the system's
// calls, so that any folder name works. Bytes that are not UTF-8 are taken
// in the system's code page.
std::wstring WidePath(const char *path);
std::string Utf8FromWide(const std::wstring &wide);
#endif

// 1 when something (a file, a folder, a link) already has this path.
int PathExists(const char *path);

// 1 when the folder that path's file lands in, with every link resolved,
// lies outside folder. 0 when it lies inside, and when either folder does
// not exist (nothing can be written there then).
int LeavesFolderThroughLinks(const char *path, const char *folder);

// 1 when path is an existing file the user may not write or has marked
// read-only.
int IsReadOnlyFile(const char *path);

// Creates a new, empty file beside target under a fresh name that no file
// or link had, opened for binary writing, and stores its name. Null when it
// cannot be created.
std::FILE *CreateTemporaryFileBeside(const char *target, std::string *temporaryPath);

// Opens an existing file for binary reading. While it is open, the file may
// still be renamed, replaced or deleted, on Windows as elsewhere.
std::FILE *OpenForReading(const char *path);

// Puts the finished file at temporary in target's place: 1 when target now
// holds it, 0 when not; the old file then stays whole under its name. An
// open target (one opened by OpenForReading, say) is replaced too; its open
// handles keep the old file.
int ReplaceFileWith(const char *temporary, const char *target);

// Opens a file for binary appending, creating it when it does not exist.
std::FILE *OpenForAppending(const char *path);

// Removes a file: 1 when it is gone.
int RemoveFile(const char *path);

// The file's size in bytes, -1 when it cannot be had.
long long FileSize(const char *path);

}  // namespace tarnwick
