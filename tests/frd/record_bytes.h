#pragma once
// Values read from record bytes at explicit offsets, independent of the
// tool's own field table.
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarnwick::test {

constexpr int kRecord = 772;

template <typename T>
T At(const std::vector<unsigned char> &bytes, int record, int offset) {
    T value;
    std::memcpy(&value, bytes.data() + static_cast<std::size_t>(record) * kRecord + offset, sizeof value);
    return value;
}

template <typename T>
void Put(std::vector<unsigned char> &bytes, int record, int offset, T value) {
    std::memcpy(bytes.data() + static_cast<std::size_t>(record) * kRecord + offset, &value, sizeof value);
}

}  // namespace tarnwick::test
