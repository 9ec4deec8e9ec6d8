#pragma once
// The loaded data file: its records in one buffer, and loading and saving.
#include <cstdio>

#include "data/data_point.h"

namespace tarnwick {

constexpr int MaxDataPoints = 250000;

// MaxDataPoints records; null when the block could not be allocated.
extern unsigned char *DataPointBuffer;
// The open loaded file; non-null means a file is loaded.
extern std::FILE *DataFile;
// Index of the last loaded record; -1 for a file with no whole record.
extern int LastRecord;

// Allocates DataPointBuffer (at start) and frees it (at stop). Allocation
// failure leaves it null; loads then say there is not enough memory.
void AllocateDataPointBuffer();
void FreeDataPointBuffer();
// Closes DataFile if it is open.
void CloseDataFile();

// What a load did. Only Loaded and LoadedFirstPart leave a file loaded.
enum class LoadResult {
    Loaded,
    LoadedFirstPart,  // longer than MaxDataPoints: the first MaxDataPoints records
    NotOpened,        // missing, unreadable, or not a regular file
    NoMemory,         // DataPointBuffer could not be allocated
    ReadFailed,       // LastRecord counts the records read before the failure
};
LoadResult LoadDataFile(const char *path);
inline bool IsLoaded(LoadResult result) {
    return result == LoadResult::Loaded || result == LoadResult::LoadedFirstPart;
}
// Number of whole records in DataFile; 0 when none or no file is open.
int CountDataPoints();

// What a segment save did; the target is replaced whole or left untouched.
enum class SaveResult { Saved, NoFileLoaded, NotCreated, NotWritten };
// Writes records segmentStart-1 .. segmentEnd-1 of the loaded file, the part
// of that range inside the file.
SaveResult SaveSegmentFile(const char *path, int segmentStart, int segmentEnd);

// The record at index (0 <= index <= LastRecord) inside DataPointBuffer.
const unsigned char *RecordAt(int index);

}  // namespace tarnwick
