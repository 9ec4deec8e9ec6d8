/*
 * Gives each element of a flight record's fields a named column and converts it between the
 * record's raw bytes, text and double. The column table is built once from DataPointFields and
 * sorted by offset; the other functions take a column and a record pointer and touch only that
 * column's bytes. ParsePlainRow is the quick way through a whole comma-separated row and gives up
 * on anything unusual, which ParseValue can then handle cell by cell.
 */
#include "record_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/number_text.h"

namespace tarnwick::frd {

using tarnwick::DataPointField;
using tarnwick::FieldType;

namespace {

// Arrays indexed by something other than the engine.
bool IsPerEngine(const DataPointField &field) {
    // An array with one element per engine slot is taken as indexed by engine. NormalForce has to
    // be excluded by name, because its length alone would make it look like one.
    return field.Count == tarnwick::EngineSlots && std::strcmp(field.Name, "NormalForce") != 0;
}

// Numbers in names start at 1: element 0 of a per-engine field F is "Engine1.F", element 0 of
// NormalForce is "NormalForce1", and a single value keeps its bare name.
std::string ColumnName(const DataPointField &field, int element) {
    if (field.Count == 1) return field.Name;
    const std::string number = std::to_string(element + 1);
    if (IsPerEngine(field)) return "Engine" + number + "." + field.Name;
    return field.Name + number;
}

std::vector<RecordColumn> BuildColumns() {
    std::vector<RecordColumn> columns;
    for (int i = 0; i < tarnwick::DataPointFieldCount; ++i) {
        const DataPointField &field = tarnwick::DataPointFields[i];
        // Stride is the distance between elements and may exceed their size: with offset 100 and
        // stride 8, element 2 lies at 116. The column keeps a pointer into the static field table.
        for (int k = 0; k < field.Count; ++k)
            columns.push_back({ColumnName(field, k), &field, k, field.Offset + k * field.Stride,
                               tarnwick::FieldTypeSize(field.Type)});
    }
    // Elements of different arrays can interleave in the record, so the order of the field table
    // is not the byte order; sorting makes the columns follow the record.
    std::sort(columns.begin(), columns.end(),
              [](const RecordColumn &a, const RecordColumn &b) { return a.Offset < b.Offset; });
    return columns;
}

// Copies through memcpy because a field's address in the byte buffer need not be aligned for its
// type, and a pointer cast would break the aliasing rules.
template <typename Bits>
Bits LoadBits(const unsigned char *at) {
    Bits bits = 0;
    std::memcpy(&bits, at, sizeof bits);
    return bits;
}

template <typename Bits>
void StoreBits(Bits bits, unsigned char *at) {
    std::memcpy(at, &bits, sizeof bits);
}

// NaNs keep their exact bits: the usual quiet NaN reads "nan" or "-nan",
// any other as "nan(0x...)" with the whole bit pattern in hex.
template <typename Real, typename Bits>
char *FormatNan(Bits bits, char *out) {
    constexpr Bits kSign = Bits(1) << (sizeof(Bits) * 8 - 1);
    const Real quiet = std::numeric_limits<Real>::quiet_NaN();
    const Bits quietBits = LoadBits<Bits>(reinterpret_cast<const unsigned char *>(&quiet));
    // Compared without the sign bit, so both signs of the usual NaN get the short form. For a
    // float whose quiet NaN is 7fc00000, ffc00000 reads "-nan" and 7fc00001 reads
    // "nan(0x7fc00001)"; the hex form already contains the sign.
    if ((bits & ~kSign) == quietBits) {
        if (bits & kSign) *out++ = '-';
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    std::memcpy(out, "nan(0x", 6);
    out = std::to_chars(out + 6, out + kMaxValueText, bits, 16).ptr;
    *out++ = ')';
    return out;
}

template <typename Real, typename Bits>
char *FormatReal(const unsigned char *at, char *out) {
    const Bits bits = LoadBits<Bits>(at);
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) return FormatNan<Real>(bits, out);
    return tarnwick::number_text::WriteShortest(out, value);
}

template <typename Real, typename Bits>
bool ParseNanBits(std::string_view text, Bits *bits) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text == "nan") {
        const Real quiet = std::numeric_limits<Real>::quiet_NaN();
        std::memcpy(bits, &quiet, sizeof *bits);
        if (negative) *bits |= Bits(1) << (sizeof(Bits) * 8 - 1);
        return true;
    }
    // A minus is refused before the hex form, since the pattern carries its own sign bit.
    if (negative || text.size() < 7 || text.substr(0, 6) != "nan(0x" || text.back() != ')') return false;
    const char *first = text.data() + 6;
    const char *last = text.data() + text.size() - 1;
    const auto result = std::from_chars(first, last, *bits, 16);
    Real value;
    std::memcpy(&value, bits, sizeof value);
    // The digits must fill the parentheses and really spell a NaN: 3f800000 is 1.0 as a float and
    // is refused. *bits may already be changed when this returns false, so callers use it only on
    // success.
    return result.ec == std::errc() && result.ptr == last && std::isnan(value);
}

