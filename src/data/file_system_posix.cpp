// The file system face on Linux and other POSIX systems.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/file_system.h"
#include "data/file_system_platform.h"

namespace tarnwick {

const int MaxPlatformPathLength = 4095;

namespace {

std::string Describe(int error) { return std::strerror(error); }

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

// Whether path is still the regular file facts describe (and the one open as `held`).
bool IsStill(const std::string &path, int held, const TargetFacts &facts) {
    struct stat now {};
    if (held >= 0 && (fstat(held, &now) != 0 || static_cast<unsigned long long>(now.st_ino) != facts.Inode ||
                      static_cast<unsigned long long>(now.st_dev) != facts.Device))
        return false;
    return lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
           static_cast<unsigned long long>(now.st_ino) == facts.Inode &&
           static_cast<unsigned long long>(now.st_dev) == facts.Device;
}

std::string ReplacedMeanwhile(const std::string &target) {
    return target + " was replaced by another program while this one wrote it: not overwritten";
}

// Under a lock on the file this output replaces, and only while the target
// is still that file: of two outputs to one target, the one that comes
// second fails rather than undo the first.
std::string ReplaceExisting(const std::string &temporary, const std::string &target, const TargetFacts &facts) {
    const int held = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool unreadable = held < 0 && errno == EACCES;  // then compared, not locked
    std::string error;
    if (held >= 0 && !LockWithin(held))
        error = target + " is locked by another program: not replaced";
    else if (!(held >= 0 || unreadable) || !IsStill(target, held, facts))
        error = ReplacedMeanwhile(target);
    else if (std::rename(temporary.c_str(), target.c_str()) != 0)
        error = "cannot replace " + target + ": " + Describe(errno);
    if (held >= 0) close(held);
    return error;
}

// A new name only where none is: the target cannot appear meanwhile and be lost.
std::string PlaceNew(const std::string &temporary, const std::string &target) {
    if (link(temporary.c_str(), target.c_str()) == 0) {
        unlink(temporary.c_str());
        return "";
    }
    if (errno == EEXIST || PathExists(target.c_str())) return ReplacedMeanwhile(target);
    // A file system without hard links.
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return "";
    return "cannot write " + target + ": " + Describe(errno);
}

}  // namespace

bool IsSeparator(char c) { return c == '/'; }

std::string ResolvedFolder(const std::string &folder) {
    char *resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return "";
    std::string text(resolved);
    std::free(resolved);
    return text;
}

std::FILE *CreateExclusively(const std::string &path, bool *taken) {
    *taken = false;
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
}

int PathExists(const char *path) {
    struct stat status {};
    return lstat(path, &status) == 0 ? 1 : 0;
}

int IsReadOnlyFile(const char *path) {
    struct stat status {};
    if (stat(path, &status) != 0 || S_ISDIR(status.st_mode)) return 0;
    // No write permission for anyone is read-only even to an administrator.
    const bool markedReadOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return markedReadOnly || access(path, W_OK) != 0 ? 1 : 0;
}

std::FILE *OpenForReading(const char *path) { return std::fopen(path, "rb"); }

std::FILE *OpenForAppending(const char *path) { return std::fopen(path, "ab"); }

std::int64_t SizeOfOpenFile(std::FILE *file) {
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    return static_cast<std::int64_t>(ftello(file));
}

bool IsRegularOpenFile(std::FILE *file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

int ReplaceFileWith(const char *temporary, const char *target) { return std::rename(temporary, target) == 0 ? 1 : 0; }

void RemovePathNow(const char *path) {
    if (unlink(path) != 0 && (errno == EISDIR || errno == EPERM)) rmdir(path);
}

MapResult MapFileForReading(const char *path, MappedFile *mapped) {
    *mapped = MappedFile{};
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return MapResult::NotOpened;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return MapResult::NotOpened;
    }
    const std::int64_t length = static_cast<std::int64_t>(status.st_size);
    void *bytes = nullptr;
    if (length > 0) {
        bytes = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, descriptor, 0);
        if (bytes == MAP_FAILED) {
            close(descriptor);
            return MapResult::NotMapped;
        }
    }
    mapped->Bytes = static_cast<const unsigned char *>(bytes);
    mapped->Length = length;
    mapped->File = descriptor;
    return MapResult::Mapped;
}

void UnmapFile(MappedFile *mapped) {
    if (mapped->Bytes != nullptr)
        munmap(const_cast<unsigned char *>(mapped->Bytes), static_cast<std::size_t>(mapped->Length));
    if (mapped->File >= 0) close(static_cast<int>(mapped->File));
    *mapped = MappedFile{};
}

std::int64_t CurrentLengthOf(const MappedFile &mapped) {
    struct stat status {};
    if (mapped.File < 0 || fstat(static_cast<int>(mapped.File), &status) != 0) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

// write() copies from the mapping inside the kernel: a page past the file's
// end fails it with EFAULT, where a copy in this program would get SIGBUS.
bool WriteMappedBytes(std::FILE *file, const unsigned char *bytes, std::size_t size) {
    if (std::fflush(file) != 0) return false;
    const int descriptor = fileno(file);
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string ExamineTarget(const std::string &target, bool force, TargetFacts *facts) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return "";
        return "cannot write " + target + ": " + Describe(errno);
    }
    if (S_ISLNK(status.st_mode)) return target + " is a symbolic link: not replaced";
    if (!S_ISREG(status.st_mode)) return target + " is not a regular file: not replaced";
    if (!force && status.st_nlink > 1)
        return target + " has " + std::to_string(status.st_nlink) +
               " hard links: not replaced (--force replaces it; the other names keep the old contents)";
    if (!force && IsReadOnlyFile(target.c_str())) return target + " is read-only: not replaced (--force replaces it)";
    facts->Existed = true;
    facts->Mode = static_cast<unsigned>(status.st_mode & 07777);
    facts->Device = static_cast<unsigned long long>(status.st_dev);
    facts->Inode = static_cast<unsigned long long>(status.st_ino);
    return "";
}

std::string FinishTemporaryFile(std::FILE *file, bool syncToDisk, const TargetFacts &facts) {
    bool written = std::fflush(file) == 0;
    int error = errno;
    const int descriptor = fileno(file);
    if (written && syncToDisk && fsync(descriptor) != 0) written = false, error = errno;
    if (written && facts.Existed && fchmod(descriptor, static_cast<mode_t>(facts.Mode)) != 0)
        written = false, error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) error = errno;
    if (written && closed) return "";
    return error != 0 ? Describe(error) : std::string("a write failed");
}

std::string MoveIntoPlace(const std::string &temporary, const std::string &target, const TargetFacts &facts) {
    return facts.Existed ? ReplaceExisting(temporary, target, facts) : PlaceNew(temporary, target);
}

void MakeStandardOutputBinary() {}

void HandleEndingSignals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // Past a file-size limit a write then fails (EFBIG): the program says so
    // and discards its output, instead of being ended in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
}

// The handler was reset to the default: the program ends as the signal asks.
void EndBySignal(int signal) { std::raise(signal); }

}  // namespace tarnwick
