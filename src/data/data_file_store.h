#pragma once
// The loaded data file: its records in one buffer, and loading and saving.
#include "data/data_point.h"

namespace tarnwick {

// The most records a load keeps.
constexpr int MaxDataPoints = 250000;

// Allocates the record buffer (at start; MaxDataPoints records, zeroed).
// Allocation failure leaves none; loads then say there is not enough memory.
void AllocateDataPointBuffer();
// Frees the record buffer (at stop).
void FreeDataPointBuffer();
// Closes the loaded file if one is open.
void CloseDataFile();

// True while a file is loaded.
bool IsFileLoaded();
// Index of the last loaded record; -1 for a file with no whole record.
int LastRecordIndex();
// The 772-byte record at index, or null when there is no such loaded record.
const unsigned char *RecordAt(int index);

// What a load did. Only Loaded and LoadedFirstPart leave a file loaded.
enum class LoadResult {
    Loaded,
    LoadedFirstPart,  // longer than MaxDataPoints: the first MaxDataPoints records
    NotOpened,        // missing, unreadable, or not a regular file
    NoMemory,         // the record buffer could not be allocated
    ReadFailed,       // LastRecordIndex() counts the records read before the failure
};
// Loads the whole file at path into the record buffer, closing the file loaded before.
LoadResult LoadDataFile(const char *path);
// True for the results that leave a file loaded.
inline bool IsLoaded(LoadResult result) {
    return result == LoadResult::Loaded || result == LoadResult::LoadedFirstPart;
}

// What a segment save did; the target is replaced whole or left untouched.
enum class SaveResult {
    Saved,
    NoFileLoaded,
    NoRecords,   // no record of the range lies inside the loaded file: nothing is written
    NotCreated,  // the temporary file beside the target could not be made
    NotWritten,  // writing or moving into place failed
};
// Writes records segmentStart-1 .. segmentEnd-1 of the loaded file, the part
// of that range inside the file.
SaveResult SaveSegmentFile(const char *path, int segmentStart, int segmentEnd);

}  // namespace tarnwick
