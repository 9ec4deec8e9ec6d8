#include "data/safe_output.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include "data/file_system.h"

namespace tarnwick {

namespace {

// ---- Paths the signal cleanup removes ----------------------------------

// Any number of paths: a few in slots of their own, the rest in nodes of a
// list that only ever grows, so that the signal handler walks them without
// a lock while the program adds to them. A node once in the list is never
// freed, only marked free for the next path; a program with few outputs at
// once (the plug-in, with one) never allocates one.
constexpr std::size_t RegisteredPathBytes = 4096 + TemporaryNameExtra + 1;
constexpr int FixedPathSlots = 32;
enum SlotState { SlotFree = 0, SlotFilling = 1, SlotHeld = 2 };

struct RegisteredPath {
    std::atomic<int> State{SlotFree};
    int Slot = 0;                    // of a node: what RemoveOnSignal returned for it
    RegisteredPath *Next = nullptr;  // set before the node joins the list, never changed after
    char Path[RegisteredPathBytes];
};
RegisteredPath FixedPaths[FixedPathSlots];
std::atomic<RegisteredPath *> MorePaths{nullptr};
std::atomic<int> MorePathCount{0};

// Calls visit(path, slot) for every slot and node, the newest nodes first.
template <typename Visit>
void ForEachRegisteredPath(Visit visit) {
    for (RegisteredPath *at = MorePaths.load(); at != nullptr; at = at->Next) visit(*at, at->Slot);
    for (int slot = FixedPathSlots - 1; slot >= 0; --slot) visit(FixedPaths[slot], slot);
}

// A free slot or node, taken (SlotFilling), and its slot number; a new node
// when none is free.
RegisteredPath &TakeRegisteredPath(int *slot) {
    RegisteredPath *taken = nullptr;
    ForEachRegisteredPath([&](RegisteredPath &path, int number) {
        int expected = SlotFree;
        if (taken == nullptr && path.State.compare_exchange_strong(expected, SlotFilling)) {
            taken = &path;
            *slot = number;
        }
    });
    if (taken != nullptr) return *taken;
    RegisteredPath *node = new RegisteredPath;
    node->State = SlotFilling;
    node->Slot = *slot = FixedPathSlots + MorePathCount++;
    node->Next = MorePaths.load();
    while (!MorePaths.compare_exchange_weak(node->Next, node)) {
    }
    return *node;
}

void RemovePathNow(const char *path) {
#if defined(_WIN32)
    const std::wstring wide = WidePath(path);
    if (DeleteFileW(wide.c_str()) == 0) RemoveDirectoryW(wide.c_str());
#else
    if (unlink(path) != 0 && (errno == EISDIR || errno == EPERM)) rmdir(path);
#endif
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
    RemoveRegisteredPathsNow();
#if defined(_WIN32)
    std::signal(signal, SIG_DFL);
#endif
    // The handler was reset to the default: the program ends as the signal asks.
    std::raise(signal);
}

// ---- The target ---------------------------------------------------------

std::string Describe(int error) { return std::strerror(error); }

#if !defined(_WIN32)
// An exclusive lock on an open file, waited for a little: the other writers
// hold it only while they rename.
bool LockWithin(int descriptor) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        usleep(10000);
    }
    return false;
}

// Whether path is still the regular file it was (and the one open as `held`).
bool IsStill(const std::string &path, int held, unsigned long long device, unsigned long long inode) {
    struct stat now {};
    if (held >= 0 && (fstat(held, &now) != 0 || static_cast<unsigned long long>(now.st_ino) != inode ||
                      static_cast<unsigned long long>(now.st_dev) != device))
        return false;
    return lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
           static_cast<unsigned long long>(now.st_ino) == inode &&
           static_cast<unsigned long long>(now.st_dev) == device;
}
#endif

#if defined(_WIN32)
bool IsAbsentError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }
#endif

}  // namespace