template <typename Real, typename Bits>
bool ParseReal(std::string_view text, unsigned char *at) {
    Real value;
    // A NaN accepted by the number parser still goes on to ParseNanBits, because only that keeps
    // the exact bits.
    if (tarnwick::number_text::ReadWhole(text, value) && !std::isnan(value)) {
        std::memcpy(at, &value, sizeof value);
        return true;
    }
    // NaNs keep the bits the text names ("nan", "-nan", "nan(0xBITS)").
    Bits bits = 0;
    if (!ParseNanBits<Real>(text, &bits)) return false;
    StoreBits(bits, at);
    return true;
}

template <typename Int>
bool ParseInteger(std::string_view text, unsigned char *at) {
    Int value;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: for an 8-bit field "256" fails, and so does "12
    // " with its trailing space.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    StoreBits(value, at);
    return true;
}

template <typename Int>
char *FormatInteger(const unsigned char *at, char *out) {
    return std::to_chars(out, out + kMaxValueText, LoadBits<Int>(at)).ptr;
}

template <typename Int>
void WriteInteger(double value, unsigned char *at) {
    // NaN becomes 0 and halves round away from zero. Clamping has to precede the cast, which is
    // undefined for values outside the type: 300.4 is stored as 255 in an 8-bit field.
    double rounded = std::isnan(value) ? 0.0 : std::round(value);
    rounded = std::clamp(rounded, static_cast<double>(std::numeric_limits<Int>::min()),
                         static_cast<double>(std::numeric_limits<Int>::max()));
    StoreBits(static_cast<Int>(rounded), at);
}

// Tests bits, not values: negative zero has its sign bit set, so it takes the full formatting path
// and is not flattened to "0".
bool IsZero(const unsigned char *at, int size) {
    switch (size) {
    case 8: return LoadBits<std::uint64_t>(at) == 0;
    case 4: return LoadBits<std::uint32_t>(at) == 0;
    case 2: return LoadBits<std::uint16_t>(at) == 0;
    default: return *at == 0;
    }
}

}  // namespace

// Built on first use and never changed afterwards, so pointers into it, such as those from
// FindRecordColumn, stay valid until the program ends.
const std::vector<RecordColumn> &RecordColumns() {
    static const std::vector<RecordColumn> columns = BuildColumns();
    return columns;
}

const RecordColumn *FindRecordColumn(std::string_view name) {
    for (const RecordColumn &column : RecordColumns())
        if (column.Name == name) return &column;
    return nullptr;
}

// Writes no terminator and returns the end of the text; out needs room for kMaxValueText
// characters.
char *FormatValue(const RecordColumn &column, const unsigned char *record, char *out) {
    const unsigned char *at = record + column.Offset;
    // Most values of a flight are zero: their bits alone tell.
    if (IsZero(at, column.Size)) {
        *out = '0';
        return out + 1;
    }
    switch (column.Field->Type) {
    case FieldType::Double: return FormatReal<double, std::uint64_t>(at, out);
    case FieldType::Float: return FormatReal<float, std::uint32_t>(at, out);
    case FieldType::Int32: return FormatInteger<std::int32_t>(at, out);
    case FieldType::Int16: return FormatInteger<std::int16_t>(at, out);
    case FieldType::UInt8: return FormatInteger<std::uint8_t>(at, out);
    }
    return out;
}

// Returns false for text that does not fit the field's type and then leaves the record as it was.
bool ParseValue(const RecordColumn &column, std::string_view text, unsigned char *record) {
    unsigned char *at = record + column.Offset;
    switch (column.Field->Type) {
    case FieldType::Double: return ParseReal<double, std::uint64_t>(text, at);
    case FieldType::Float: return ParseReal<float, std::uint32_t>(text, at);
    case FieldType::Int32: return ParseInteger<std::int32_t>(text, at);
    case FieldType::Int16: return ParseInteger<std::int16_t>(text, at);
    case FieldType::UInt8: return ParseInteger<std::uint8_t>(text, at);
    }
    return false;
}

