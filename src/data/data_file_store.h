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

// Returns 1 when the file was opened and read, 0 otherwise.
int LoadDataFile(const char *path);
// 1 when the last failed LoadDataFile already told the user why (not enough
// memory, a failed read); 0 when it only could not open the file, which the
// caller reports.
extern int LoadFailureReported;
// Number of whole records in DataFile; 0 when none or no file is open.
int CountDataPoints();
// Writes records SegmentStart-1 .. SegmentEnd-1; 1 on success.
int SaveSegmentFile(const char *path);

// The record at index (0 <= index <= LastRecord) inside DataPointBuffer.
const unsigned char *RecordAt(int index);

}  // namespace tarnwick
