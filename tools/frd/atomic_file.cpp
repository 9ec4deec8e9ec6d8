/*
 * Collects output in a temporary file next to the target and swaps it in as the last step. Write
 * only remembers a failure; Commit reports it, so callers must call Commit to learn whether the
 * data arrived. Commit comes once and last, since it leaves no open file to write to.
 */
#include "atomic_file.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "failure.h"

namespace frd {

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

// Moves the finished file over the target; returns why it could not.
bool ReplaceFile(const std::string &from, const std::string &to, std::string *why) {
#if defined(_WIN32)
    // Without this flag the move fails when the target already exists; rename on the other
    // platforms replaces it anyway.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    *why = "the file is in use or its folder cannot be written";
#else
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    *why = std::strerror(errno);
#endif
    return false;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)), temporary_(target_ + ".part") {
    file_ = std::fopen(temporary_.c_str(), "wb");
    if (file_ == nullptr) throw Failure("cannot create " + target_ + ": " + std::strerror(errno));
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
}

AtomicFile::~AtomicFile() {
    if (!committed_) Discard();
}

// May run twice, from a failed Commit and then the destructor: file_ is null by then, and removing
// a missing file does no harm.
void AtomicFile::Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::remove(temporary_.c_str());
}

void AtomicFile::Write(const void *data, std::size_t size) {
    if (failed_ || size == 0) return;
    failed_ = std::fwrite(data, 1, size, file_) != size;
}

void AtomicFile::Commit() {
    const bool written = !failed_ && std::fflush(file_) == 0;
    // Kept now because fclose may change errno.
    const int error = errno;
    // Closed even after a failed write, and before the move, because Windows does not normally
    // move a file that is still open.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        Discard();
        throw Failure("cannot write " + target_ + ": " + std::strerror(written ? errno : error));
    }
    std::string why;
    if (!ReplaceFile(temporary_, target_, &why)) {
        Discard();
        throw Failure("cannot replace " + target_ + ": " + why);
    }
    committed_ = true;
}

}  // namespace frd