namespace {

template <typename Real>
const char *LeadingReal(const char *first, const char *last, unsigned char *at) {
    Real value;
#if defined(__cpp_lib_to_chars)
    // The C++ library's own parse, inline: this is the loop over every cell.
    const auto result = std::from_chars(first, last, value);
    const char *end = result.ec == std::errc() ? result.ptr : nullptr;
#else
    const char *end = tarnwick::number_text::ReadLeading(first, last, value);
#endif
    // NaN is left to ParseValue, which restores its exact bits.
    if (end == nullptr || std::isnan(value)) return nullptr;
    std::memcpy(at, &value, sizeof value);
    return end;
}

// Digits, after a '-' for a signed type, as from_chars reads them; null for
// anything else (more than 12 digits included): ParseValue then decides.
template <typename Int>
const char *LeadingInteger(const char *first, const char *last, unsigned char *at) {
    const char *p = first;
    const bool negative = std::numeric_limits<Int>::is_signed && p < last && *p == '-';
    if (negative) ++p;
    const char *const digits = p;
    std::int64_t value = 0;
    while (p < last && *p >= '0' && *p <= '9' && p - digits < 12) value = value * 10 + (*p++ - '0');
    // Stopping at 12 digits keeps the sum far inside 64 bits, so the range check below sees the
    // true value. A digit still waiting means the number was longer.
    if (p == digits || (p < last && *p >= '0' && *p <= '9')) return nullptr;
    if (negative) value = -value;
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) return nullptr;
    StoreBits(static_cast<Int>(value), at);
    return p;
}

const char *ParseLeadingValue(PlainCell cell, const char *first, const char *last, unsigned char *record) {
    unsigned char *at = record + cell.Offset;
    switch (cell.Type) {
    case FieldType::Double: return LeadingReal<double>(first, last, at);
    case FieldType::Float: return LeadingReal<float>(first, last, at);
    case FieldType::Int32: return LeadingInteger<std::int32_t>(first, last, at);
    case FieldType::Int16: return LeadingInteger<std::int16_t>(first, last, at);
    case FieldType::UInt8: return LeadingInteger<std::uint8_t>(first, last, at);
    }
    return nullptr;
}

}  // namespace

// The cells must be given in the order the row has them, since ParsePlainRow matches them by
// position alone.
PlainRowLayout MakePlainRowLayout(const std::vector<const RecordColumn *> &columns) {
    PlainRowLayout layout;
    for (const RecordColumn *column : columns) layout.push_back({column->Field->Type, column->Offset});
    return layout;
}

// Each cell is stored as soon as it is read, so a row refused halfway has already changed the
// record for the cells before the bad one. Commas must follow values directly: with two integer
// cells "1,2" passes, while "1, 2", "1" and "1,2,3" return false.
bool ParsePlainRow(std::string_view row, const PlainRowLayout &layout, unsigned char *record) {
    const char *at = row.data();
    const char *const end = at + row.size();
    const std::size_t count = layout.size();
    for (std::size_t c = 0; c < count; ++c) {
        at = ParseLeadingValue(layout[c], at, end, record);
        if (at == nullptr) return false;
        if (c + 1 < count) {
            if (at == end || *at != ',') return false;
            ++at;
        }
    }
    return at == end;
}

double ReadValue(const RecordColumn &column, const unsigned char *record) {
    const unsigned char *at = record + column.Offset;
    switch (column.Field->Type) {
    case FieldType::Double: return LoadBits<double>(at);
    case FieldType::Float: return LoadBits<float>(at);
    case FieldType::Int32: return LoadBits<std::int32_t>(at);
    case FieldType::Int16: return LoadBits<std::int16_t>(at);
    case FieldType::UInt8: return LoadBits<std::uint8_t>(at);
    }
    return 0.0;
}

// The reverse of ReadValue, though narrower fields lose detail: floats round to the nearest they
// can hold, integers round and clamp.
void WriteValue(const RecordColumn &column, double value, unsigned char *record) {
    unsigned char *at = record + column.Offset;
    switch (column.Field->Type) {
    case FieldType::Double: StoreBits(value, at); break;
    case FieldType::Float: StoreBits(static_cast<float>(value), at); break;
    case FieldType::Int32: WriteInteger<std::int32_t>(value, at); break;
    case FieldType::Int16: WriteInteger<std::int16_t>(value, at); break;
    case FieldType::UInt8: WriteInteger<std::uint8_t>(value, at); break;
    }
}

}  // namespace tarnwick::frd
