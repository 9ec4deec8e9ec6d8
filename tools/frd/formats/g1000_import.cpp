/*
 * Turns a G1000 log, already split into named columns and rows, into a flight track with a time in
 * seconds for each row. TrackFromG1000Log first matches the mapping table to the log's columns as
 * Channels, then goes through the rows in order: LogClock gives the time, and each Channel
 * converts its cells or holds its last value. Afterwards it removes channels that never had a
 * value, fills the rows before a first value backwards, and checks values and times. Both LogClock
 * and the Channels carry state from row to row, so rows must be taken in the log's order.
 */
#include "formats/g1000_import.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "formats/csv_reader.h"
#include "failure.h"
#include "formats/g1000_mapping.h"
#include "common/number_text.h"

namespace tarnwick::frd {

namespace {

bool ParseNumber(std::string_view text, double *value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return tarnwick::number_text::ReadWhole(text, *value);
}

// The whole text must be the number: an empty cell, a blank, a plus sign or trailing characters
// make it fail, while a minus sign is accepted.
bool ParseInt(std::string_view text, int *value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits "a<sep>b<sep>c" into three integers.
bool SplitThree(const std::string &text, char separator, int parts[3]) {
    const std::size_t first = text.find(separator);
    // If the first separator is missing, second becomes npos too, and one test covers both.
    const std::size_t second = first == std::string::npos ? first : text.find(separator, first + 1);
    if (second == std::string::npos) return false;
    const std::string_view view(text);
    return ParseInt(view.substr(0, first), &parts[0]) &&
           ParseInt(view.substr(first + 1, second - first - 1), &parts[1]) &&
           ParseInt(view.substr(second + 1), &parts[2]);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at their end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years as well, so that yoe is always 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With m unsigned, adding -3 wraps round to m - 3, so March is month 0 and its first day is
    // day 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves the zero to 1970. For 1970-01-01 the
    // year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::string Quoted(const std::string &text) { return "\"" + text + "\""; }

// The last argument finishes the sentence "... is not", so it needs its article, as in "a number".
[[noreturn]] void BadCell(int line, const std::string &column, const std::string &cell, const char *what) {
    throw Failure("line " + std::to_string(line) + ", column " + Quoted(column) + ": " + Quoted(cell) + " is not " +
                  what);
}

// Used for fields and sources alike. One digit replaces each '#', so engine numbers must stay
// below 10.
std::string WithEngine(const char *pattern, int engine) {
    std::string text = pattern;
    for (char &c : text)
        if (c == '#') c = static_cast<char>('0' + engine);
    return text;
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The log columns a Source names: the first present alternative, or every
// numbered column of a "prefix*".
std::vector<int> FindSourceColumns(const G1000Log &log, const std::string &source) {
    std::vector<int> found;
    // With "CHT*", the columns CHT1 and CHT12 are taken, but not CHT itself or CHT avg, since only
    // digits may follow the prefix and there must be at least one.
    if (!source.empty() && source.back() == '*') {
        const std::string prefix = source.substr(0, source.size() - 1);
        for (std::size_t i = 0; i < log.Names.size(); ++i) {
            const std::string &name = log.Names[i];
            if (name.size() > prefix.size() && SameName(std::string_view(name).substr(0, prefix.size()), prefix) &&
                IsDigits(std::string_view(name).substr(prefix.size())))
                found.push_back(static_cast<int>(i));
        }
        return found;
    }
    std::size_t at = 0;
    // Goes through "a|b|c" from the left and stops at the first name the log has, so the preferred
    // column must be written first.
    while (at <= source.size()) {
        const std::size_t bar = source.find('|', at);
        const std::string name = source.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        const int column = log.Column({name.c_str()});
        if (column >= 0) return {column};
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return found;
}

// One mapped value of the record and the log columns it comes from.
struct Channel {
    const G1000Mapping *Mapping;
    int Engine;  // 0 for values of the aircraft
    // Column indexes in the log, at least one for each channel ResolveChannels returns.
    std::vector<int> Sources;
    int Extra;  // -1: none or absent
    // Set once a value has been converted; until then Last is only a placeholder of 0.
    bool Seen = false;
    double Last = 0.0;
    std::size_t FirstSample = 0;  // the first row with a value
};

std::vector<Channel> ResolveChannels(const G1000Log &log) {
    std::vector<Channel> channels;
    for (int m = 0; m < kG1000MappingCount; ++m) {
        const G1000Mapping &mapping = kG1000Mappings[m];
        const bool perEngine = std::strchr(mapping.Field, '#') != nullptr;
        // One round with engine 0 for values of the aircraft, otherwise one round for each engine
        // from 1 to kLogEngines.
        for (int engine = perEngine ? 1 : 0; engine <= (perEngine ? kLogEngines : 0); ++engine) {
            Channel channel{&mapping, engine, FindSourceColumns(log, WithEngine(mapping.Source, engine)), -1};
            if (channel.Sources.empty()) continue;
            if (mapping.Extra != nullptr) {
                channel.Extra = log.Column({mapping.Extra});
                // A conversion that needs its second column is left out without it; with an
                // optional one the channel stays, and UpdateChannel passes 0 for the extra value.
                if (channel.Extra < 0 && !mapping.ExtraOptional) continue;
            }
            channels.push_back(std::move(channel));
        }
    }
    return channels;
}

// The mean of the channel's non-empty source cells; false when all are empty.
bool SourceValue(const G1000Log &log, const LogRow &row, const Channel &channel, double *value) {
    double sum = 0.0;
    int count = 0;
    for (int column : channel.Sources) {
        const std::string &cell = row.Cells[static_cast<std::size_t>(column)];
        // Empty cells count neither in the sum nor in the number, so "100", "" and "110" give 105.
        if (cell.empty()) continue;
        double number = 0.0;
        if (!ParseNumber(cell, &number))
            BadCell(row.Line, log.Names[static_cast<std::size_t>(column)], cell, "a number");
        sum += number;
        ++count;
    }
    if (count == 0) return false;
    *value = sum / count;
    return true;
}

// The channel's value in this row; an empty cell holds the value before.
void UpdateChannel(const G1000Log &log, const LogRow &row, Channel &channel) {
    double source = 0.0;
    if (!SourceValue(log, row, channel, &source)) return;
    double extra = 0.0;
    if (channel.Extra >= 0) {
        const std::string &cell = row.Cells[static_cast<std::size_t>(channel.Extra)];
        // The source alone is not converted with a missing partner: the whole value before is
        // held.
        if (cell.empty()) return;
        if (!ParseNumber(cell, &extra))
            BadCell(row.Line, log.Names[static_cast<std::size_t>(channel.Extra)], cell, "a number");
    }
    channel.Last = channel.Mapping->Convert(source, extra);
    channel.Seen = true;
}

// Column indexes, -1 where the log lacks the column. Clock has to be present, since RowTime uses
// it without asking.
struct TimeColumns {
    int Date, Clock, Offset;
};

// The order of day and month for the whole log: that of its first date that
// reads only one way (the units line's "yyy-mm-dd" is no proof of a re-saved
// log's dates). A later date read the other way only is an error.
// Without such a date, the order under which the dates run on a day at a
// time ("07/04" then "07/05" is the fourth and fifth of July, not a month).
DateOrder LogDateOrder(const G1000Log &log, int dateColumn) {
    if (dateColumn < 0) return DateOrder::Unknown;
    const auto date = [&](const LogRow &row) { return row.Cells[static_cast<std::size_t>(dateColumn)]; };
    for (const LogRow &row : log.Rows) {
        const DateOrder order = DateOrderOf(date(row));
        if (order != DateOrder::Unknown) return order;
    }
    // Day first is tried first, so it wins when both orders fit, as when all rows carry one date.
    for (const DateOrder order : {DateOrder::DayFirst, DateOrder::MonthFirst}) {
        bool daily = true, first = true;
        long long before = 0;
        for (std::size_t i = 0; i < log.Rows.size() && daily; ++i) {
            long long days = 0;
            // Cells that are no date in this order are passed over here; RowTime reports them with
            // their line.
            if (!ParseLogDate(date(log.Rows[i]), &days, order)) continue;
            // Dates may stay or go on by one day. "07/04" then "07/05" read day first jumps 30
            // days from April to May and fails; read month first it moves one day and passes.
            daily = first || days == before || days == before + 1;
            first = false;
            before = days;
        }
        if (daily) return order;
    }
    return DateOrder::DayFirst;
}

// Times of day run on across midnight: without a date column, a time more
// than 12 hours before the row before's is on the next day.
class LogClock {
public:
    // Settles the date order once for the whole log. The log is kept by reference and must outlive
    // the clock.
    LogClock(const G1000Log &log, const TimeColumns &columns)
        : log_(log), columns_(columns), order_(LogDateOrder(log, columns.Date)) {}
    // Seconds in UTC of one row, counted from 1970 or, without a date column, from midnight of the
    // first day. To be called once per row and in order, because midnight is found by comparing
    // with the call before.
    double RowTime(const LogRow &row);

private:
    const G1000Log &log_;
    TimeColumns columns_;
    DateOrder order_;
    // Negative until the first row without a date column has been read, so that row never counts
    // as a new day.
    double lastClock_ = -1.0;
    long long daysOn_ = 0;
};

double LogClock::RowTime(const LogRow &row) {
    const G1000Log &log = log_;
    const TimeColumns &columns = columns_;
    long long days = 0;
    double seconds = 0.0, offset = 0.0;
    const std::string &clock = row.Cells[static_cast<std::size_t>(columns.Clock)];
    if (!ParseLogClock(clock, &seconds))
        BadCell(row.Line, log.Names[static_cast<std::size_t>(columns.Clock)], clock, "a time of day");
    if (columns.Date >= 0) {
        const std::string &date = row.Cells[static_cast<std::size_t>(columns.Date)];
        if (!ParseLogDate(date, &days, order_))
            BadCell(row.Line, log.Names[static_cast<std::size_t>(columns.Date)], date,
                    order_ == DateOrder::MonthFirst ? "a date, month first as the log's first dates"
                                                    : "a date, day first as the log's first dates");
    } else {
        // From 23:59:59 to 00:00:00 the time falls from 86399 to 0, below 43199, so a day is
        // added. A step back of a few seconds is no midnight and is left to the check of time
        // order.
        if (lastClock_ >= 0.0 && seconds < lastClock_ - 12 * 3600.0) ++daysOn_;
        lastClock_ = seconds;
        days = daysOn_;
    }
    if (columns.Offset >= 0) {
        const std::string &text = row.Cells[static_cast<std::size_t>(columns.Offset)];
        if (!text.empty() && !ParseLogOffset(text, &offset))
            BadCell(row.Line, log.Names[static_cast<std::size_t>(columns.Offset)], text, "a UTC offset");
    }
    // The offset is local time minus UTC, so it is taken away: 10:00:00 at -05:00 is 36000 + 18000
    // = 54000, or 15:00 UTC.
    return static_cast<double>(days) * 86400.0 + seconds - offset;
}

// The unit stamps its rows with whole seconds, and a row now and then
// carries the second of the row before although it was taken a second later
// (the next row then comes two seconds on). Such a row goes midway between
// its neighbours.
int PlaceRowsSharingASecond(std::vector<Sample> &samples) {
    int placed = 0;
    // The first and last rows have only one neighbour and stay as they are. Writing the bound as i
    // + 1 also keeps an empty list from wrapping below zero.
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        const double before = samples[i - 1].Time, next = samples[i + 1].Time;
        // Times 10, 10, 12 become 10, 11, 12. Of three equal times only the last is moved, as the
        // middle one has no later neighbour.
        if (samples[i].Time == before && next > before) {
            samples[i].Time = (before + next) / 2.0;
            ++placed;
        }
    }
    return placed;
}

}  // namespace

// Only a number above 12 can give the order away: 25 before 3 is day first, 3 before 25 month
// first, and 3 before 4 stays unknown. Dates with dashes are unknown too, as ParseLogDate reads
// them year first whatever the order.
DateOrder DateOrderOf(const std::string &text) {
    int p[3];
    if (!SplitThree(text, '/', p)) return DateOrder::Unknown;
    if (p[0] > 12 && p[1] <= 12) return DateOrder::DayFirst;
    if (p[1] > 12 && p[0] <= 12) return DateOrder::MonthFirst;
    return DateOrder::Unknown;
}

bool ParseLogDate(const std::string &text, long long *days, DateOrder order) {
    int p[3];
    int year, month, day;
    if (SplitThree(text, '-', p)) {
        year = p[0], month = p[1], day = p[2];
    } else if (SplitThree(text, '/', p)) {
        // With no known order the date itself decides if its second number is above 12; otherwise
        // it is read day first.
        const bool monthFirst = order == DateOrder::MonthFirst ||
                                (order == DateOrder::Unknown && p[0] <= 12 && p[1] > 12);
        year = p[2], month = monthFirst ? p[0] : p[1], day = monthFirst ? p[1] : p[0];
        // Two-digit years belong to this century, so 24 becomes 2024.
        if (year < 100) year += 2000;
    } else {
        return false;
    }
    // Leaves before the result is written, so a refused date does not change the caller's value.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 9999) return false;
    *days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return true;
}

bool ParseLogClock(const std::string &text, double *seconds) {
    int p[3];
    // Second 60 is let through for a leap second; 23:59:60 gives 86400, the next midnight.
    if (!SplitThree(text, ':', p) || p[0] < 0 || p[0] > 23 || p[1] < 0 || p[1] > 59 || p[2] < 0 || p[2] > 60)
        return false;
    *seconds = p[0] * 3600.0 + p[1] * 60.0 + p[2];
    return true;
}

bool ParseLogOffset(const std::string &text, double *seconds) {
    // The sign is required, the minutes are not: "-05:30" gives -19800 and "+5" gives 18000. The
    // sign is taken from the text and not from the hours, as "-00:30" would otherwise lose it.
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return false;
    const std::size_t colon = text.find(':');
    int hours = 0, minutes = 0;
    const std::string_view view(text);
    if (!ParseInt(view.substr(1, colon == std::string::npos ? std::string::npos : colon - 1), &hours)) return false;
    if (colon != std::string::npos && !ParseInt(view.substr(colon + 1), &minutes)) return false;
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59) return false;
    *seconds = (text[0] == '-' ? -1.0 : 1.0) * (hours * 3600.0 + minutes * 60.0);
    return true;
}

G1000Import TrackFromG1000Log(const G1000Log &log, std::vector<std::string> &warnings, bool lenient) {
    const int latitude = log.Column({"Latitude"});
    const int longitude = log.Column({"Longitude"});
    if (latitude < 0 || longitude < 0) throw Failure("the log has no position columns (Latitude and Longitude)");
    const TimeColumns time{log.Column({"Lcl Date"}), log.Column({"Lcl Time"}), log.Column({"UTCOfst"})};
    if (time.Clock < 0) throw Failure("the log has no time column (Lcl Time)");
    // Only a warning, because a true heading needs the variation but the rest of the flight does
    // not.
    if (log.Column({"MagVar"}) < 0) warnings.push_back("no MagVar column: headings and tracks stay magnetic");

    G1000Import result;
    std::vector<Channel> channels = ResolveChannels(log);
    LogClock clock(log, time);
    int lostFix = 0;
    for (const LogRow &row : log.Rows) {
        const bool fixed = !row.Cells[static_cast<std::size_t>(latitude)].empty() &&
                           !row.Cells[static_cast<std::size_t>(longitude)].empty();
        // Rows before the first fix are counted apart from later losses, which get a warning.
        // Neither kind reaches the clock or the channels, so their cells do not change any held
        // value.
        if (!fixed) {
            (result.Flight.Samples.empty() ? result.SkippedBeforeFix : lostFix) += 1;
            continue;
        }
        Sample sample{clock.RowTime(row), {}, row.Line};
        for (Channel &channel : channels) {
            // Until the channel has a value this follows the index of the sample about to be
            // added, and it stops at the first row that brings one.
            if (!channel.Seen) channel.FirstSample = result.Flight.Samples.size();
            UpdateChannel(log, row, channel);
            // Pushed even before the first value, so that every sample has one value per channel
            // at the channel's index; the placeholders are replaced below.
            sample.Values.push_back(channel.Last);
        }
        result.Flight.Samples.push_back(std::move(sample));
    }
    if (result.Flight.Samples.empty()) throw Failure("the log has no row with a position fix");
    if (lostFix > 0)
        warnings.push_back(std::to_string(lostFix) + " rows without a position fix after the first one were left out");

    // Channels of engines the log has no value for stay at rest.
    std::vector<bool> keep;
    for (const Channel &channel : channels) {
        // The highest engine number with a value, so a log with values for engine 2 alone gives 2.
        if (channel.Seen && channel.Engine > result.Engines) result.Engines = channel.Engine;
        keep.push_back(channel.Seen);
    }
    std::vector<int> kept;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        if (!keep[c]) continue;
        kept.push_back(static_cast<int>(c));
        result.Flight.AddChannel(WithEngine(channels[c].Mapping->Field, channels[c].Engine).c_str(),
                                 channels[c].Mapping->Kind,
                                 WithEngine(channels[c].Mapping->Source, channels[c].Engine));
    }
    // Rows before a column's first value take that value: no jump from 0.
    auto &samples = result.Flight.Samples;
    // Must run from the first sample up. Value index c counts all channels, which is right only
    // for samples not yet rewritten, and the row copied from is always this one or a later one.
    // With a first value in sample 3, samples 0 to 2 take that value.
    for (std::size_t s = 0; s < samples.size(); ++s) {
        std::vector<double> values;
        for (int c : kept) {
            const Channel &channel = channels[static_cast<std::size_t>(c)];
            values.push_back(samples[std::min(std::max(s, channel.FirstSample), samples.size() - 1)]
                                 .Values[static_cast<std::size_t>(c)]);
        }
        samples[s].Values = std::move(values);
    }
    // Needs the values in the order of the kept channels, so it follows the rewriting above.
    if (const int replaced = CheckPhysicalValues(result.Flight, lenient))
        warnings.push_back(std::to_string(replaced) +
                           " values that are NaN, infinite or out of range took the last good value");
    // Has to come before the drop, which would otherwise remove the rows that share a second with
    // the one before.
    if (const int placed = PlaceRowsSharingASecond(result.Flight.Samples))
        warnings.push_back(std::to_string(placed) +
                           " rows carried the time of the row before and were placed between their neighbours");
    if (const int dropped = DropRowsOutOfTimeOrder(result.Flight.Samples))
        warnings.push_back(std::to_string(dropped) + " rows whose time does not follow the row before were left out");
    ReportTimeGaps(result.Flight.Samples, warnings);
    result.Flight.Neutral = NeutralRecord(result.Engines);
    return result;
}

}  // namespace tarnwick::frd
