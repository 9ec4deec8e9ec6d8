#pragma once
// Watches the heap blocks every part of the test process asks for, the
// plug-in loaded into it included: the largest block since the watch was
// last cleared.
#include <cstddef>

namespace tarnwick::test {

// False where the heap cannot be watched (the reason in WhyHeapIsNotWatched()).
bool IsHeapWatched();
const char *WhyHeapIsNotWatched();
// Forgets the blocks asked for so far.
void ClearHeapWatch();
// The size of the largest block asked for since ClearHeapWatch(), in bytes.
std::size_t LargestHeapBlock();

}  // namespace tarnwick::test
