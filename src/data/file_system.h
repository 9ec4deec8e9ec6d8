#pragma once
// What loads and saves ask of the file system: what is already there, where
// a path really lands once links are resolved, a temporary file that can
// never be an existing file or a link, replacing a file that is open, and a
// file mapped into memory for reading. One face; file_system_posix.cpp and
// file_system_windows.cpp hold what differs between the systems.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tarnwick {

// The longest path and file name the platform opens.
extern const int MaxPlatformPathLength;
constexpr int MaxPlatformNameLength = 255;

// Characters a temporary file's name adds to the name of the file it
// becomes: a target's path must leave room for them.
constexpr int TemporaryNameExtra = 21;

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
// Size of an open file in bytes, or -1.
std::int64_t SizeOfOpenFile(std::FILE *file);
// Only a regular file holds records; a folder or a device is not a data file.
bool IsRegularOpenFile(std::FILE *file);

// Puts the finished file at temporary in target's place: 1 when target now
// holds it, 0 when not; the old file then stays whole under its name. An
// open or mapped target is replaced too; its open handles and mappings keep
// the old file.
int ReplaceFileWith(const char *temporary, const char *target);

// Opens a file for binary appending, creating it when it does not exist.
std::FILE *OpenForAppending(const char *path);

// Removes a file, or an empty folder. Safe inside a signal handler on POSIX.
void RemovePathNow(const char *path);

// ---- A file mapped read-only -------------------------------------------------

// The whole of a regular file in memory, read in place. Bytes is null for an
// empty file. The file stays open while mapped: its length can be asked for
// again, since another program may shorten it.
struct MappedFile {
    const unsigned char *Bytes = nullptr;
    std::int64_t Length = 0;  // bytes mapped
    std::intptr_t File = -1;  // the system's handle of the open file
    std::intptr_t Mapping = 0;
};
enum class MapResult { Mapped, NotOpened, NotMapped };
// Maps the file at path; NotOpened for a missing, unreadable or not regular
// file, NotMapped when the address space holds no room for it.
MapResult MapFileForReading(const char *path, MappedFile *mapped);
// Unmaps and closes; mapped is empty afterwards.
void UnmapFile(MappedFile *mapped);
// The mapped file's length now, or -1 when it cannot be told.
std::int64_t CurrentLengthOf(const MappedFile &mapped);
// Writes bytes that lie in a mapping to an open output file (flushed first),
// without touching them from this program's code: a page the file lost
// meanwhile makes the write fail instead of raising a signal.
bool WriteMappedBytes(std::FILE *file, const unsigned char *bytes, std::size_t size);

// ---- What a safe output asks of the system -------------------------------------

// What the target of an output was when the output began.
struct TargetFacts {
    bool Existed = false;
    unsigned Mode = 0;  // permission bits; on Windows the file's attributes
    unsigned long long Device = 0, Inode = 0;
};
// Whether target may be replaced (force: also read-only and multiply linked
// files): "" with facts filled in, or one line saying why not.
std::string ExamineTarget(const std::string &target, bool force, TargetFacts *facts);
// Flushes, optionally waits for the disk, gives the file the target's
// permission bits and closes it: "" or the reason of the failure.
std::string FinishTemporaryFile(std::FILE *file, bool syncToDisk, const TargetFacts &facts);
// Moves the finished temporary file into target's place, only while target
// is still what facts describe (or still absent): "" or one line why not.
std::string MoveIntoPlace(const std::string &temporary, const std::string &target, const TargetFacts &facts);
// Standard output takes bytes unchanged.
void MakeStandardOutputBinary();
// Installs handler for SIGINT, SIGTERM and SIGHUP (where there is one), reset
// to the default once it runs; and makes a write past a file-size limit fail
// instead of ending the program (SIGXFSZ, where there is one).
void HandleEndingSignals(void (*handler)(int));
// Ends the program by signal as the default action would.
void EndBySignal(int signal);

}  // namespace tarnwick
