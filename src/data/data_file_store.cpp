#include "data/data_file_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "data/file_system.h"
#include "data/safe_output.h"

namespace tarnwick {

namespace {

// MaxDataPoints records; null when the block could not be allocated.
unsigned char *DataPointBuffer = nullptr;
// The open loaded file; non-null means a file is loaded.
std::FILE *DataFile = nullptr;
// Index of the last loaded record; -1 for a file with no whole record.
int LastRecord = 0;

constexpr std::size_t kBufferBytes = static_cast<std::size_t>(MaxDataPoints) * DataPointSize;

// Size of an open file in bytes, or -1.
std::int64_t FileSize(std::FILE *file) {
#if defined(_WIN32)
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    return _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    return static_cast<std::int64_t>(ftello(file));
#endif
}

// Only a regular file holds records; a folder or a device is not a data file.
bool IsRegularFile(std::FILE *file) {
#if defined(_WIN32)
    struct _stat64 status {};  // 64-bit sizes: files beyond 2 GB are still regular files
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

// Fails the load after the file was opened: only the records really read
// count as loaded.
LoadResult FailLoad(int recordsRead, LoadResult result) {
    CloseDataFile();
    LastRecord = recordsRead - 1;
    return result;
}

// The records of the segment that lie inside the loaded file.
void SegmentRange(int segmentStart, int segmentEnd, int *first, int *count) {
    const std::int64_t start = std::max<std::int64_t>(static_cast<std::int64_t>(segmentStart) - 1, 0);
    const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(segmentEnd) - 1, LastRecord);
    *first = static_cast<int>(start);
    *count = end >= start ? static_cast<int>(end - start + 1) : 0;
}

// Number of whole records in DataFile; 0 when none or no file is open.
int CountDataPoints() {
    if (DataFile == nullptr) return 0;
    const std::int64_t size = FileSize(DataFile);
    if (size <= 0) return 0;
    const std::int64_t records = size / DataPointSize;
    return records > INT32_MAX ? INT32_MAX : static_cast<int>(records);
}

}  // namespace

void AllocateDataPointBuffer() {
    // Zeroed, so that no record is ever read uninitialised.
    DataPointBuffer = static_cast<unsigned char *>(std::calloc(kBufferBytes, 1));
}

void FreeDataPointBuffer() {
    std::free(DataPointBuffer);
    DataPointBuffer = nullptr;
}

void CloseDataFile() {
    if (DataFile != nullptr) std::fclose(DataFile);
    DataFile = nullptr;
}

bool IsFileLoaded() { return DataFile != nullptr; }

int LastRecordIndex() { return LastRecord; }

const unsigned char *RecordAt(int index) {
    if (DataPointBuffer == nullptr || index < 0 || index > LastRecord) return nullptr;
    return DataPointBuffer + static_cast<std::size_t>(index) * DataPointSize;
}

LoadResult LoadDataFile(const char *path) {
    CloseDataFile();
    DataFile = OpenForReading(path);
    if (DataFile == nullptr || !IsRegularFile(DataFile)) {
        CloseDataFile();
        return LoadResult::NotOpened;
    }
    if (DataPointBuffer == nullptr) return FailLoad(LastRecord + 1, LoadResult::NoMemory);

    const int count = CountDataPoints();
    const int toRead = count > MaxDataPoints ? MaxDataPoints : count;
    std::rewind(DataFile);
    const std::size_t read =
        toRead > 0 ? std::fread(DataPointBuffer, DataPointSize, static_cast<std::size_t>(toRead), DataFile) : 0;
    if (read != static_cast<std::size_t>(toRead)) return FailLoad(static_cast<int>(read), LoadResult::ReadFailed);

    LastRecord = toRead - 1;
    return count > MaxDataPoints ? LoadResult::LoadedFirstPart : LoadResult::Loaded;
}

SaveResult SaveSegmentFile(const char *path, int segmentStart, int segmentEnd) {
    if (DataFile == nullptr) return SaveResult::NoFileLoaded;
    int first = 0;
    int count = 0;
    SegmentRange(segmentStart, segmentEnd, &first, &count);
    // An empty file would pass for a flight that holds nothing.
    if (count == 0) return SaveResult::NoRecords;

    // Written beside the target and then moved over it, so a failed save never
    // leaves a partial file or damages an existing one. The user has already
    // agreed to a replace, and read-only files are refused before.
    OutputRules rules;
    rules.Force = true;
    rules.SyncToDisk = false;
    SafeOutput out(path, rules);
    if (!out.IsOpen()) return PathExists(path) ? SaveResult::NotWritten : SaveResult::NotCreated;
    if (count > 0) out.Write(RecordAt(first), static_cast<std::size_t>(count) * DataPointSize);
    if (!out.Commit()) return SaveResult::NotWritten;
    return SaveResult::Saved;
}

}  // namespace tarnwick
