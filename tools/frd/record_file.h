#pragma once
// Reading data files: whole 772-byte records, in chunks, with the count of
// bytes after the last whole record.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/data_point.h"

namespace tarnwick::frd {

constexpr int kRecordSize = tarnwick::DataPointSize;
constexpr int kRecordsPerSecond = 25;
// The most records the plug-in loads from one file.
constexpr std::int64_t kPluginRecordLimit = 250000;

class RecordFileReader {
public:
    // Opens a data file; throws Failure when it cannot be read.
    explicit RecordFileReader(const std::string &path);
    ~RecordFileReader();
    RecordFileReader(const RecordFileReader &) = delete;
    RecordFileReader &operator=(const RecordFileReader &) = delete;

    std::int64_t Records() const { return records_; }
    std::int64_t TrailingBytes() const { return trailingBytes_; }
    const std::string &Path() const { return path_; }

    // Moves to record index (0 <= index <= Records()).
    void Seek(std::int64_t index);
    // Reads up to `count` whole records into `out` (resized); returns how
    // many; throws Failure on a read error.
    std::int64_t Read(std::int64_t count, std::vector<unsigned char> &out);

private:
    std::string path_;
    std::FILE *file_ = nullptr;
    std::int64_t records_ = 0;
    std::int64_t trailingBytes_ = 0;
    std::int64_t next_ = 0;
};

// Records per chunk when streaming a file.
constexpr std::int64_t kChunkRecords = 4096;

}  // namespace tarnwick::frd
