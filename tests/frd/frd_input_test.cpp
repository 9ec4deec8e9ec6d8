// Wrong input never passes as good: frd run as a user runs it on logs and
// files with dates across midnight, bad values, times far off, and CSV that
// is not what it should be.
#include <gtest/gtest.h>

#include <cstdio>

#include "frd_runner.h"
#include "record_bytes.h"

namespace tarnwick::test {
namespace {

// Supplies a folder per test; the logs, CSV and .fdr texts are generated by the helpers below or
// written out in the cases.
class FrdInput : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string P(const std::string &name) const { return folder.Path(name); }
};

// One row of a made-up log. The defaults are valid, so a test sets only the cell it is about.
struct LogRowText {
    std::string Date, Time, Latitude = "47.5", Altitude = "1000";
};

// A G1000 log of rows a second apart; without dates when none are given.
std::string G1000Log(const std::vector<LogRowText> &rows) {
    // The first row decides for the whole log whether there is a date column; mixing dated and
    // undated rows would misalign the cells.
    const bool dated = !rows.empty() && !rows.front().Date.empty();
    std::string text =
        "#airframe_info, log_version=\"1.00\", airframe_name=\"Test\"\n"
        "#yyy-mm-dd, hh:mm:ss, hh:mm, degrees, degrees, ft msl\n";
    text += dated ? "  Lcl Date, Lcl Time, UTCOfst, Latitude, Longitude, AltMSL, MagVar\n"
                  : "  Lcl Time, UTCOfst, Latitude, Longitude, AltMSL, MagVar\n";
    // Longitude, UTC offset and variation are the same in all rows, so differences between logs
    // come from date, time, latitude and altitude.
    for (const LogRowText &row : rows)
        text += (dated ? row.Date + ", " : "") + row.Time + ", +00:00, " + row.Latitude + ", 8.25, " + row.Altitude +
                ", 2\n";
    return text;
}

// Twenty rows, from ten seconds before midnight to nine after, dated by `date(day)`.
std::vector<LogRowText> AcrossMidnight(const std::string &before, const std::string &after) {
    std::vector<LogRowText> rows;
    // Rows from 23:59:50 to 23:59:59, then from 00:00:00 to 00:00:09 on the following date.
    for (int s = 50; s < 60; ++s) rows.push_back({before, "23:59:" + std::to_string(s)});
    for (int s = 0; s < 10; ++s) rows.push_back({after, "00:00:0" + std::to_string(s)});
    return rows;
}

TEST_F(FrdInput, LogsAcrossMidnightKeepEveryRow) {
    // In 06/13 the 13 can only be a day, which settles the order. For 07/04 and 07/05 both orders
    // are possible, and day first would put a month between neighbouring rows; only month first
    // makes them a second apart.
    const struct {
        const char *Case;
        std::string Before, After;
    } cases[] = {
        {"month first", "06/12/2021", "06/13/2021"},
        {"month first across a month's end, no date tells", "07/04/2021", "07/05/2021"},
        {"month first across a month's end", "07/31/2021", "08/01/2021"},
        {"day first across a month's end", "30/06/2021", "01/07/2021"},
        {"ISO dates across a year's end", "2021-12-31", "2022-01-01"},
        {"no date column", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        WriteText(P("log.csv"), G1000Log(AcrossMidnight(c.Before, c.After)));
        const ProgramRun run = RunFrd({"import-g1000", P("log.csv"), "-o", P("out.frd")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        // An empty error output matters as much as the exit code, because a dropped row or a gap
        // would be reported as a warning there.
        EXPECT_EQ(run.Err, "") << "no row left out, no gap";
        // Twenty rows span 19 s, hence 19 * 25 + 1 = 476 records.
        EXPECT_EQ(ReadBytes(P("out.frd")).size(), (19u * 25 + 1) * kRecord);
    }
}

TEST_F(FrdInput, ADateReadTheOtherWayThanTheLogsFirstIsAnError) {
    std::vector<LogRowText> rows = AcrossMidnight("06/13/2021", "06/14/2021");
    rows.back().Date = "15/06/2021";
    WriteText(P("log.csv"), G1000Log(rows));
    const ProgramRun run = RunFrd({"import-g1000", P("log.csv"), "-o", P("out.frd")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("line 23, column \"Lcl Date\": \"15/06/2021\" is not a date, month first"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(Exists(P("out.frd")));
}

TEST_F(FrdInput, BadValuesAreRefusedOrWithLenientReplaced) {
    // The first two are texts a number parser accepts, so being a number isn't enough: the value
    // must also be possible for its field.
    const struct {
        const char *Latitude, *Altitude, *Error;
    } cases[] = {
        {"nan", "1000", "line 8, column \"Latitude\": nan is not a possible value of Latitude"},
        {"inf", "1000", "line 8, column \"Latitude\": inf is not a possible value of Latitude"},
        {"200", "1000", "line 8, column \"Latitude\": 200 is not a possible value of Latitude"},
        {"47.5", "1e308", "line 8, column \"AltMSL|AltInd|AltB\": 1e+308 is not a possible value of Altitude"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Error);
        std::vector<LogRowText> rows = AcrossMidnight("", "");
        rows[4].Latitude = c.Latitude;
        rows[4].Altitude = c.Altitude;
        WriteText(P("log.csv"), G1000Log(rows));
        const ProgramRun strict = RunFrd({"import-g1000", P("log.csv"), "-o", P("out.frd")});
        EXPECT_EQ(strict.ExitCode, 1);
        EXPECT_NE(strict.Err.find(c.Error), std::string::npos) << strict.Err;
        EXPECT_FALSE(Exists(P("out.frd")));
        // The same log again with --lenient, where the bad cell takes the value of the row before
        // it and the output says how many were replaced.
        const ProgramRun lenient = RunFrd({"import-g1000", P("log.csv"), "-o", P("out.frd"), "--lenient"});
        ASSERT_EQ(lenient.ExitCode, 0) << lenient.Err;
        EXPECT_NE(lenient.Out.find("; 1 bad values took the last good value of their column"), std::string::npos)
            << lenient.Out;
        const std::vector<unsigned char> records = ReadBytes(P("out.frd"));
        // Row 4 is 4 s after the start, so its values are in record 100.
        EXPECT_EQ(At<double>(records, 4 * 25, 0), 47.5);
        EXPECT_EQ(At<double>(records, 4 * 25, 16), 1000.0);
        // The output exists after the lenient run. Left in place, it would make the next case's
        // check for no file fail.
        std::remove(P("out.frd").c_str());
    }
}

// An .fdr file from a small flight, its DATA rows' times as given.
std::string FdrWithTimes(const std::string &text, const std::vector<std::string> &times) {
    std::string out;
    std::size_t row = 0, at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        // Only lines that begin with "DATA," count as rows; the header lines pass through
        // unchanged. Once the given times run out, the remaining rows keep theirs.
        if (line.rfind("DATA,", 0) == 0 && row < times.size()) {
            // The search starts behind "DATA,", so it finds the comma that ends the time. An empty
            // entry in times leaves that row as it is.
            const std::size_t comma = line.find(',', 5);
            if (!times[row].empty()) line = "DATA," + times[row] + line.substr(comma);
            ++row;
        }
        out += line + "\n";
        at = end + 1;
    }
    return out;
}

TEST_F(FrdInput, FdrTimesFarOffOrOutOfOrderAreErrors) {
    std::vector<unsigned char> flight(200 * kRecord, 0);
    // The latitude drifts by about a metre a record, which keeps the flight plausible apart from
    // the times a case replaces.
    for (int r = 0; r < 200; ++r) Put<double>(flight, r, 0, 47.0 + r * 1e-5);
    WriteBytes(P("flight.frd"), flight);
    ASSERT_EQ(RunFrd({"to-fdr", P("flight.frd"), "--version", "1", "-o", P("flight.fdr")}).ExitCode, 0);
    std::FILE *file = std::fopen(P("flight.fdr").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    // A single entry changes the first row. A hundred empty entries followed by one change row
    // 101, so a bad time must be found in the middle too.
    std::vector<std::string> first(1, "1e300"), middle(100, ""), backwards(200, "");
    middle.push_back("1e300");
    // Rows 51 to 60 get the same time, earlier than that of row 50. The first goes back and the
    // nine after it repeat, which makes ten rows that don't follow the one before.
    for (int r = 50; r < 60; ++r) backwards[static_cast<std::size_t>(r)] = "0.5";
    const struct {
        const char *Case;
        std::vector<std::string> Times;
        const char *Error;
    } cases[] = {
        {"first row", first, "the time 1.0000000000000001e+300 s is not a time of a flight"},
        {"a middle row", middle, "the time 1.0000000000000001e+300 s is not a time of a flight"},
        {"ten rows of 200 back in time", backwards, "10 of 200 rows have a time that does not follow the row before"},
        {"nan", {"nan"}, "the time nan s is not a time of a flight"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        WriteText(P("bad.fdr"), FdrWithTimes(text, c.Times));
        const ProgramRun run = RunFrd({"from-fdr", P("bad.fdr"), "-o", P("back.frd")});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        EXPECT_FALSE(Exists(P("back.frd")));
    }
    // With no times replaced the same text converts, so the copying itself isn't what the cases
    // above trip over.
    WriteText(P("good.fdr"), FdrWithTimes(text, {}));
    EXPECT_EQ(RunFrd({"from-fdr", P("good.fdr"), "-o", P("back.frd")}).ExitCode, 0);
}

TEST_F(FrdInput, MakeReadsQuotedCellsAndAByteOrderMark) {
    // Puts several habits of spreadsheets into one file: a byte order mark before a quoted name,
    // CRLF line ends, a blank after a closing quote, and quotes around only some cells.
    WriteText(P("flight.csv"), "\xEF\xBB\xBF\"Latitude\",Longitude\r\n\"47.5\" , 8.25\r\n47.75,\"8.5\"\r\n");
    const ProgramRun run = RunFrd({"make", P("flight.csv"), "-o", P("out.frd")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<unsigned char> records = ReadBytes(P("out.frd"));
    // Checked before the values are read, as these come from the second record.
    ASSERT_EQ(records.size(), 2u * kRecord);
    EXPECT_EQ(At<double>(records, 1, 0), 47.75);
    EXPECT_EQ(At<double>(records, 1, 8), 8.5);
}

TEST_F(FrdInput, MakeRefusesCsvThatIsNotWhatItShouldBe) {
    const struct {
        const char *Case, *Text, *Error;
    } cases[] = {
        {"an unbalanced quote", "Latitude\n\"5\n6\n", "line 2: a quoted cell is not closed before the end"},
        {"text after a closing quote", "Latitude\n\"5\"9\n", "line 2: text after the closing quote of a cell"},
        {"a header alone", "Latitude,Longitude\n", "the CSV has no rows after its header"},
        {"a quoted cell across lines", "Latitude,Longitude\n1,\"2\n3\"\n4,x\n",
         "line 2, column 2 (Longitude): \"2\\x0a3\" is not a value"},
        {"quoted numbers", "Latitude,Longitude\n\"1\",\"2\"\n4,x\n", "line 3, column 2 (Longitude): \"x\""},
        {"control characters", "Lati\x1b[2Jtude\n1\n", "(Lati\\x1b[2Jtude): unknown field"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        WriteText(P("bad.csv"), c.Text);
        const ProgramRun run = RunFrd({"make", P("bad.csv"), "-o", P("out.frd")});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        EXPECT_FALSE(Exists(P("out.frd")));
    }
}

TEST_F(FrdInput, DumpSaysItLeftOutAPartialRecord) {
    std::vector<unsigned char> bytes(2 * kRecord + 100, 0);
    WriteBytes(P("partial.frd"), bytes);
    const ProgramRun run = RunFrd({"dump", P("partial.frd"), "--fields", "Latitude"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "Latitude\n0\n0\n");
    // The warning goes to standard error and the exit code stays 0, so standard output holds
    // nothing but CSV and can be redirected into a file.
    EXPECT_EQ(run.Err, "frd: warning: 100 bytes after the last whole record (a partial record) were left out\n");
}

#if !defined(_WIN32)
TEST_F(FrdInput, AnInputThatNeverEndsStops) {
    // /dev/zero is only read: an endless line of zero bytes.
    const ProgramRun run = RunFrd({"make", "/dev/zero", "-o", P("out.frd")});
    EXPECT_EQ(run.ExitCode, 1);
    // Zero bytes contain no line break, so without a limit on line length the reader would go on
    // collecting one line until memory ran out.
    EXPECT_NE(run.Err.find("line 1 is longer than 1 MB without a line break: this is not CSV text"), std::string::npos)
        << run.Err;
    // The G1000 import reads its input by a different command and must stop at the same limit.
    const ProgramRun import = RunFrd({"import-g1000", "/dev/zero", "-o", P("out.frd")});
    EXPECT_EQ(import.ExitCode, 1);
    EXPECT_NE(import.Err.find("is longer than 1 MB"), std::string::npos) << import.Err;
    EXPECT_FALSE(Exists(P("out.frd")));
}
#endif

}  // namespace
}  // namespace tarnwick::test
