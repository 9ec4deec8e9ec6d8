/*
 * Hands out a data file as runs of whole records. The constructor fixes the record count from the
 * size at opening; Read goes on from next_, which it advances and Seek sets, in step with the
 * stream position.
 */
#include "record_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "failure.h"

namespace tarnwick::frd {

namespace fs = std::filesystem;

namespace {

bool SeekTo(std::FILE *file, std::int64_t offset) {
#if defined(_WIN32)
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

RecordFileReader::RecordFileReader(const std::string &path) : path_(path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) throw Failure("cannot open " + path + ": no such file");
    // Tested before fopen, which can succeed on a folder or wait on a pipe.
    if (!fs::is_regular_file(status)) throw Failure("cannot open " + path + ": not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw Failure("cannot open " + path + ": " + error.message());
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) throw Failure("cannot open " + path + ": " + std::strerror(errno));
    // With 772-byte records, 2000 bytes give 2 records and 456 trailing bytes.
    records_ = static_cast<std::int64_t>(size / kRecordSize);
    trailingBytes_ = static_cast<std::int64_t>(size % kRecordSize);
}

RecordFileReader::~RecordFileReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void RecordFileReader::Seek(std::int64_t index) {
    // An index equal to the count is allowed; the next Read then returns 0.
    if (index < 0 || index > records_ || !SeekTo(file_, index * kRecordSize)) throw Failure("cannot seek in " + path_);
    next_ = index;
}

std::int64_t RecordFileReader::Read(std::int64_t count, std::vector<unsigned char> &out) {
    // Capping the count keeps the trailing bytes out, so a short fread means an error or a file
    // that shrank.
    if (count > records_ - next_) count = records_ - next_;
    if (count < 0) count = 0;
    out.resize(static_cast<std::size_t>(count) * kRecordSize);
    const std::size_t read = count > 0 ? std::fread(out.data(), kRecordSize, static_cast<std::size_t>(count), file_)
                                       : 0;
    if (read != static_cast<std::size_t>(count))
        throw Failure("cannot read " + path_ + ": the file changed or a read failed");
    next_ += count;
    return count;
}

}  // namespace tarnwick::frd
