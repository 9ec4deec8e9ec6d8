// The frd commands run as a user runs them: the built program, its exit
// code, its one-line errors, and the files it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frd_runner.h"
#include "record_bytes.h"

namespace tarnwick::test {
namespace {

// Builds record files and CSV texts in a temporary folder, runs the command line programs on them
// and compares exit codes, output and written files with the expected ones. GoogleTest constructs
// this fixture anew for each test, so a test must write every input it needs and can't use
// another's files. Put and the byte offsets count records from 0, while the program's data points
// count from 1, so record index 4 is data point 5. Exit code 1 stands for bad data, a failed file
// access or problems found by check, 2 for a wrong command line.
class FrdCommands : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string P(const std::string &name) const { return folder.Path(name); }

    // One error line on standard error and the given exit code; no output file.
    void ExpectError(const ProgramRun &result, int code, const std::string &text, const std::string &output = "") {
        // These are EXPECT checks, so a wrong exit code still lets the text and file checks run
        // and report.
        EXPECT_EQ(result.ExitCode, code) << result.Err;
        EXPECT_NE(result.Err.find(text), std::string::npos) << result.Err;
        // Counting line ends holds the program to exactly one line: a usage text after the error,
        // or a missing final newline, fails here.
        EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
        // With the default empty name the file checks are skipped, for commands that were given no
        // output.
        if (!output.empty()) {
            EXPECT_FALSE(Exists(output)) << output << " was written";
            EXPECT_FALSE(Exists(output + ".part")) << "a temporary file was left";
        }
    }
};

TEST_F(FrdCommands, DumpThenMakeGivesBackTheSameBytes) {
    const std::vector<unsigned char> original = RandomRecords(40, 7);
    WriteBytes(P("random.frd"), original);
    const ProgramRun dump = RunFrd({"dump", P("random.frd")});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    // Only the first 40 characters of the header are compared, which is why the expected text
    // stops in the middle of a name.
    EXPECT_EQ(dump.Out.substr(0, dump.Out.find('\n')).substr(0, 40), "Latitude,Longitude,Altitude,ReservedDoub");
    EXPECT_NE(dump.Out.find(",Engine1.N1,Engine1.N2,"), std::string::npos);
    WriteText(P("random.csv"), dump.Out);
    const ProgramRun make = RunFrd({"make", P("random.csv"), "-o", P("remade.frd")});
    ASSERT_EQ(make.ExitCode, 0) << make.Err;
    // Comparing bytes, not values, means the dumped text of each number must read back to the
    // identical bits.
    EXPECT_EQ(ReadBytes(P("remade.frd")), original);
}

TEST_F(FrdCommands, DumpWritesShortestTextsOfTheChosenFieldsAndPoints) {
    std::vector<unsigned char> bytes(3 * kRecord, 0);
    // As a float this must print as 0.1; widened to double before formatting it would give
    // 0.10000000149011612.
    Put<double>(bytes, 1, 0, 0.1);
    Put<float>(bytes, 1, 40, 0.1f);
    Put<float>(bytes, 1, 112 + 40 + 0, -2.5f);  // Engine2.N1
    // EngineCount is read as signed: the same two bytes taken as unsigned would print 65535.
    Put<std::int16_t>(bytes, 1, 110, -1);
    Put<float>(bytes, 2, 40, std::numeric_limits<float>::quiet_NaN());
    WriteBytes(P("f.frd"), bytes);
    const ProgramRun dump =
        RunFrd({"dump", P("f.frd"), "--fields", "Latitude,Pitch,Engine2.N1,EngineCount", "--from", "2", "--to", "3"});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    // Points 2 and 3 are record indexes 1 and 2, so the all-zero record 0 must not appear. Unset
    // fields print as 0, and the NaN as nan.
    EXPECT_EQ(dump.Out, "Latitude,Pitch,Engine2.N1,EngineCount\n0.1,0.1,-2.5,-1\n0,nan,0,0\n");
}

TEST_F(FrdCommands, MakeFillsUnnamedFieldsWithZero) {
    // The columns are out of record order, one name is quoted, and 47.25 has blanks on both sides;
    // all of this must be accepted.
    WriteText(P("some.csv"), "Pitch,\"Latitude\",Engine3.Cht\n1.5, 47.25 ,-7\n");
    ASSERT_EQ(RunFrd({"make", P("some.csv"), "-o", P("some.frd")}).ExitCode, 0);
    std::vector<unsigned char> expected(kRecord, 0);
    Put<double>(expected, 0, 0, 47.25);
    Put<float>(expected, 0, 40, 1.5f);
    Put<float>(expected, 0, 356, -7.0f);
    // The whole record is compared, so a stray byte in a field the header doesn't name fails too.
    EXPECT_EQ(ReadBytes(P("some.frd")), expected);
}

TEST_F(FrdCommands, MakeRefusesBadInputNamingTheLineAndColumnAndWritesNothing) {
    struct Case {
        const char *Csv, *Error;
    };
    const Case cases[] = {
        {"", "is empty"},
        {"Latitude,Pitch\n1,2\n3,x2\n", "line 3, column 2 (Pitch): \"x2\""},
        {"Latitude,Pitch\n1,2\n3\n", "line 3 has 1 cells, the header names 2"},
        {"Latitude,Bogus\n1,2\n", "line 1, column 2 (Bogus): unknown field"},
        {"Latitude,Latitude\n1,2\n", "named twice"},
        {"AutoBrake\n256\n", "line 2, column 1 (AutoBrake)"},
        {"Pitch\n1e39\n", "line 2, column 1 (Pitch)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Csv);
        WriteText(P("bad.csv"), c.Csv);
        ExpectError(RunFrd({"make", P("bad.csv"), "-o", P("bad.frd")}), 1, c.Error, P("bad.frd"));
    }
}

TEST_F(FrdCommands, CutWritesTheDataPointsCountedFromOne) {
    const std::vector<unsigned char> original = RandomRecords(30, 3);
    WriteBytes(P("f.frd"), original);
    ASSERT_EQ(RunFrd({"cut", P("f.frd"), "--from", "5", "--to", "12", "-o", P("cut.frd")}).ExitCode, 0);
    // Both ends are included: points 5 to 12 are record indexes 4 to 11, eight records, so the end
    // iterator stands at 12 records.
    EXPECT_EQ(ReadBytes(P("cut.frd")),
              std::vector<unsigned char>(original.begin() + 4 * kRecord, original.begin() + 12 * kRecord));
    // The file has 30 records, so 31 is the first value past the end, as 0 is the first before the
    // start. Both depend on the data or range and give 1, while a missing option gives 2.
    ExpectError(RunFrd({"cut", P("f.frd"), "--from", "5", "--to", "31", "-o", P("no.frd")}), 1, "--to 31", P("no.frd"));
    ExpectError(RunFrd({"cut", P("f.frd"), "--from", "0", "--to", "3", "-o", P("no.frd")}), 1, "--from 0", P("no.frd"));
    ExpectError(RunFrd({"cut", P("f.frd"), "--to", "3", "-o", P("no.frd")}), 2, "missing --from", P("no.frd"));
}

TEST_F(FrdCommands, InfoCountsRecordsChangesAndNonFiniteValues) {
    // The 100 extra bytes are less than a record, so they must show as trailing and not raise the
    // count of 4.
    std::vector<unsigned char> bytes(4 * kRecord + 100, 0);
    for (int r = 0; r < 4; ++r) Put<double>(bytes, r, 0, 10.0 + (r < 2 ? 0 : r));
    Put<float>(bytes, 1, 40, std::numeric_limits<float>::quiet_NaN());
    Put<float>(bytes, 3, 40, -std::numeric_limits<float>::infinity());
    WriteBytes(P("f.frd"), bytes);
    const ProgramRun info = RunFrd({"info", P("f.frd")});
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_NE(info.Out.find("records   4\n"), std::string::npos) << info.Out;
    EXPECT_NE(info.Out.find("trailing  100 bytes"), std::string::npos);
    // Each record counts for 1/25 s, the last one included: 4 / 25 = 0.16, not 3 / 25.
    EXPECT_NE(info.Out.find("duration  0.16 s"), std::string::npos);
    EXPECT_NE(info.Out.find("last      latitude 13,"), std::string::npos);
    // Searching for the name between a line end and a blank keeps a longer name with the same
    // beginning from matching. A field that isn't listed gives an empty text.
    auto line = [&](const std::string &field) {
        const std::size_t at = info.Out.find("\n" + field + " ");
        return at == std::string::npos ? std::string() : info.Out.substr(at + 1, info.Out.find('\n', at + 1) - at - 1);
    };
    // Latitude: 10, 10, 12, 13 -> two changes. Pitch: 0, NaN, 0, -inf -> three changes.
    EXPECT_EQ(line("Latitude").substr(26),
              "                       10                       13         2         0         0");
    // The minimum is -inf and the maximum 0: infinity takes part in the range, NaN doesn't.
    EXPECT_EQ(line("Pitch").substr(26),
              "                     -inf                        0         3         1         1");
}

TEST_F(FrdCommands, CheckReportsWhatWouldMakePlaybackMisbehave) {
    // A step of 0.00001 degrees every 1/25 s is about 28 m/s, far below the 120 m a record at
    // which check reports a jump.
    auto flight = [](int count) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kRecord, 0);
        for (int r = 0; r < count; ++r) {
            Put<double>(bytes, r, 0, 51.0 + r * 1e-5);  // about 1 m a record
            Put<double>(bytes, r, 8, -1.0);
        }
        return bytes;
    };
    struct Case {
        const char *Name;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*Spoil)(std::vector<unsigned char> &);
        const char *Problem;  // null: clean
    };
    // Spoiled record indexes are one less than the reported points: index 3 gives data point 4. In
    // jump.frd one altitude of 500 ft, about 152 m, is a jump up and a jump back down, hence 2
    // times, the first at point 8.
    const Case cases[] = {
        {"clean.frd", [](std::vector<unsigned char> &) {}, nullptr},
        {"partial.frd", [](std::vector<unsigned char> &b) { b.resize(b.size() + 10); },
         "10 bytes after the last whole record"},
        {"nan.frd", [](std::vector<unsigned char> &b) { Put<float>(b, 3, 68, std::nanf("")); },
         "Vvi: 1 time NaN or infinite, first at data point 4"},
        {"lat.frd", [](std::vector<unsigned char> &b) { Put<double>(b, 5, 0, 91.0); },
         "latitude beyond 90 degrees 1 time, first at data point 6"},
        {"lon.frd", [](std::vector<unsigned char> &b) { Put<double>(b, 2, 8, -180.5); },
         "longitude beyond 180 degrees"},
        {"jump.frd", [](std::vector<unsigned char> &b) { Put<double>(b, 7, 16, 500.0); },
         "position jumps farther than an aircraft flies in 1/25 s (120 m) 2 times, first at data point 8"},
        {"flight.frd.bak", [](std::vector<unsigned char> &) {}, "the file dialog does not list \"flight.frd.bak\""},
        {"empty.frd", [](std::vector<unsigned char> &b) { b.clear(); }, "no whole record"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case spoils a fresh flight, so faults don't add up from one to the next.
        std::vector<unsigned char> bytes = flight(20);
        c.Spoil(bytes);
        WriteBytes(P(c.Name), bytes);
        const ProgramRun check = RunFrd({"check", P(c.Name)});
        if (c.Problem == nullptr) {
            EXPECT_EQ(check.ExitCode, 0) << check.Out;
            // The clean case compares the entire output, so any additional remark fails it; the
            // others only search for their problem, since one fault may cause several reports.
            EXPECT_EQ(check.Out, P(c.Name) +
                                     ": ground: no heights above the ground held; no ground stretch found: near the "
                                     "ground the altitude plays as recorded\n" +
                                     P(c.Name) + ": clean, 20 records\n");
        } else {
            EXPECT_EQ(check.ExitCode, 1) << check.Out;
            EXPECT_NE(check.Out.find(c.Problem), std::string::npos) << check.Out;
        }
    }
    // Heights above the ground held: info and check say so, and where it rolls.
    std::vector<unsigned char> landed = flight(50);
    // Indexes 0 to 24 are at height 0 and the rest at 30, which makes the one ground stretch
    // points 1 to 25.
    for (int r = 0; r < 50; ++r) Put<double>(landed, r, 32, r < 25 ? 0.0 : 30.0);
    WriteBytes(P("landed.frd"), landed);
    const std::string held =
        "heights above the ground held (AltitudeAgl); 1 ground stretch: data points 1 to 25 at 0 ft";
    EXPECT_NE(RunFrd({"check", P("landed.frd")}).Out.find(held), std::string::npos);
    EXPECT_NE(RunFrd({"info", P("landed.frd")}).Out.find("ground    " + held), std::string::npos);
}

