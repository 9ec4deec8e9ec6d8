/*
 * Splits comma-separated text into trimmed cells, one physical line at a time. CsvReader::Next
 * fetches a line, drops a carriage return at its end and passes it to SplitCsvLine, keeping the
 * line's number and state for the caller to query. A quoted cell cannot run on into the next line:
 * it ends with the line and is reported as unbalanced.
 */
#include "csv_reader.h"

namespace frd {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Changes only A to Z, whatever the locale; bytes of non-ASCII text stay as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a quoted cell starting at the opening quote; returns the position
// after the closing quote, or npos when the line ends inside the quotes.
std::size_t ReadQuoted(std::string_view line, std::size_t at, std::string &cell) {
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            cell += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            // A doubled quote stands for one: "a""b" gives a"b. The extra step skips its second
            // half, which would otherwise close the cell.
            cell += '"';
            ++i;
        } else {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool SplitCsvLine(std::string_view line, std::vector<std::string> &cells) {
    cells.clear();
    std::size_t at = 0;
    while (true) {
        std::size_t end = line.find(',', at);
        std::string_view raw = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        const std::string_view trimmed = TrimBlanks(raw);
        if (!trimmed.empty() && trimmed.front() == '"') {
            std::string cell;
            // The search for a comma may have stopped inside the quotes, so reading restarts from
            // the quote's place in the whole line. In 1,"a,b",2 the raw piece is only "a, yet the
            // cell becomes a,b.
            const std::size_t quoteAt = static_cast<std::size_t>(trimmed.data() - line.data());
            const std::size_t after = ReadQuoted(line, quoteAt, cell);
            if (after == std::string_view::npos) {
                cells.emplace_back(TrimBlanks(cell));
                return false;
            }
            // Anything between the closing quote and the comma belongs to the cell.
            end = line.find(',', after);
            cell += line.substr(after, end == std::string_view::npos ? std::string_view::npos : end - after);
            cells.emplace_back(TrimBlanks(cell));
        } else {
            cells.emplace_back(trimmed);
        }
        // A comma at the very end leads to one more round with an empty rest, so "a," has two
        // cells and an empty line has one.
        if (end == std::string_view::npos) return true;
        at = end + 1;
    }
}

bool CsvReader::Next(std::vector<std::string> &cells) {
    if (!std::getline(in_, text_)) return false;
    ++line_;
    // getline still succeeds on a last line without a newline, but has then reached the end of the
    // input.
    endedByNewline_ = !in_.eof();
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    balanced_ = SplitCsvLine(text_, cells);
    return true;
}

}  // namespace frd
