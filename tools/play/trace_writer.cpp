/*
 * Writes the trace as comma-separated text through a SafeOutput. The constructor opens it and
 * writes the header, AddRow adds a line for each call, and Commit has to come last to finish the
 * file. Failure to open or commit is thrown with the file's own error text.
 */
#include "trace_writer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "checks.h"
#include "common/number_text.h"

namespace tarnwick::play {
namespace {

// Shortest text that reads back as the same value.
void AppendNumber(std::string &row, double value, ValueKind kind) {
    char text[tarnwick::number_text::kMaxShortest];
    // A Float is narrowed first, so 0.1f gives 0.1 and not the longer 0.10000000149011612 of its
    // double.
    row.append(text, kind == ValueKind::Float ? tarnwick::number_text::WriteShortest(text, static_cast<float>(value))
                                              : tarnwick::number_text::WriteShortest(text, value));
}

}  // namespace

TraceWriter::TraceWriter(const std::filesystem::path &path) : file_(path.string(), tarnwick::OutputRules{}) {
    if (!file_.IsOpen()) throw std::runtime_error(file_.Error());
    std::string header = "time_s,data_point";
    for (const CheckedDataref &dataref : kCheckedDatarefs) header += "," + CheckedName(dataref);
    header += "\n";
    file_.Write(header.data(), header.size());
}

void TraceWriter::AddRow(double seconds, long dataPoint, const SimulatorValues &received) {
    row_.clear();
    // The clock sums float intervals: microseconds are all it means.
    AppendNumber(row_, std::round(seconds * 1e6) / 1e6, ValueKind::Double);
    row_ += ',';
    row_ += std::to_string(dataPoint);
    // Same order as the header's loop, which keeps values under their names.
    for (std::size_t i = 0; i < kCheckedCount; ++i) {
        row_ += ',';
        // The made flag matters for a first value of 0: it equals the initial value bit for bit,
        // and without the flag its column would stay empty.
        LastText &last = last_[i];
        // Bitwise: NaNs and signed zeros keep their own text.
        if (!last.made || std::memcmp(&last.value, &received[i], sizeof(double)) != 0) {
            last.text.clear();
            AppendNumber(last.text, received[i], kCheckedDatarefs[i].kind);
            last.value = received[i];
            last.made = true;
        }
        row_ += last.text;
    }
    row_ += '\n';
    file_.Write(row_.data(), row_.size());
}

void TraceWriter::Commit() {
    if (!file_.Commit()) throw std::runtime_error(file_.Error());
}

}  // namespace tarnwick::play
