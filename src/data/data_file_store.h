#pragma once
// The loaded data file and loading and saving. Below X-Plane 11 its records
// are read into one buffer allocated at start, as the seed did; from X-Plane
// 11 on the file is mapped read-only and read in place, whatever its length,
// and segments are written by a worker thread.
#include "data/data_point.h"

namespace tarnwick {

// The most records a load into the buffer keeps.
constexpr int MaxDataPoints = 250000;

// How the store holds a loaded file.
enum class StoreKind {
    Buffer,   // MaxDataPoints records read into a buffer allocated at start (below X-Plane 11)
    Mapping,  // the file mapped into memory, no buffer (X-Plane 11 and later)
};
// Starts the store (at start). A buffer that cannot be allocated leaves
// none; loads then say there is not enough memory.
void StartDataFileStore(StoreKind kind);
// Waits for the saves still running, closes the loaded file and frees the
// buffer (at stop).
void StopDataFileStore();
// Closes the loaded file if one is open.
void CloseDataFile();
// The most records a file may hold and still load whole: MaxDataPoints into
// the buffer, as many as int counts for a mapping.
int MostRecordsLoadedWhole();

// True while a file is loaded.
bool IsFileLoaded();
// Index of the last loaded record; -1 for a file with no whole record.
int LastRecordIndex();
// The 772-byte record at index, or null when there is no such loaded record.
// A mapped file is checked to still hold the record before each access; one
// that lost it (cut short by another program) is closed, and
// WasFileCutShort() says so.
const unsigned char *RecordAt(int index);
// True when the loaded file was closed because it was cut short, until the next load.
bool WasFileCutShort();

// What a load did. Only Loaded and LoadedFirstPart leave a file loaded.
enum class LoadResult {
    Loaded,
    LoadedFirstPart,  // longer than MaxDataPoints into the buffer: the first MaxDataPoints records
    NotOpened,        // missing, unreadable, or not a regular file
    NoMemory,         // no record buffer, or no room in the address space for the mapping
    ReadFailed,       // LastRecordIndex() counts the records read before the failure
};
// Loads the file at path, closing the file loaded before.
LoadResult LoadDataFile(const char *path);
// True for the results that leave a file loaded.
inline bool IsLoaded(LoadResult result) {
    return result == LoadResult::Loaded || result == LoadResult::LoadedFirstPart;
}

// What a segment save did; the target is replaced whole or left untouched.
enum class SaveResult {
    Saved,
    Started,  // writing on the worker thread: TakeFinishedSave() tells the result later
    NoFileLoaded,
    NoRecords,   // no record of the range lies inside the loaded file: nothing is written
    NotCreated,  // the temporary file beside the target could not be made
    NotWritten,  // writing or moving into place failed
};
// Writes records segmentStart-1 .. segmentEnd-1 of the loaded file, the part
// of that range inside the file, now.
SaveResult SaveSegmentFile(const char *path, int segmentStart, int segmentEnd);
// The same, on the worker thread where the store maps files (Started), at
// once where it holds a buffer. A save started while others run waits for
// them; each sees the file loaded when it was started.
SaveResult StartSegmentSave(const char *path, int segmentStart, int segmentEnd);
// True while a started save has not finished.
bool IsSegmentSaveRunning();
// The result of the oldest finished save not yet taken: false when none.
bool TakeFinishedSave(SaveResult *result);
// Waits until every started save has finished (Quit, disabling, stop).
void WaitForSegmentSaves();

}  // namespace tarnwick
