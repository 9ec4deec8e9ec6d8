#pragma once
// Records from CSV whose first line names the columns (frd make).
#include <cstdint>
#include <functional>
#include <istream>

namespace tarnwick::frd {

// Hands out one record per row; throws Failure naming the line and column of
// the first bad cell. Fields the header does not name are 0.
std::int64_t ReadCsvRecords(std::istream &in, const std::function<void(const unsigned char *)> &record);

}  // namespace tarnwick::frd
