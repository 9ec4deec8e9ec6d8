// The datarefs of a simulator version's published list, read from its table
// text when the host starts.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dataref_store.h"

namespace simhost {
namespace {

// Reads a tab-separated table and passes each usable row on to DatarefStore::Publish.
// AddPublishedDatarefs walks the text line by line, Fields cuts a line at its tabs, and ParseType
// and ParseStatus turn columns into the store's terms. A row with fewer than three fields or an
// unknown base type is passed over, so one odd row does not stop the rest.
struct ParsedType {
    int types = 0;
    int arraySize = 1;
};

// "float", "double", "int[20]", "float[16][4][10]" (flattened), "byte[500]", "byte[]".
ParsedType ParseType(const std::string &text) {
    ParsedType parsed;
    // Without a bracket find gives npos, and substr then takes the whole text as the base.
    const std::size_t bracket = text.find('[');
    const std::string base = text.substr(0, bracket);
    const bool array = bracket != std::string::npos;
    if (base == "int")
        parsed.types = array ? kIntArrayType : kIntType;
    else if (base == "float")
        parsed.types = array ? kFloatArrayType : kFloatType;
    else if (base == "double")
        parsed.types = kDoubleType;
    else if (base == "byte")
        parsed.types = kByteArrayType;
    if (!array) return parsed;
    // Dimensions multiply: "float[16][4][10]" gives 16 * 4 * 10 = 640. Empty brackets read as 0,
    // so "byte[]" gets array size 0.
    long size = 1;
    for (std::size_t at = bracket; at != std::string::npos; at = text.find('[', at + 1))
        size *= std::strtol(text.c_str() + at + 1, nullptr, 10);
    parsed.arraySize = static_cast<int>(size);
    return parsed;
}

DatarefStatus ParseStatus(const std::string &text) {
    // An empty or unknown status counts as Current.
    if (text == "deprecated") return DatarefStatus::Deprecated;
    if (text == "replaced") return DatarefStatus::Replaced;
    return DatarefStatus::Current;
}

// The tab-separated fields of one line.
std::vector<std::string> Fields(const char *line, const char *end) {
    std::vector<std::string> fields;
    const char *start = line;
    for (const char *at = line;; ++at) {
        // The end test comes first, so the character at end is not read. A tab just before end
        // still yields a last, empty field.
        if (at == end || *at == '\t') {
            fields.emplace_back(start, at);
            if (at == end) break;
            start = at + 1;
        }
    }
    return fields;
}

}  // namespace

void AddPublishedDatarefs(DatarefStore &store, const char *table) {
    bool header = true;
    for (const char *line = table; *line != '\0';) {
        const char *end = std::strchr(line, '\n');
        if (end == nullptr) end = line + std::strlen(line);
        const char *next = *end == '\0' ? end : end + 1;
        if (end > line && end[-1] == '\r') --end;
        // Blank and # lines go before the header test, so they may stand above the column names.
        if (end == line || *line == '#') {
            line = next;
            continue;
        }
        const std::vector<std::string> fields = Fields(line, end);
        line = next;
        if (header) {  // the column names
            header = false;
            continue;
        }
        if (fields.size() < 3) continue;
        const ParsedType type = ParseType(fields[1]);
        if (type.types == 0) continue;
        // The fifth and sixth columns may be missing; the row then gets the Current status and an
        // empty last argument.
        store.Publish(fields[0], type.types, type.arraySize, fields[2] == "y",
                      ParseStatus(fields.size() > 4 ? fields[4] : ""), fields.size() > 5 ? fields[5] : "");
    }
}

}  // namespace simhost
