/*
 * Plans one output folder per flight up front, then creates and locks each when it is claimed. The
 * constructor only computes paths and touches no folder; Claim makes the folder, takes a Lock on
 * it and stores that in held_, which keeps it until the OutputFolders object is destroyed.
 */
#include "output_folders.h"

#include <map>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tarnwick::play {

// A folder held for this run: an exclusive lock on the folder itself, so
// that nothing is left behind when the run ends, however it ends.
struct OutputFolders::Lock {
#ifdef _WIN32
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Opening a folder with CreateFileW requires FILE_FLAG_BACKUP_SEMANTICS; without it the call
    // fails and every folder would seem to be in use.
    explicit Lock(const fs::path &folder) {
        // Opened sharing nothing: a second run cannot open it too.
        handle = CreateFileW(folder.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }
    bool Held() const { return handle != INVALID_HANDLE_VALUE; }
    ~Lock() {
        if (Held()) CloseHandle(handle);
    }
#else
    int descriptor = -1;
    explicit Lock(const fs::path &folder) {
        // O_CLOEXEC keeps the descriptor out of programs started with exec, which would otherwise
        // go on holding the lock after this run has ended.
        descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for the other run.
        // Resetting the descriptor to -1 makes Held report the failure and keeps the destructor
        // from closing it twice.
        if (descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(descriptor);
            descriptor = -1;
        }
    }
    bool Held() const { return descriptor >= 0; }
    ~Lock() {
        if (Held()) close(descriptor);
    }
#endif
};

namespace {

// "data/a.dat" gives "a". A path ending in a separator has no stem, and an empty name would put
// the files into the base folder itself, hence the fixed name.
fs::path FolderName(const std::string &flight) {
    const fs::path stem = fs::path(flight).stem();
    return stem.empty() ? fs::path("flight") : stem;
}

}  // namespace

OutputFolders::OutputFolders(const Options &options) {
    const fs::path base = options.out.empty() ? fs::current_path() : fs::path(options.out);
    // With --out and a single flight the files go straight into that folder; without --out even a
    // single flight gets a subfolder.
    const bool oneFolder = !options.out.empty() && options.flights.size() == 1;
    std::map<std::string, int> seen;
    for (const std::string &flight : options.flights) {
        if (oneFolder) {
            planned_.push_back(base);
            continue;
        }
        // A second flight of one name gets "NAME-2", and so on.
        const fs::path name = FolderName(flight);
        // Counts by stem, so "x/a.dat" and "y/a.dat" become "a" and "a-2" although their paths
        // differ.
        const int count = ++seen[name.string()];
        planned_.push_back(count == 1 ? base / name : base / (name.string() + "-" + std::to_string(count)));
    }
}

// Defined here because destroying the unique_ptrs in held_ needs the complete Lock type, which the
// header only declares.
OutputFolders::~OutputFolders() = default;

fs::path OutputFolders::Claim(std::size_t index) {
    const fs::path &folder = planned_.at(index);
    std::error_code error;
    // Must come before the lock, which opens an existing folder and does not create one. A folder
    // that is already there is no error.
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make the output folder " + folder.string() + ": " + error.message());
    if (!fs::is_directory(folder, error)) throw std::runtime_error(folder.string() + " is not a folder");
    // A second Lock on the same folder would be refused even within this run, because both kinds
    // of lock belong to the single open handle. This relies on lower indexes having been claimed
    // first.
    for (std::size_t i = 0; i < index; ++i)
        if (planned_[i] == folder) return folder;  // held already
    auto lock = std::make_unique<Lock>(folder);
    if (!lock->Held())
        throw std::runtime_error("the output folder " + folder.string() +
                                 " is in use by another run of tarnwick-play; nothing was written there");
    // Kept only once it is held; on the throw above, the local unique_ptr frees the Lock.
    held_.push_back(std::move(lock));
    return folder;
}

}  // namespace tarnwick::play
