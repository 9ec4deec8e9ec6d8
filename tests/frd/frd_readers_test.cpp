// The tool's readers and its resampling, directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "formats/csv_reader.h"
#include "failure.h"
#include "formats/g1000_import.h"
#include "formats/g1000_log.h"
#include "record_columns.h"
#include "resampler.h"

namespace tarnwick::frd {
namespace {

using Cells = std::vector<std::string>;

// Collects each record the reader yields until Next returns false. One vector is passed to Next
// every time, so each record is copied out first. A Failure thrown by the reader passes through to
// the caller, which the unbalanced-quote test relies on.
std::vector<Cells> ReadAllCsv(const std::string &text) {
    std::istringstream in(text);
    CsvReader reader(in);
    std::vector<Cells> records;
    for (Cells cells; reader.Next(cells);) records.push_back(cells);
    return records;
}

// Spaces around a cell are trimmed, but those inside quotes are kept, as in " log_version=...". A
// doubled quote within a quoted cell becomes one, a quote in the middle of an unquoted cell is
// plain text, and a leading byte order mark is dropped. Empty input gives no record at all, not
// one with an empty cell.
TEST(CsvReading, ReadsQuotedCellsAsRfc4180HasThem) {
    const struct {
        const char *Text;
        std::vector<Cells> Records;
    } cases[] = {
        {R"(#airframe_info," log_version=""1.03""", mode=NORMAL,  7.8 ,,"a,b")",
         {{"#airframe_info", " log_version=\"1.03\"", "mode=NORMAL", "7.8", "", "a,b"}}},
        {"a,\"two\nlines\",c\nd\n", {{"a", "two\nlines", "c"}, {"d"}}},
        {"\"\"\"\",\"\"\r\nx", {{"\"", ""}, {"x"}}},
        {"\xEF\xBB\xBFLatitude,Pitch\n1,2\n", {{"Latitude", "Pitch"}, {"1", "2"}}},
        {" \"padded\" , 5\n", {{"padded", "5"}}},
        {"", {}},
        {"k=\"v\", 7\"\n", {{"k=\"v\"", "7\""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ReadAllCsv(c.Text), c.Records);
    }
}

TEST(CsvReading, NumbersTheLinesARecordBeginsOn) {
    std::istringstream in("a,\"two\nlines\"\n\"x\"\nb\n");
    CsvReader reader(in);
    std::vector<std::string> cells;
    std::vector<int> lines;
    while (reader.Next(cells)) lines.push_back(reader.LineNumber());
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4}));
}

TEST(CsvReading, RefusesUnbalancedQuotesNamingTheLine) {
    const struct {
        const char *Text, *Error;
    } cases[] = {
        {"a\n1,\"5\n", "line 2: a quoted cell is not closed before the end"},
        {"a\n\"5\"9\n", "line 2: text after the closing quote of a cell"},
        {"a\nb\nx,\"5\n6\n7\n", "line 3: a quoted cell is not closed before the end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ReadAllCsv(c.Text);
            // Reached only when the text was accepted. Without it a reader that throws nothing
            // would pass the case.
            ADD_FAILURE() << "no error";
        } catch (const Failure &failure) {
            EXPECT_EQ(std::string(failure.what()), c.Error);
        }
    }
}

// The input is zero bytes with no line break, 100 more than the bound, so the reader has to give
// up by itself. The expected message spells the bound out as 1 MB and must stay in step with
// kLongestCsvRecordBytes.
TEST(CsvReading, AnEndlessLineStopsWithAClearError) {
    // Records longer than the reader takes, read in small pieces from a stream
    // that never says how long it is.
    std::stringstream in(std::string(kLongestCsvRecordBytes + 100, '\0'));
    CsvReader reader(in);
    std::vector<std::string_view> cells;
    try {
        reader.Next(cells);
        ADD_FAILURE() << "no error";
    } catch (const Failure &failure) {
        EXPECT_NE(std::string(failure.what()).find("line 1 is longer than 1 MB without a line break"),
                  std::string::npos);
    }
}

// CR LF counts as an ended line and leaves no CR in cell "b". The last record is still returned
// without a line break, and EndedByNewline is how a caller can tell the two apart.
TEST(CsvReading, TellsWhetherTheLastLineWasEnded) {
    std::istringstream in("a,b\r\nc,d");
    CsvReader reader(in);
    std::vector<std::string> cells;
    ASSERT_TRUE(reader.Next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(reader.EndedByNewline());
    ASSERT_TRUE(reader.Next(cells));
    EXPECT_EQ(reader.LineNumber(), 2);
    EXPECT_FALSE(reader.EndedByNewline());
    EXPECT_FALSE(reader.Next(cells));
}

// The quick parse of plain rows takes a cell only as ParseValue takes it.
TEST(RecordColumns, PlainRowsReadAsCellByCell) {
    // Values on both sides of the 8, 16 and 32 bit limits, and spellings on which two number
    // parsers could differ: leading zeros, exponents, signs, hex, NaN payloads and numbers too
    // large for a float or a double.
    const char *texts[] = {"0",
                           "-0",
                           "7",
                           "-7",
                           "255",
                           "256",
                           "-129",
                           "32767",
                           "32768",
                           "-32769",
                           "2147483647",
                           "2147483648",
                           "-2147483648",
                           "007",
                           "1e2",
                           "1.5",
                           "nan",
                           "-nan",
                           "nan(0x7fc00001)",
                           "inf",
                           "-inf",
                           "+1",
                           "1e39",
                           "1e400",
                           "0x10",
                           "-",
                           "",
                           "99999999999999",
                           "1.5e-3",
                           "3.4028236e38"};
    // A double, a float, and integers of 32, 16 and 8 bits.
    for (const char *field : {"Latitude", "Pitch", "SpoilerArm", "EngineCount", "AutoBrake"}) {
        const RecordColumn *column = FindRecordColumn(field);
        ASSERT_NE(column, nullptr) << field;
        const PlainRowLayout layout = MakePlainRowLayout({column});
        unsigned char plain[772] = {};
        // The loop below compares only what the quick parse accepts, so one that refused
        // everything would pass it. This check rules that out.
        EXPECT_TRUE(ParsePlainRow("7", layout, plain)) << field << ": the quick parse takes plain numbers";
        for (const char *text : texts) {
            SCOPED_TRACE(std::string(field) + " " + text);
            unsigned char byCell[772] = {}, byRow[772] = {};
            const bool cellTaken = ParseValue(*column, text, byCell);
            // The rule runs one way. ParsePlainRow may refuse a text that ParseValue takes, but
            // what it accepts must also be accepted by ParseValue and give the same bytes. Both
            // buffers start zeroed, so comparing all 772 bytes also shows a write outside the
            // field.
            if (ParsePlainRow(text, layout, byRow)) {
                EXPECT_TRUE(cellTaken);
                EXPECT_EQ(std::memcmp(byCell, byRow, sizeof byRow), 0);
            }
        }
    }
}

TEST(RecordColumns, NameEveryByteOfTheRecordOnce) {
    // Counts how many columns claim each byte. A gap leaves 0 and an overlap gives 2 or more, and
    // either brings the number of ones below 772.
    std::vector<int> owner(772, 0);
    for (const RecordColumn &column : RecordColumns())
        for (int b = 0; b < tarnwick::FieldTypeSize(column.Field->Type); ++b) ++owner[column.Offset + b];
    EXPECT_EQ(std::count(owner.begin(), owner.end(), 1), 772);
    ASSERT_NE(FindRecordColumn("Engine3.OilPress"), nullptr);
    // Numbers in names start at 1 and offsets at 0, so Engine3 is two 40-byte blocks past the
    // first: 112 + 80 + 36 = 228. PropSpeed lies in another array with 8 bytes an engine, which
    // puts Engine2's at 316 + 8 + 4 = 328.
    EXPECT_EQ(FindRecordColumn("Engine3.OilPress")->Offset, 112 + 2 * 40 + 36);
    EXPECT_EQ(FindRecordColumn("Engine2.PropSpeed")->Offset, 316 + 8 + 4);
    EXPECT_EQ(FindRecordColumn("NormalForce4")->Offset, 284 + 12);
    EXPECT_EQ(FindRecordColumn("InverterOn2")->Offset, 528);
    EXPECT_EQ(FindRecordColumn("Cht1"), nullptr);
}

TEST(RecordColumns, ValuesReadBackToTheSameBits) {
    const RecordColumn &pitch = *FindRecordColumn("Pitch");
    const RecordColumn &count = *FindRecordColumn("EngineCount");
    struct Case {
        const char *Text;
        std::uint32_t Bits;
    };
    // The cases where a round trip through text easily loses bits: the sign of zero and of NaN, a
    // NaN payload, which is written as hex in brackets, and 1e-45, the smallest float above zero.
    const Case floats[] = {{"0.1", 0x3dcccccd},  {"-0", 0x80000000},   {"inf", 0x7f800000},
                           {"nan", 0x7fc00000},  {"-nan", 0xffc00000}, {"nan(0x7fc00001)", 0x7fc00001},
                           {"1e-45", 0x00000001}};
    for (const Case &c : floats) {
        SCOPED_TRACE(c.Text);
        unsigned char record[772] = {};
        ASSERT_TRUE(ParseValue(pitch, c.Text, record));
        // Bits are compared because a NaN equals nothing, not even itself, and -0 equals 0 as a
        // float. Pitch lies at byte 40 of the record.
        std::uint32_t bits;
        std::memcpy(&bits, record + 40, 4);
        EXPECT_EQ(bits, c.Bits);
        char text[kMaxValueText];
        EXPECT_EQ(std::string(text, FormatValue(pitch, record, text)), c.Text);
    }
    unsigned char record[772] = {};
    // 0x3f800000 is the bit pattern of 1.0, so it is refused as the payload of a nan. 1e39 is
    // beyond the range of a float, and a leading space is not skipped.
    for (const char *bad : {"", "1.5.", "0x10", "nan(0x3f800000)", "1e39", " 1"})
        EXPECT_FALSE(ParseValue(pitch, bad, record)) << bad;
    for (const char *bad : {"32768", "1.0", "-"}) EXPECT_FALSE(ParseValue(count, bad, record)) << bad;
    ASSERT_TRUE(ParseValue(count, "-32768", record));
    // -32768 is 0x8000 in 16 bits and is stored low byte first: 0x00 at byte 110, then 0x80 at
    // 111.
    EXPECT_EQ(record[110], 0x00);
    EXPECT_EQ(record[111], 0x80);
}

TEST(Resampling, TwentyFiveRowsASecondLinearAndAnglesTheShortWay) {
    const std::vector<Interpolation> kinds = {Interpolation::Linear, Interpolation::Degrees360,
                                              Interpolation::Degrees180, Interpolation::Hold};
    // The samples are one second apart, which gives 25 steps and, with both ends included, 26
    // rows. The last number of each sample is its line in the source, as the gap test below shows.
    const std::vector<Sample> samples = {{100.0, {0.0, 350.0, 179.0, 1.0}, 4}, {101.0, {10.0, 20.0, -179.0, 5.0}, 5}};
    std::vector<std::vector<double>> rows;
    ResampleTo25PerSecond(samples, kinds, [&](const std::vector<double> &row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[0], samples[0].Values);
    EXPECT_EQ(rows[25], samples[1].Values);
    // Row 5 lies 5 / 25 = 0.2 of the way. From 350 to 20 is +30 the short way, so it holds 350 + 6
    // = 356, and row 20 holds 350 + 24 - 360 = 14. From 179 to -179 is +2, so row 20 holds 180.6,
    // written as -179.4.
    EXPECT_NEAR(rows[5][0], 2.0, 1e-9);
    EXPECT_NEAR(rows[5][1], 356.0, 1e-9);  // 350 -> 20 through north
    EXPECT_NEAR(rows[20][1], 14.0, 1e-9);
    EXPECT_NEAR(rows[5][2], 179.4, 1e-9);  // across the date line, not round the world
    EXPECT_NEAR(rows[20][2], -179.4, 1e-9);
    // A held value does not blend: it stays 1 up to the row just before the second sample and
    // becomes 5 in row 25.
    EXPECT_EQ(rows[24][3], 1.0);
}

TEST(Resampling, ReportsLongGaps) {
    // Steps of 1, 6.5 and 0.5 seconds, of which only the 6.5 is reported, with the lines on either
    // side of it. The gap is still filled with rows: 8 s * 25 + 1 = 201.
    const std::vector<Sample> samples = {{0, {0}, 10}, {1, {0}, 11}, {7.5, {0}, 12}, {8, {0}, 13}};
    const std::vector<TimeGap> gaps = FindTimeGaps(samples);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].LineBefore, 11);
    EXPECT_EQ(gaps[0].LineAfter, 12);
    EXPECT_EQ(CountResampledRows(samples), 201u);
}

TEST(G1000Log, DatesTimesAndOffsetsAsUnitsAndSpreadsheetsWriteThem) {
    long long iso = 0, dayFirst = 0, monthFirst = 0;
    ASSERT_TRUE(ParseLogDate("2021-06-23", &iso));
    ASSERT_TRUE(ParseLogDate("23/06/2021", &dayFirst));
    // 23 cannot be a month, which settles which of the two slashed orders is meant.
    ASSERT_TRUE(ParseLogDate("06/23/2021", &monthFirst));
    EXPECT_EQ(iso, 18801);  // days since 1970-01-01
    EXPECT_EQ(dayFirst, iso);
    EXPECT_EQ(monthFirst, iso);
    double seconds = 0.0, offset = 0.0;
    ASSERT_TRUE(ParseLogClock("14:13:51", &seconds));
    EXPECT_EQ(seconds, 14 * 3600 + 13 * 60 + 51);
    ASSERT_TRUE(ParseLogOffset("-05:30", &offset));
    // The sign covers the minutes too: -05:30 is -19800 s, not -5 h + 30 min = -16200 s.
    EXPECT_EQ(offset, -(5 * 3600 + 30 * 60));
    for (const char *bad : {"2021-13-01", "23.06.2021", "", "2021-06"}) EXPECT_FALSE(ParseLogDate(bad, &iso)) << bad;
    for (const char *bad : {"25:00:00", "14:13", "a:b:c"}) EXPECT_FALSE(ParseLogClock(bad, &seconds)) << bad;
}

TEST(G1000Log, FindsColumnsByNameWhateverTheirOrder) {
    // Longitude stands before Latitude and E2 before E1, so reading by position would swap them.
    // The first data row has no position and is counted as skipped, and the last leaves E1 RPM
    // empty.
    std::istringstream in(
        "#airframe_info, airframe_name=\"Test Twin\"\n#yyy-mm-dd, hh:mm:ss, degrees, degrees, rpm, rpm, deg\n"
        "Lcl Time, Longitude, Latitude, E2 RPM, E1 RPM, HDG\n"
        "10:00:00, , , 0, 0, 90\n"
        "10:00:01, 8.5, 47.25, 600, 900, 359\n"
        "10:00:02, 8.5, 47.25, 600, , 1\n");
    std::vector<std::string> warnings;
    const G1000Log log = ReadG1000Log(in, warnings);
    EXPECT_EQ(log.Airframe, "Test Twin");
    const G1000Import imported = TrackFromG1000Log(log, warnings);
    EXPECT_EQ(imported.Engines, 2);
    EXPECT_EQ(imported.SkippedBeforeFix, 1);
    ASSERT_EQ(imported.Flight.Samples.size(), 2u);
    // Looks a channel up by its field name. A missing one is recorded as a failure and read as
    // 0.0, so the remaining checks still run.
    auto value = [&](std::size_t sample, const std::string &field) {
        for (std::size_t c = 0; c < imported.Flight.Columns.size(); ++c)
            if (imported.Flight.Columns[c]->Name == field) return imported.Flight.Samples[sample].Values[c];
        ADD_FAILURE() << "no channel " << field;
        return 0.0;
    };
    EXPECT_EQ(value(0, "Latitude"), 47.25);
    EXPECT_EQ(value(0, "Longitude"), 8.5);
    // Revolutions a minute become radians a second: 900 * 2 * pi / 60 is about 94.25.
    EXPECT_NEAR(value(0, "Engine1.EngineSpeed"), 900 * 2 * 3.14159265358979 / 60, 1e-9);
    EXPECT_NEAR(value(1, "Engine1.EngineSpeed"), value(0, "Engine1.EngineSpeed"), 0.0) << "an empty cell holds";
    EXPECT_NEAR(value(0, "Engine2.EngineSpeed"), 600 * 2 * 3.14159265358979 / 60, 1e-9);
    EXPECT_EQ(value(0, "Heading"), 359.0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "no MagVar column: headings and tracks stay magnetic");
}

}  // namespace
}  // namespace tarnwick::frd
