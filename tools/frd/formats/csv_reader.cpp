#include "formats/csv_reader.h"

#include <algorithm>
#include <cstring>

#include "failure.h"

namespace tarnwick::frd {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

const char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string OnLine(int line) { return "line " + std::to_string(line); }

// A record without quotes, in one pass: each cell up to its comma, trimmed.
void SplitPlainRecord(std::string_view record, std::vector<std::string_view> &cells) {
    const char *at = record.data();
    const char *const end = at + record.size();
    while (true) {
        const char *stop = at;
        while (stop < end && *stop != ',') ++stop;
        const char *first = at, *last = stop;
        while (first < last && IsBlank(*first)) ++first;
        while (last > first && IsBlank(last[-1])) --last;
        cells.emplace_back(first, static_cast<std::size_t>(last - first));
        if (stop == end) return;
        at = stop + 1;
    }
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

// Moves the unread bytes to the front, grows the buffer when they fill it,
// and reads what the stream has; false when it has nothing more.
bool CsvReader::ReadMore() {
    if (atEnd_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        if (buffer_.size() >= kLongestCsvRecordBytes)
            throw Failure(OnLine(nextLine_) + " is longer than " + std::to_string(kLongestCsvRecordBytes >> 20) +
                          " MB without a line break: this is not CSV text");
        buffer_.resize(buffer_.size() * 2);
    }
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    const std::size_t got = static_cast<std::size_t>(in_.gcount());
    end_ += got;
    if (got == 0 || !in_) atEnd_ = true;
    if (in_.bad()) throw Failure(OnLine(nextLine_) + ": the input cannot be read");
    return got > 0;
}

// Finds the end of the next record: the first line break outside quotes.
// Its bytes are then buffer_[begin_, begin_ + *length); false at the end of
// the input.
bool CsvReader::FindRecord(std::size_t *length) {
    // Most records are one line without quotes: found with one byte search;
    // whether the line holds a quote is looked at only when it matters (Settle).
    while (true) {
        const char *from = buffer_.data() + begin_;
        const char *newline = static_cast<const char *>(std::memchr(from, '\n', end_ - begin_));
        if (newline != nullptr) {
            *length = static_cast<std::size_t>(newline - from) + 1;
            quotesLookedAt_ = false;
            return true;
        }
        if (!ReadMore()) {
            if (end_ == begin_) return false;
            *length = end_ - begin_;
            quotesLookedAt_ = false;
            return true;
        }
    }
}

// The same for a record with quotes: a quote opens a quoted cell only at the
// cell's start (after blanks); elsewhere it is a character of the cell.
bool CsvReader::FindQuotedRecord(std::size_t *length) {
    bool inQuotes = false, cellStart = true;
    std::size_t i = 0;
    while (true) {
        const char *record = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        for (; i < size; ++i) {
            const char c = record[i];
            if (inQuotes) {
                if (c != '"') continue;
                if (i + 1 == size && !atEnd_) break;  // is the quote doubled? read on
                if (i + 1 < size && record[i + 1] == '"') {
                    ++i;
                } else {
                    inQuotes = false;
                }
                continue;
            }
            if (c == '\n') {
                *length = i + 1;
                return true;
            }
            if (c == ',') {
                cellStart = true;
            } else if (c == '"' && cellStart) {
                inQuotes = true;
                cellStart = false;
            } else if (!IsBlank(c)) {
                cellStart = false;
            }
        }
        if (!ReadMore() && i >= end_ - begin_) {
            if (inQuotes) throw Failure(OnLine(nextLine_) + ": a quoted cell is not closed before the end");
            *length = end_ - begin_;
            return true;
        }
    }
}

// The cell whose opening quote is at *at: its text unquoted, *at moved past
// the closing quote.
std::string_view CsvReader::QuotedCell(std::string_view record, std::size_t *at) {
    const std::size_t start = unquoted_.size();
    for (std::size_t i = *at + 1; i < record.size(); ++i) {
        if (record[i] != '"') {
            unquoted_ += record[i];
        } else if (i + 1 < record.size() && record[i + 1] == '"') {
            unquoted_ += '"';
            ++i;
        } else {
            *at = i + 1;
            return std::string_view(unquoted_).substr(start);
        }
    }
    throw Failure(OnLine(line_) + ": a quoted cell is not closed");
}

void CsvReader::SplitRecord(std::string_view record, std::vector<std::string_view> &cells) {
    cells.clear();
    const bool quoted = std::memchr(record.data(), '"', record.size()) != nullptr;  // a text given to Split
    if (!quoted) {
        SplitPlainRecord(record, cells);
        return;
    }
    unquoted_.clear();
    unquoted_.reserve(record.size());  // views into it stay valid
    std::size_t at = 0;
    while (true) {
        std::size_t end = record.find(',', at);
        std::string_view cell = TrimBlanks(record.substr(at, end == std::string_view::npos ? end : end - at));
        if (!cell.empty() && cell.front() == '"') {
            std::size_t after = static_cast<std::size_t>(cell.data() - record.data());
            cell = QuotedCell(record, &after);
            while (after < record.size() && IsBlank(record[after])) ++after;
            if (after < record.size() && record[after] != ',')
                throw Failure(OnLine(line_) + ": text after the closing quote of a cell");
            end = after < record.size() ? after : std::string_view::npos;
        }
        cells.push_back(cell);
        if (end == std::string_view::npos) return;
        at = end + 1;
    }
}

bool CsvReader::NextText(std::string_view *text) {
    if (!started_) {
        started_ = true;
        while (end_ - begin_ < 3 && ReadMore()) {
        }
        if (end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, kByteOrderMark, 3) == 0) begin_ += 3;
    }
    std::size_t length = 0;
    if (!FindRecord(&length)) return false;
    *text = TakeRecord(length, false);
    return true;
}

// The record of `length` bytes at begin_, taken: the line count moved past
// it, its line break cut off.
std::string_view CsvReader::TakeRecord(std::size_t length, bool quoted) {
    std::string_view record(buffer_.data() + begin_, length);
    recordBegin_ = begin_;
    begin_ += length;
    line_ = nextLine_;
    endedByNewline_ = !record.empty() && record.back() == '\n';
    // A line ends at its one line break; a quoted record may hold more.
    nextLine_ += quoted ? static_cast<int>(std::count(record.begin(), record.end(), '\n')) : endedByNewline_ ? 1 : 0;
    if (endedByNewline_) record.remove_suffix(1);
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    return record;
}

bool CsvReader::Settle(std::string_view *text) {
    if (quotesLookedAt_) return std::memchr(text->data(), '"', text->size()) != nullptr;
    quotesLookedAt_ = true;
    if (std::memchr(text->data(), '"', text->size()) == nullptr) return false;
    // A quoted cell may go on past the line's end: the record is found again.
    begin_ = recordBegin_;
    nextLine_ = line_;
    std::size_t length = 0;
    FindQuotedRecord(&length);
    *text = TakeRecord(length, true);
    return true;
}

void CsvReader::Split(std::string_view text, std::vector<std::string_view> &cells) { SplitRecord(text, cells); }

bool CsvReader::Next(std::vector<std::string_view> &cells) {
    std::string_view text;
    if (!NextText(&text)) return false;
    Settle(&text);
    SplitRecord(text, cells);
    return true;
}

bool CsvReader::Next(std::vector<std::string> &cells) {
    if (!Next(views_)) return false;
    cells.resize(views_.size());
    for (std::size_t i = 0; i < views_.size(); ++i) cells[i].assign(views_[i].data(), views_[i].size());
    return true;
}

}  // namespace tarnwick::frd
