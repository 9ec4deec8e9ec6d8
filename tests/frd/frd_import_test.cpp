// Bringing flights in: the real G1000 log of an SR22T, broken logs, and
// X-Plane's .fdr files both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "frd_runner.h"
#include "record_bytes.h"

namespace tarnwick::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives each test its own folder and the G1000 log as text, from which the tests cut and alter
// their inputs.
class FrdImport : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string P(const std::string &name) const { return folder.Path(name); }

    std::string LogText() const {
        // Binary mode keeps the line ends as they are in the file, so the altered copies differ
        // from it only where a test changes them.
        std::ifstream in(G1000LogPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The record at a whole second after the first position fix is that row, in
// the record's units.
TEST_F(FrdImport, ImportedRecordsHoldTheLogRowsInTheRecordsUnits) {
    const ProgramRun import = RunFrd({"import-g1000", G1000LogPath(), "-o", P("sr22t.frd")});
    ASSERT_EQ(import.ExitCode, 0) << import.Err;
    const std::vector<unsigned char> records = ReadBytes(P("sr22t.frd"));
    const auto table = ReadLogTable(G1000LogPath());
    // The third line of the log holds the column names.
    const std::vector<std::string> &names = table[2];
    // Takes a line number counted from 1, as an editor shows it. std::stod throws on an empty
    // cell, so a missing value fails the test instead of passing as 0.
    auto cell = [&](int line, const char *name) { return std::stod(table[line - 1][LogColumn(names, name)]); };
    const int firstFix = 73;  // line of the first row with a latitude
    ASSERT_TRUE(table[firstFix - 2][LogColumn(names, "Latitude")].empty());
    // Line 1500 is 1427 s after the first fix (no repeated seconds before it).
    const int line = 1500, record = 1427 * 25;
    // Pins the row to its clock time, so a different log file fails here rather than in the
    // comparisons below.
    ASSERT_EQ(table[line - 1][1], "14:38:48");
    // On a whole second the record is the row itself with no blending, so position can be compared
    // exactly.
    EXPECT_EQ(At<double>(records, record, 0), cell(line, "Latitude"));
    EXPECT_EQ(At<double>(records, record, 8), cell(line, "Longitude"));
    EXPECT_EQ(At<double>(records, record, 16), cell(line, "AltMSL"));
    // The log's heading is magnetic; adding the variation gives the true heading the record holds.
    EXPECT_FLOAT_EQ(At<float>(records, record, 48), cell(line, "HDG") + cell(line, "MagVar"));
    EXPECT_FLOAT_EQ(At<float>(records, record, 312), cell(line, "IAS"));
    // Knots to metres per second; the next line turns feet per minute into the same unit.
    EXPECT_FLOAT_EQ(At<float>(records, record, 740), cell(line, "GndSpd") * 1852.0 / 3600.0);
    EXPECT_FLOAT_EQ(At<float>(records, record, 68), cell(line, "VSpd") * 0.3048 / 60.0);
    // Revolutions per minute to radians per second.
    EXPECT_FLOAT_EQ(At<float>(records, record, 316), cell(line, "E1 RPM") * 2.0 * kPi / 60.0);
    EXPECT_FLOAT_EQ(At<float>(records, record, 412), cell(line, "E1 MAP"));
    EXPECT_FLOAT_EQ(At<float>(records, record, 144), (cell(line, "E1 OilT") - 32.0) * 5.0 / 9.0);
    // Gallons an hour to kilograms a second, at 6 lb a gallon and 0.45359237 kg a pound, then
    // times the 12000 by which the record scales fuel flow.
    EXPECT_FLOAT_EQ(At<float>(records, record, 132), cell(line, "E1 FFlow") * 6.0 * 0.45359237 / 3600.0 * 12000.0);
    // The log has a temperature for each of six cylinders and the record one for the engine, so
    // the mean is expected. It is taken in Fahrenheit and converted afterwards.
    double egt = 0.0, cht = 0.0;
    for (int c = 1; c <= 6; ++c) {
        egt += cell(line, ("E1 EGT" + std::to_string(c)).c_str()) / 6.0;
        cht += cell(line, ("E1 CHT" + std::to_string(c)).c_str()) / 6.0;
    }
    EXPECT_FLOAT_EQ(At<float>(records, record, 136), (egt - 32.0) * 5.0 / 9.0);
    // Unlike the exhaust temperature, this one is stored as a fraction of 300 degrees Celsius.
    EXPECT_FLOAT_EQ(At<float>(records, record, 348), (cht - 32.0) * 5.0 / 9.0 / 300.0);
    EXPECT_FLOAT_EQ(At<float>(records, record, 712), cell(line, "FQtyL") * 6.0 * 0.45359237);
    // No source: fixed gear down and locked, one engine, the second at rest.
    EXPECT_EQ(At<float>(records, record, 76), 1.0f);
    EXPECT_EQ(At<std::int16_t>(records, record, 110), 1);
    EXPECT_EQ(At<float>(records, record, 316 + 8), 0.0f);
    // Halfway to the next row the values lie halfway.
    EXPECT_NEAR(At<double>(records, record + 12, 0),
                cell(line, "Latitude") + (cell(line + 1, "Latitude") - cell(line, "Latitude")) * 12.0 / 25.0, 1e-12);

    const ProgramRun check = RunFrd({"check", P("sr22t.frd")});
    EXPECT_EQ(check.ExitCode, 0) << check.Out;
}

TEST_F(FrdImport, BrokenLogsGiveTheirErrors) {
    const std::string log = LogText();
    // Just past the third line break, so the text up to here is the header lines including the
    // names.
    const std::size_t namesEnd = log.find('\n', log.find('\n', log.find('\n') + 1) + 1) + 1;
    std::string noPosition = log.substr(0, namesEnd) + "23/06/2021, 14:13:51, +00:00\n";
    // Renaming the latitude column leaves the log without a complete position. The new name is as
    // long as the old one, so nothing else shifts.
    noPosition.replace(noPosition.find("Latitude"), 8, "Lat_tude");
    std::string badCell = log.substr(0, log.find('\n', log.find("14:15:05")) + 1);
    badCell.replace(badCell.find("51.8927"), 7, "51.89x7");
    struct Case {
        const char *Name;
        std::string Text;
        const char *Error;
    };
    // The last case ends the log at 14:14:00, about a minute before its first fix at 14:15:01.
    const Case cases[] = {
        {"empty", "", "not a G1000 data log: no #airframe_info line"},
        {"no position", noPosition, "no position columns"},
        {"bad cell", badCell, "line 73, column \"Latitude\": \"51.89x7193\" is not a number"},
        {"no fix", log.substr(0, log.find('\n', log.find("14:14:00")) + 1), "no row with a position fix"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteText(P("log.csv"), c.Text);
        const ProgramRun result = RunFrd({"import-g1000", P("log.csv"), "-o", P("out.frd")});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_NE(result.Err.find(c.Error), std::string::npos) << result.Err;
        EXPECT_FALSE(Exists(P("out.frd")));
    }
}

TEST_F(FrdImport, ALogCutInTheMiddleOfALineKeepsItsWholeRows) {
    const std::string log = LogText();
    const std::size_t line100 = log.find("14:15:28");  // line 100, 27 s after the first fix
    const std::string cut = log.substr(0, log.find('\n', line100) + 1) + log.substr(log.find('\n', line100) + 1, 60);
    WriteText(P("cut.csv"), cut);
    const ProgramRun result = RunFrd({"import-g1000", P("cut.csv"), "-o", P("cut.frd")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // A cut last line is only a warning, so the import still succeeds.
    EXPECT_NE(result.Err.find("warning: line 101 is cut off"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadBytes(P("cut.frd")).size(), static_cast<std::size_t>(27 * 25 + 1) * kRecord);
}

TEST_F(FrdImport, SpreadsheetQuotingAndDayFirstDatesReadAlike) {
    // The test log is itself a spreadsheet re-save (doubled quotes in its first
    // line, day-first dates); quoting every cell of the names line and an
    // ISO date must give the same flight.
    std::string log = LogText();
    const std::size_t namesAt = log.find('\n', log.find('\n') + 1) + 1;
    const std::size_t namesEnd = log.find('\n', namesAt);
    std::string quoted;
    std::stringstream names(log.substr(namesAt, namesEnd - namesAt));
    // Wraps the names in quotes together with any blanks beside them, so the reader must trim
    // inside the quotes too.
    for (std::string name; std::getline(names, name, ',');) quoted += (quoted.empty() ? "\"" : ",\"") + name + "\"";
    // Begins with the line break that ends the names line and stops before the one after 14:16:00;
    // that one is added back when the file is written.
    std::string body = log.substr(namesEnd, log.find('\n', log.find("14:16:00")) - namesEnd);
    // The loop ends because the new date doesn't contain the old one.
    for (std::size_t at; (at = body.find("23/06/2021")) != std::string::npos;) body.replace(at, 10, "2021-06-23");
    WriteText(P("requoted.csv"), log.substr(0, namesAt) + quoted + body + "\n");
    WriteText(P("plain.csv"), log.substr(0, log.find('\n', log.find("14:16:00")) + 1));
    ASSERT_EQ(RunFrd({"import-g1000", P("requoted.csv"), "-o", P("a.frd")}).ExitCode, 0);
    ASSERT_EQ(RunFrd({"import-g1000", P("plain.csv"), "-o", P("b.frd")}).ExitCode, 0);
    // From 14:15:01 to 14:16:00 is 59 s, giving 1476 records. Without this size the comparison
    // below would also pass if both imports dropped the same rows.
    EXPECT_EQ(ReadBytes(P("a.frd")).size(), static_cast<std::size_t>(59 * 25 + 1) * kRecord);
    EXPECT_EQ(ReadBytes(P("a.frd")), ReadBytes(P("b.frd")));
}

TEST_F(FrdImport, ToFdrThenFromFdrKeepsPositionAndAttitude) {
    ASSERT_EQ(RunFrd({"import-g1000", G1000LogPath(), "-o", P("all.frd")}).ExitCode, 0);
    // Both ends count, so this takes 2000 records, the number the loop below runs over.
    ASSERT_EQ(RunFrd({"cut", P("all.frd"), "--from", "30001", "--to", "32000", "-o", P("part.frd")}).ExitCode, 0);
    const ProgramRun to = RunFrd(
        {"to-fdr", P("part.frd"), "-o", P("part.fdr"), "--version", "1", "--aircraft", "Aircraft/SR22/SR22.acf"});
    ASSERT_EQ(to.ExitCode, 0) << to.Err;
    const std::string fdr = [&] {
        std::ifstream in(P("part.fdr"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    // The file must open with the byte order letter, the version and a blank line, in that order.
    EXPECT_EQ(fdr.rfind("A\n1\n\nCOMM,", 0), 0u);
    EXPECT_NE(fdr.find("\nACFT,Aircraft/SR22/SR22.acf\n"), std::string::npos);
    const ProgramRun from = RunFrd({"from-fdr", P("part.fdr"), "-o", P("back.frd")});
    ASSERT_EQ(from.ExitCode, 0) << from.Err;
    const std::vector<unsigned char> a = ReadBytes(P("part.frd")), b = ReadBytes(P("back.frd"));
    // Stops the test on different lengths, since the loop reads both files at the same record
    // numbers.
    ASSERT_EQ(a.size(), b.size());
    // Samples 55 records. As 37 and 25 share no factor, the samples fall on all 25 places within a
    // second instead of repeating the same few.
    for (int r = 0; r < 2000; r += 37) {
        SCOPED_TRACE(r);
        // Position must survive the text form exactly; the attitude angles and airspeed below may
        // differ in the last digits.
        for (int offset : {0, 8, 16}) EXPECT_EQ(At<double>(a, r, offset), At<double>(b, r, offset));
        for (int offset : {40, 44, 48, 312}) EXPECT_NEAR(At<float>(a, r, offset), At<float>(b, r, offset), 1e-4);
        EXPECT_NEAR(At<float>(a, r, 68), At<float>(b, r, 68), 1e-5);            // Vvi through feet per minute
        EXPECT_NEAR(At<float>(a, r, 316 + 4), At<float>(b, r, 316 + 4), 1e-3);  // prop speed through rpm
        EXPECT_EQ(At<float>(a, r, 76), At<float>(b, r, 76));                    // gear
    }
}

TEST_F(FrdImport, BrokenFdrFilesGiveTheirErrors) {
    std::string row = "DATA";
    // A DATA row with 118 values, time 0 first and 1 for the others.
    for (int i = 0; i < 118; ++i) row += "," + std::to_string(i == 0 ? 0 : 1);
    const std::string good = "A\n1\n\nACFT,a.acf\nTAIL,N1\n" + row + "\n";
    struct Case {
        const char *Name;
        std::string Text;
        const char *Error;
    };
    // Each case breaks one thing. Cutting two characters from the row removes its last ",1" and
    // leaves 117 values; cutting one and adding "q" spoils value 118.
    const Case cases[] = {
        {"no byte order", "1\n\n" + row + "\n", "line 1: expected \"A\" or \"I\""},
        {"no version", "A\nCOMM,x\n" + row + "\n", "line 2: expected the format version"},
        {"later version", "I\n4\n" + row + "\n", "version 4 of the .fdr format is not supported"},
        {"tail first", "A\n1\nTAIL,N1\nACFT,a.acf\n" + row + "\n", "line 3: TAIL comes before ACFT"},
        {"short row", "A\n1\n" + row.substr(0, row.size() - 2) + "\n", "line 3: DATA has 117 values"},
        {"bad number", "A\n1\n" + row.substr(0, row.size() - 1) + "q\n", "line 3, value 118: \"q\" is not a number"},
        {"no rows", "A\n1\nCOMM,nothing\n", "no DATA rows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteText(P("bad.fdr"), c.Text);
        const ProgramRun result = RunFrd({"from-fdr", P("bad.fdr"), "-o", P("out.frd")});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_NE(result.Err.find(c.Error), std::string::npos) << result.Err;
        EXPECT_FALSE(Exists(P("out.frd")));
    }
    // The unspoiled file must pass, which shows that the errors above come from the changes and
    // not from the common row.
    WriteText(P("good.fdr"), good);
    EXPECT_EQ(RunFrd({"from-fdr", P("good.fdr"), "-o", P("out.frd")}).ExitCode, 0);
    EXPECT_EQ(ReadBytes(P("out.frd")).size(), static_cast<std::size_t>(kRecord));
}

}  // namespace
}  // namespace tarnwick::test
