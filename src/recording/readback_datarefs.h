#pragma once
// Which simulator dataref holds which member of a read-back frame: the
// datarefs the writer fills, as X-Plane 11 or 12 holds them, and those that
// hold the record's other fields. One table, read by the recorder and set
// by whatever flies a flight as the simulator's own.
#include <cstddef>

#include "playback/simulator_frame.h"

namespace tarnwick {

enum class ReadBackType { Double, Float, Int, FloatArray, IntArray };

// Count values of one dataref, from element FirstElement on, into the
// read-back frame at byte Offset, each next one Stride bytes further on
// (doubles, floats or 32-bit ints as Type says).
struct ReadBackDataref {
    const char *Name;        // the name up to X-Plane 11
    const char *InXPlane12;  // the name in X-Plane 12, or null where 12 has none the writer uses
    ReadBackType Type;
    int FirstElement;
    int Count;
    std::size_t Offset;
    std::size_t Stride;
};

extern const ReadBackDataref ReadBackDatarefs[];
extern const int ReadBackDatarefCount;

// The name a row is held under in this simulator; null where it has none.
const char *ReadBackName(const ReadBackDataref &row, bool xplane12);

// The value of element i (0 to Count - 1) of a row in a read-back frame.
double ReadBackValue(const FrameReadBack &readBack, const ReadBackDataref &row, int i);
// Sets element i of a row in a read-back frame.
void SetReadBackValue(FrameReadBack &readBack, const ReadBackDataref &row, int i, double value);

}  // namespace tarnwick