// X-Plane 11 and 12 play a flight of any length: a long file is clean, with a
// word for X-Plane 10, which loads only its first part.
TEST_F(FrdCommands, CheckNamesTheLengthOlderSimulatorsLoadWithoutFailing) {
    {
        // One record more than the 250000 named in the message. The block frees this large buffer
        // before the program runs.
        std::vector<unsigned char> bytes(static_cast<std::size_t>(250001) * kRecord, 0);
        WriteBytes(P("long.frd"), bytes);
    }
    const ProgramRun check = RunFrd({"check", P("long.frd")});
    EXPECT_EQ(check.ExitCode, 0) << check.Out;
    EXPECT_NE(check.Out.find("250001 records: in X-Plane 10 and older the plug-in loads only the first 250000"),
              std::string::npos)
        << check.Out;
    EXPECT_NE(check.Out.find("clean, 250001 records"), std::string::npos) << check.Out;
}

TEST_F(FrdCommands, EveryCommandExplainsItselfAndRefusesUnknownOptions) {
    for (const char *command : {"info", "dump", "make", "cut", "check", "import-g1000", "to-fdr", "from-fdr"}) {
        SCOPED_TRACE(command);
        const ProgramRun help = RunFrd({command, "--help"});
        EXPECT_EQ(help.ExitCode, 0);
        // rfind with position 0 matches only at the very start, so nothing may be printed before
        // the usage line.
        EXPECT_EQ(help.Out.rfind(std::string("usage: frd ") + command, 0), 0u) << help.Out;
        ExpectError(RunFrd({command, "--bogus"}), 2, "unknown option --bogus");
    }
    EXPECT_NE(RunFrd({"import-g1000", "--help"}).Out.find("Engine#.FuelFlow <- E# FFlow: kg/s x 12000"),
              std::string::npos);
    EXPECT_EQ(RunFrd({"--version"}).Out, "frd 2.50\n");
    ExpectError(RunFrd({"info", P("missing.frd")}), 1, "cannot open");
}

