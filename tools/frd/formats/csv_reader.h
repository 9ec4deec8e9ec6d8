#pragma once
// Comma-separated text as RFC 4180 has it: records end at a line break
// outside quotes; a cell in double quotes may hold commas, line breaks and
// doubled quotes (one quote each), and nothing but blanks may follow its
// closing quote. Blanks around a cell are trimmed, as spreadsheets and data
// loggers pad them; a quote inside a cell that does not begin with one is a
// character of the cell (data loggers write key="value" cells). A byte-order mark at the start is
// skipped. Any stream is read (a pipe, standard input), in pieces: memory is
// the longest record, not the input.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::frd {

// A record longer than this is not CSV text (an input of zero bytes, say).
constexpr std::size_t kLongestCsvRecordBytes = 1 << 20;

class CsvReader {
public:
    explicit CsvReader(std::istream &in) : in_(in) {}

    // Reads the next record into cells; false at the end of the input.
    // Throws Failure naming the line on a quote that is not closed, text
    // after a closing quote, or a record longer than kLongestCsvRecordBytes.
    bool Next(std::vector<std::string> &cells);
    // The same, the cells as views valid until the next call: no copies.
    bool Next(std::vector<std::string_view> &cells);
    // For readers that parse a record in place: the next line's text (no
    // line break), false at the end. A line that parses whole as plain cells
    // holds no quote and is the record. Otherwise Settle makes the text the
    // whole record (a quoted cell may hold line breaks) and tells whether it
    // holds a quote; Split then makes its cells, as Next does.
    bool NextText(std::string_view *text);
    bool Settle(std::string_view *text);
    void Split(std::string_view text, std::vector<std::string_view> &cells);
    // Of the record last read: the line it began on (from 1), and whether a
    // line break ended it (not so for the input's last line, perhaps cut off).
    int LineNumber() const { return line_; }
    bool EndedByNewline() const { return endedByNewline_; }

private:
    bool FindRecord(std::size_t *length);
    bool FindQuotedRecord(std::size_t *length);
    bool ReadMore();
    std::string_view TakeRecord(std::size_t length, bool quoted);
    void SplitRecord(std::string_view record, std::vector<std::string_view> &cells);
    std::string_view QuotedCell(std::string_view record, std::size_t *at);

    std::istream &in_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t begin_ = 0, end_ = 0;  // the unread bytes in buffer_
    bool atEnd_ = false, started_ = false;
    std::string unquoted_;  // the text of quoted cells, unquoted
    std::vector<std::string_view> views_;
    int line_ = 0, nextLine_ = 1;
    bool endedByNewline_ = true;
    bool quotesLookedAt_ = false;  // whether Settle has seen the last text
    std::size_t recordBegin_ = 0;  // where in buffer_ the last text began
};

std::string_view TrimBlanks(std::string_view text);
// Case-insensitive equality of ASCII names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace tarnwick::frd
