#include "data/data_file_store.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "data/file_system.h"
#include "data/safe_output.h"

namespace tarnwick {

namespace {

StoreKind Kind = StoreKind::Buffer;
// Index of the last loaded record; -1 for a file with no whole record.
int LastRecord = 0;

// ---- The buffer (below X-Plane 11) -------------------------------------------

// MaxDataPoints records; null when the block could not be allocated.
unsigned char *DataPointBuffer = nullptr;
// The open loaded file; non-null means a file is loaded.
std::FILE *DataFile = nullptr;

constexpr std::size_t kBufferBytes = static_cast<std::size_t>(MaxDataPoints) * DataPointSize;

// ---- The mapping (X-Plane 11 and later) --------------------------------------

// The loaded file, mapped; null when none is loaded. Shared with the saves
// that write from it: the last of them to let go unmaps it.
//
// Another program may shorten the file while it is mapped, and a read of a
// page it lost would raise SIGBUS. So the file's length is checked before
// each access (RecordAt, and each piece a save writes), and a save writes
// the mapped bytes with the system's own write, which fails rather than
// raise the signal. No signal handler is installed in the simulator.
std::shared_ptr<MappedFile> Mapped;
// The loaded file was closed because it lost records.
bool CutShort = false;

void DeleteMapping(MappedFile *file) {
    UnmapFile(file);
    delete file;
}

// True while the mapped file still holds its first `records` records.
bool StillHolds(const MappedFile &file, std::int64_t records) {
    return CurrentLengthOf(file) >= records * DataPointSize;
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
    const std::int64_t size = SizeOfOpenFile(DataFile);
    if (size <= 0) return 0;
    const std::int64_t records = size / DataPointSize;
    return records > INT32_MAX ? INT32_MAX : static_cast<int>(records);
}

LoadResult LoadIntoBuffer(const char *path) {
    DataFile = OpenForReading(path);
    if (DataFile == nullptr || !IsRegularOpenFile(DataFile)) {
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

// Opening costs the mapping only: nothing is read until a record is asked for.
LoadResult LoadByMapping(const char *path) {
    MappedFile file;
    const MapResult result = MapFileForReading(path, &file);
    if (result == MapResult::NotOpened) return LoadResult::NotOpened;
    const std::int64_t records = file.Length / DataPointSize;
    // Records are counted in int: 2^31 of them would be 1.6 TB.
    if (result == MapResult::NotMapped || records > INT32_MAX) {
        UnmapFile(&file);
        return LoadResult::NoMemory;
    }
    Mapped = std::shared_ptr<MappedFile>(new MappedFile(file), DeleteMapping);
    LastRecord = static_cast<int>(records) - 1;
    return LoadResult::Loaded;
}

// ---- Writing a segment ---------------------------------------------------------

// What a save writes: bytes of the buffer, or of a mapped file (kept mapped
// by the save until it has finished).
struct SegmentBytes {
    const unsigned char *Bytes = nullptr;
    std::size_t Size = 0;
    std::shared_ptr<MappedFile> File;  // null for the buffer
    std::int64_t EndOffset = 0;        // where the bytes end in File
};

// A mapped file is written in pieces, its length checked before each.
constexpr std::size_t kMappedPiece = 8u << 20;

bool WriteMappedSegment(SafeOutput &out, const SegmentBytes &segment) {
    const std::int64_t begin = segment.EndOffset - static_cast<std::int64_t>(segment.Size);
    for (std::size_t done = 0; done < segment.Size; done += kMappedPiece) {
        const std::size_t piece = std::min(kMappedPiece, segment.Size - done);
        const std::int64_t pieceEnd = begin + static_cast<std::int64_t>(done + piece);
        if (CurrentLengthOf(*segment.File) < pieceEnd) return false;
        out.WriteMapped(segment.Bytes + done, piece);
    }
    return true;
}

// Written beside the target and then moved over it, so a failed save never
// leaves a partial file or damages an existing one. The user has already
// agreed to a replace, and read-only files are refused before.
SaveResult WriteSegment(const char *path, const SegmentBytes &segment) {
    OutputRules rules;
    rules.Force = true;
    rules.SyncToDisk = false;
    SafeOutput out(path, rules);
    if (!out.IsOpen()) return PathExists(path) ? SaveResult::NotWritten : SaveResult::NotCreated;
    if (segment.File == nullptr)
        out.Write(segment.Bytes, segment.Size);
    else if (!WriteMappedSegment(out, segment))
        return SaveResult::NotWritten;  // the file lost records: the output is discarded
    if (!out.Commit()) return SaveResult::NotWritten;
    return SaveResult::Saved;
}

// The loaded records of the segment, or NoRecords / NoFileLoaded.
SaveResult ChooseSegment(int segmentStart, int segmentEnd, SegmentBytes *segment) {
    if (!IsFileLoaded()) return SaveResult::NoFileLoaded;
    int first = 0;
    int count = 0;
    SegmentRange(segmentStart, segmentEnd, &first, &count);
    // An empty file would pass for a flight that holds nothing.
    if (count == 0) return SaveResult::NoRecords;
    segment->Bytes = RecordAt(first);
    // The file was cut short below the segment's first record: it is closed now.
    if (segment->Bytes == nullptr) return SaveResult::NoFileLoaded;
    segment->Size = static_cast<std::size_t>(count) * DataPointSize;
    if (Kind == StoreKind::Mapping) {
        segment->File = Mapped;
        segment->EndOffset = (static_cast<std::int64_t>(first) + count) * DataPointSize;
    }
    return SaveResult::Saved;
}

// ---- The worker thread ---------------------------------------------------------

// The saves started and not yet finished, in order, and the results not yet
// taken; the worker writes one after the other and makes no host call.
struct SaveJob {
    std::string Path;
    SegmentBytes Segment;
};
std::mutex SaveLock;
std::condition_variable SaveChanged;
std::deque<SaveJob> Waiting;
std::deque<SaveResult> Finished;
int Unfinished = 0;
bool WorkerStopping = false;
std::thread Worker;

void RunSaves() {
    std::unique_lock<std::mutex> hold(SaveLock);
    for (;;) {
        SaveChanged.wait(hold, [] { return WorkerStopping || !Waiting.empty(); });
        if (Waiting.empty()) return;
        SaveJob job = std::move(Waiting.front());
        Waiting.pop_front();
        hold.unlock();
        const SaveResult result = WriteSegment(job.Path.c_str(), job.Segment);
        job.Segment.File.reset();  // the last save of a file no longer loaded unmaps it
        hold.lock();
        Finished.push_back(result);
        --Unfinished;
        SaveChanged.notify_all();
    }
}

void StopWorker() {
    if (!Worker.joinable()) return;
    {
        const std::lock_guard<std::mutex> hold(SaveLock);
        WorkerStopping = true;
    }
    SaveChanged.notify_all();
    Worker.join();
    WorkerStopping = false;
}

}  // namespace

void StartDataFileStore(StoreKind kind) {
    Kind = kind;
    // Zeroed, so that no record is ever read uninitialised.
    if (kind == StoreKind::Buffer) DataPointBuffer = static_cast<unsigned char *>(std::calloc(kBufferBytes, 1));
}

void StopDataFileStore() {
    WaitForSegmentSaves();
    StopWorker();
    CloseDataFile();
    std::free(DataPointBuffer);
    DataPointBuffer = nullptr;
    const std::lock_guard<std::mutex> hold(SaveLock);
    Finished.clear();
}

void CloseDataFile() {
    if (DataFile != nullptr) std::fclose(DataFile);
    DataFile = nullptr;
    Mapped.reset();
}

bool IsFileLoaded() { return DataFile != nullptr || Mapped != nullptr; }

int MostRecordsLoadedWhole() { return Kind == StoreKind::Buffer ? MaxDataPoints : INT32_MAX; }

int LastRecordIndex() { return LastRecord; }

const unsigned char *RecordAt(int index) {
    if (index < 0 || index > LastRecord) return nullptr;
    const std::size_t offset = static_cast<std::size_t>(index) * DataPointSize;
    if (Kind == StoreKind::Buffer) return DataPointBuffer == nullptr ? nullptr : DataPointBuffer + offset;
    if (Mapped == nullptr) return nullptr;
    if (!StillHolds(*Mapped, static_cast<std::int64_t>(index) + 1)) {
        CutShort = true;
        CloseDataFile();
        return nullptr;
    }
    return Mapped->Bytes + offset;
}

bool WasFileCutShort() { return CutShort; }

LoadResult LoadDataFile(const char *path) {
    CloseDataFile();
    CutShort = false;
    return Kind == StoreKind::Buffer ? LoadIntoBuffer(path) : LoadByMapping(path);
}

SaveResult SaveSegmentFile(const char *path, int segmentStart, int segmentEnd) {
    SegmentBytes segment;
    const SaveResult chosen = ChooseSegment(segmentStart, segmentEnd, &segment);
    if (chosen != SaveResult::Saved) return chosen;
    return WriteSegment(path, segment);
}

SaveResult StartSegmentSave(const char *path, int segmentStart, int segmentEnd) {
    if (Kind == StoreKind::Buffer) return SaveSegmentFile(path, segmentStart, segmentEnd);
    SaveJob job{path, {}};
    const SaveResult chosen = ChooseSegment(segmentStart, segmentEnd, &job.Segment);
    if (chosen != SaveResult::Saved) return chosen;
    // Started before the save is queued: a thread that cannot start leaves nothing waiting.
    if (!Worker.joinable()) Worker = std::thread(RunSaves);
    {
        const std::lock_guard<std::mutex> hold(SaveLock);
        Waiting.push_back(std::move(job));
        ++Unfinished;
    }
    SaveChanged.notify_all();
    return SaveResult::Started;
}

bool IsSegmentSaveRunning() {
    const std::lock_guard<std::mutex> hold(SaveLock);
    return Unfinished > 0;
}

bool TakeFinishedSave(SaveResult *result) {
    const std::lock_guard<std::mutex> hold(SaveLock);
    if (Finished.empty()) return false;
    *result = Finished.front();
    Finished.pop_front();
    return true;
}

void WaitForSegmentSaves() {
    std::unique_lock<std::mutex> hold(SaveLock);
    SaveChanged.wait(hold, [] { return Unfinished == 0; });
}

}  // namespace tarnwick
