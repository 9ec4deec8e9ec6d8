#pragma once
// The data windows' number text: exactly the C library's "%f", written
// without the library's formatter, which is slow for the 75 values shown on
// every playback step.

namespace tarnwick {

// The "%f" text of value into out (size bytes, at least 2), cut as snprintf
// cuts it; never overflows.
void FormatValue(double value, char *out, int size);

}  // namespace tarnwick