TEST_F(FrdCommands, SampleFlightGeneratorExplainsItselfInsteadOfWritingAFile) {
    const ProgramRun help = tarnwick::test::RunProgram(MAKE_SAMPLE_FLIGHT_PATH, {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Out.rfind("usage: make_sample_flight OUTPUT.frd", 0), 0u);
    // Taken as an output name, the option would have created a file called --help in the working
    // folder, not in the temporary one.
    EXPECT_FALSE(Exists("--help"));
    EXPECT_EQ(tarnwick::test::RunProgram(MAKE_SAMPLE_FLIGHT_PATH, {}).ExitCode, 2);
    // The folder is never created, so opening the output must fail: exit code 1, against 2 for the
    // missing argument above.
    const ProgramRun unwritable = tarnwick::test::RunProgram(MAKE_SAMPLE_FLIGHT_PATH, {P("no-such-folder/f.frd")});
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_NE(unwritable.Err.find("cannot write"), std::string::npos);
    ASSERT_EQ(tarnwick::test::RunProgram(MAKE_SAMPLE_FLIGHT_PATH, {P("circuit.frd")}).ExitCode, 0);
    // The generated flight must pass check without a problem, which ties the generator to the
    // limits check applies.
    EXPECT_EQ(RunFrd({"check", P("circuit.frd")}).ExitCode, 0);
}

}  // namespace
}  // namespace tarnwick::test