SafeOutput::SafeOutput(const std::string &target, const OutputRules &rules) : target_(target), rules_(rules) {
    if (rules.DashIsStandardOutput && target == "-") {
        toStandardOutput_ = true;
        target_ = "standard output";
#if defined(_WIN32)
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        stream_ = stdout;
        std::setvbuf(stream_, nullptr, _IOFBF, 1 << 20);  // nothing is written to it yet
        return;
    }
    if (target.empty()) {
        Fail("no output file named");
        return;
    }
    if (!CheckTarget()) return;
    stream_ = CreateTemporaryFileBeside(target.c_str(), &temporary_);
    if (stream_ == nullptr) {
        Fail("cannot write " + target_ + ": " + Describe(errno));
        return;
    }
    std::setvbuf(stream_, nullptr, _IOFBF, 1 << 20);
    registration_ = RemoveOnSignal(temporary_);
}

SafeOutput::~SafeOutput() {
    if (!committed_) Discard();
}

bool SafeOutput::Fail(const std::string &why) {
    if (error_.empty()) error_ = why;
    return false;
}

#if defined(_WIN32)
bool SafeOutput::CheckTarget() {
    const std::wstring wide = WidePath(target_.c_str());
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (IsAbsentError(error)) return true;
        return Fail("cannot write " + target_ + ": it cannot be examined (error " + std::to_string(error) + ")");
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return Fail(target_ + " is not a regular file: not replaced");
    HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Fail("cannot write " + target_ + ": it cannot be opened");
    BY_HANDLE_FILE_INFORMATION facts{};
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    const bool known = GetFileInformationByHandle(handle, &facts) != 0;
    CloseHandle(handle);
    if (!disk || !known) return Fail(target_ + " is not a regular file: not replaced");
    if (!rules_.Force && facts.nNumberOfLinks > 1)
        return Fail(target_ + " has " + std::to_string(facts.nNumberOfLinks) +
                    " hard links: not replaced (--force replaces it; the other names keep the old contents)");
    if (!rules_.Force && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Fail(target_ + " is read-only: not replaced (--force replaces it)");
    targetExisted_ = true;
    targetMode_ = static_cast<unsigned>(attributes);
    return true;
}
#else
bool SafeOutput::CheckTarget() {
    struct stat status {};
    if (lstat(target_.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        return Fail("cannot write " + target_ + ": " + Describe(errno));
    }
    if (S_ISLNK(status.st_mode)) return Fail(target_ + " is a symbolic link: not replaced");
    if (!S_ISREG(status.st_mode)) return Fail(target_ + " is not a regular file: not replaced");
    if (!rules_.Force && status.st_nlink > 1)
        return Fail(target_ + " has " + std::to_string(status.st_nlink) +
                    " hard links: not replaced (--force replaces it; the other names keep the old contents)");
    if (!rules_.Force && IsReadOnlyFile(target_.c_str()))
        return Fail(target_ + " is read-only: not replaced (--force replaces it)");
    targetExisted_ = true;
    targetMode_ = static_cast<unsigned>(status.st_mode & 07777);
    targetDevice_ = static_cast<unsigned long long>(status.st_dev);
    targetInode_ = static_cast<unsigned long long>(status.st_ino);
    return true;
}
#endif

void SafeOutput::Write(const void *data, std::size_t size) {
    if (writeFailed_ || size == 0) return;
    if (stream_ == nullptr || std::fwrite(data, 1, size, stream_) != size) writeFailed_ = true;
}

// Flushes and closes the temporary file with the target's permission bits.
bool SafeOutput::CloseTemporary() {
    if (stream_ == nullptr) return !writeFailed_;
    bool written = !writeFailed_ && std::fflush(stream_) == 0;
    int error = errno;
#if !defined(_WIN32)
    const int descriptor = fileno(stream_);
    if (written && rules_.SyncToDisk && fsync(descriptor) != 0) written = false, error = errno;
    if (written && targetExisted_ && fchmod(descriptor, static_cast<mode_t>(targetMode_)) != 0)
        written = false, error = errno;
#endif
    const bool closed = std::fclose(stream_) == 0;
    if (written && !closed) error = errno;
    stream_ = nullptr;
    if (written && closed) return true;
    return Fail("cannot write " + target_ + ": " + (error != 0 ? Describe(error) : std::string("a write failed")));
}

void SafeOutput::CloseForWriter() {
    if (toStandardOutput_) return;
    if (CloseTemporary()) closedForWriter_ = true;
}

bool SafeOutput::Commit() {
    if (!error_.empty()) return false;
    if (toStandardOutput_) {
        committed_ = true;
        if (writeFailed_ || std::fflush(stdout) != 0) return Fail("cannot write standard output");
        return true;
    }
    if (!IsOpen()) return Fail("cannot write " + target_);
    if (!CloseTemporary()) {
        Discard();
        return false;
    }
    const std::string replaced = target_ + " was replaced by another program while this one wrote it: not overwritten";
#if defined(_WIN32)
    const std::wstring from = WidePath(temporary_.c_str()), to = WidePath(target_.c_str());
    bool moved = false;
    if (targetExisted_) {
        // A forced replace of a read-only file: the new file is read-only in its turn.
        const DWORD attributes = static_cast<DWORD>(targetMode_);
        const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (readOnly) SetFileAttributesW(to.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        moved = ReplaceFileWith(temporary_.c_str(), target_.c_str()) != 0;
        if (readOnly) SetFileAttributesW(to.c_str(), attributes);
        if (!moved) Fail("cannot replace " + target_ + ": it is in use or its folder cannot be written");
    } else {
        moved = MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
        if (!moved)
            Fail(PathExists(target_.c_str()) ? replaced : "cannot write " + target_ + ": its folder cannot be written");
    }
#else
    bool moved = false;
    if (targetExisted_) {
        // Under a lock on the file this output replaces, and only while the
        // target is still that file: of two outputs to one target, the one
        // that comes second fails rather than undo the first.
        const int held = open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const bool unreadable = held < 0 && errno == EACCES;  // then compared, not locked
        const bool locked = held >= 0 && LockWithin(held);
        if (held >= 0 && !locked) {
            Fail(target_ + " is locked by another program: not replaced");
        } else if ((held >= 0 || unreadable) && IsStill(target_, held, targetDevice_, targetInode_)) {
            moved = std::rename(temporary_.c_str(), target_.c_str()) == 0;
            if (!moved) Fail("cannot replace " + target_ + ": " + Describe(errno));
        } else {
            Fail(replaced);
        }
        if (held >= 0) close(held);
    } else if (link(temporary_.c_str(), target_.c_str()) == 0) {
        // A new name only where none is: the target cannot appear meanwhile and be lost.
        moved = true;
        unlink(temporary_.c_str());
    } else if (errno == EEXIST) {
        Fail(replaced);
    } else if (!PathExists(target_.c_str())) {
        // A file system without hard links.
        moved = std::rename(temporary_.c_str(), target_.c_str()) == 0;
        if (!moved) Fail("cannot write " + target_ + ": " + Describe(errno));
    } else {
        Fail(replaced);
    }
#endif
    if (!moved) {
        Discard();
        return false;
    }
    ForgetOnSignal(registration_);
    registration_ = -1;
    committed_ = true;
    return true;
}

void SafeOutput::Discard() {
    if (toStandardOutput_) return;
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    closedForWriter_ = false;
    if (!temporary_.empty()) {
#if defined(_WIN32)
        DeleteFileW(WidePath(temporary_.c_str()).c_str());
#else
        unlink(temporary_.c_str());
#endif
    }
    ForgetOnSignal(registration_);
    registration_ = -1;
}

void RemoveTemporaryFilesOnSignals() {
#if defined(_WIN32)
    std::signal(SIGINT, RemoveTemporariesAndEnd);
    std::signal(SIGTERM, RemoveTemporariesAndEnd);
#else
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // Past a file-size limit a write then fails (EFBIG) and the program says
    // so and removes its temporary files, instead of being ended mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int RemoveOnSignal(const std::string &path) {
    if (path.size() >= RegisteredPathBytes) return -1;
    int slot = -1;
    RegisteredPath &taken = TakeRegisteredPath(&slot);
    std::memcpy(taken.Path, path.c_str(), path.size() + 1);
    taken.State = SlotHeld;
    return slot;
}

void ForgetOnSignal(int slot) {
    ForEachRegisteredPath([slot](RegisteredPath &path, int number) {
        if (number == slot && path.State.load() == SlotHeld) path.State = SlotFree;
    });
}

void RemoveRegisteredPathsNow() {
    // Files first; a folder goes once what was in it has gone, in a later
    // round. The newest paths come first: a folder's files before the folder.
    for (int round = 0; round < 8; ++round)
        ForEachRegisteredPath([](RegisteredPath &path, int) {
            if (path.State.load() == SlotHeld) RemovePathNow(path.Path);
        });
}

}  // namespace tarnwick
