// frd dump: records as CSV on standard output.
#include <cstdio>

#include "commands.h"
#include "failure.h"
#include "common/progress.h"
#include "record_columns.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;

namespace {

// The fill level that triggers a write, 1 MiB; the buffer itself is one row larger.
constexpr std::size_t kOutputBuffer = 1 << 20;

// Without --fields the result is every column in table order. With it, the columns keep the order
// of the list, and a name given twice gives two columns.
std::vector<const RecordColumn *> ChosenColumns(const Arguments &args) {
    std::vector<const RecordColumn *> chosen;
    const std::optional<std::string> list = args.Option("--fields");
    if (!list) {
        for (const RecordColumn &column : RecordColumns()) chosen.push_back(&column);
        return chosen;
    }
    std::size_t at = 0;
    // For "A,B" the first turn finds the comma at 1, takes "A" and moves to 2; the second finds no
    // comma, takes "B" and stops. The <= lets the empty name after a trailing comma be looked up
    // like any other.
    while (at <= list->size()) {
        const std::size_t comma = list->find(',', at);
        const std::string name = list->substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const RecordColumn *column = FindRecordColumn(name);
        if (column == nullptr) throw UsageError("unknown field \"" + name + "\" (frd dump --help lists them)");
        chosen.push_back(column);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return chosen;
}

// Output collected in a large buffer and written in big pieces.
class Output {
public:
    // Room for a buffer's worth and one more row of at most `rowBytes`.
    explicit Output(std::size_t rowBytes) : buffer_(kOutputBuffer + rowBytes) {}
    // The caller writes one row from this pointer and hands its end to Commit. Commit leaves used_
    // below kOutputBuffer, so there is room for rowBytes more each time, and no row may be longer
    // than that.
    char *Reserve() { return buffer_.data() + used_; }
    void Commit(char *end) {
        used_ = static_cast<std::size_t>(end - buffer_.data());
        if (used_ >= kOutputBuffer) Flush();
    }
    // Flushes first to keep the order of the output, then writes past the buffer, so the text may
    // be of any length.
    void Append(const std::string &text) {
        Flush();
        Write(text.data(), text.size());
    }
    void Flush() {
        Write(buffer_.data(), used_);
        used_ = 0;
    }

private:
    static void Write(const char *data, std::size_t size) {
        if (size > 0 && std::fwrite(data, 1, size, stdout) != size) throw Failure("cannot write standard output");
    }
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace

int RunDump(Arguments &args) {
    const std::string path = args.Positional("FILE");
    args.Finish();
    const std::vector<const RecordColumn *> columns = ChosenColumns(args);
    RecordFileReader file(path);
    const RecordRange range = PointRange(args, file.Records(), false);
    // Each value takes at most kMaxValueText characters plus one for the comma or newline after
    // it.
    Output out(columns.size() * (kMaxValueText + 1));
    std::string header;
    for (const RecordColumn *column : columns) header += (header.empty() ? "" : ",") + column->Name;
    out.Append(header + "\n");
    Progress progress("dumping " + path, range.Count());
    ForEachChunk(file, range, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        for (std::int64_t i = 0; i < count; ++i) {
            const unsigned char *record = chunk + i * kRecordSize;
            char *cursor = out.Reserve();
            for (const RecordColumn *column : columns) {
                cursor = FormatValue(*column, record, cursor);
                *cursor++ = ',';
            }
            // Turns the comma after the last value into the line end. This needs at least one
            // column, which any list accepted by ChosenColumns gives.
            cursor[-1] = '\n';
            out.Commit(cursor);
        }
        progress.Update(at + count - range.First);
    });
    out.Flush();
    // The C library may still hold bytes that fwrite accepted, so a full disk or closed pipe may
    // show only here.
    if (std::fflush(stdout) != 0) throw Failure("cannot write standard output");
    if (file.TrailingBytes() > 0)
        Warn(std::to_string(file.TrailingBytes()) +
             " bytes after the last whole record (a partial record) were left out");
    return 0;
}

// FieldListHelp is given as a function, so the field names are not part of this text.
const Command kDumpCommand = {
    "dump",
    "records as CSV",
    "usage: frd dump FILE [--fields A,B,...] [--from N --to M]\n"
    "Writes CSV to standard output: a header of field names, then one line per record, each value\n"
    "in the shortest text that reads back to the same bits (NaNs as nan, -nan or nan(0xBITS)).\n"
    "--from and --to choose data points, counted from 1 as the control window counts them.\n",
    {"--fields", "--from", "--to"},
    RunDump,
    FieldListHelp,
    {}};

}  // namespace tarnwick::frd
