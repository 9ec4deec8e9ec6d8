#pragma once
// Comma-separated text, line by line: cells trimmed of blanks, quoted cells
// unquoted ("" inside a quoted cell is one quote), as spreadsheets write them.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace frd {

class CsvReader {
public:
    explicit CsvReader(std::istream &in) : in_(in) {}

    // Reads the next line into cells; false at the end of the input.
    bool Next(std::vector<std::string> &cells);
    // Of the line last read: its number (from 1), whether a newline ended it,
    // and whether its quotes were balanced.
    int LineNumber() const { return line_; }
    bool EndedByNewline() const { return endedByNewline_; }
    bool QuotesBalanced() const { return balanced_; }

private:
    std::istream &in_;
    std::string text_;
    int line_ = 0;
    bool endedByNewline_ = true;
    bool balanced_ = true;
};

// Splits one line; false when a quote is not closed (the rest of the line is
// then the last cell).
bool SplitCsvLine(std::string_view line, std::vector<std::string> &cells);
std::string_view TrimBlanks(std::string_view text);
// Case-insensitive equality of ASCII names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace frd
