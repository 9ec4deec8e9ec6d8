// The file dialog end to end: Open File lists the plug-in folder's data
// files, a click or typing names one, OK loads it; Save Segment writes the
// marked segment under a typed name; names that would leave the folder or do
// not fit are refused before any file is touched.
#include <XPStandardWidgets.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/listbox_helpers.h"
#include "support/transport_helpers.h"
#include "widgets/list_box.h"

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Each constant lists the lines one message window must show, in order, for comparison with
// MessageLines(). CannotOpen and NoName share their first line, so the second line is what tells a
// failed open from an empty name.
const Texts CannotOpen = {"Unable to create Data File.", "Check that Tarnwick directory exists"};
const Texts NoName = {"Unable to create Data File.", "Please Type In A File Name"};
const Texts InvalidName = {"Invalid File Name.", "Use a name inside the Tarnwick folder"};
const Texts TooLong = {"File name too long.", "Please Type A Shorter Name"};
const Texts FolderUnusable = {"Plugin folder path too long.", "Move X-Plane to a shorter path"};

// Records whose bytes differ from file to file and record to record.
std::vector<unsigned char> Flight(int records, int seed) {
    // The value is seed * 100 + record index, so Flight(6, 1) holds 100.0 to 105.0. Flights of up
    // to 100 records with different whole-number seeds share no value, which lets a test tell from
    // the bytes which file a record came from.
    RecordBuilder builder(records);
    for (int r = 0; r < records; ++r) builder.Double(r, 0, seed * 100.0 + r);
    return builder.Bytes();
}

// Every file below a folder with its contents.
std::map<std::string, std::string> Snapshot(const std::string &folder) {
    std::map<std::string, std::string> files;
    // The iterator lists links to folders but does not enter them. This matters where a link
    // points back up the tree, as segments/up does in the link test: following it would never end.
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        std::string contents;
        // The regular-file test looks through links, so a link to a file is recorded with its
        // target's contents, and a rewrite of the target shows under both paths.
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Folders are stored too, with empty contents, so a save that creates or removes a folder
        // changes the snapshot even when no file is involved.
        files[entry.path().string()] = contents;
    }
    return files;
}

// Every path below a folder, in order.
Texts PathsBelow(const std::string &folder) {
    Texts paths;
    // The map is keyed by path, so the paths come out sorted whatever order the file system
    // returned them in.
    for (const auto &[path, contents] : Snapshot(folder)) paths.push_back(path);
    return paths;
}

// Adds whole user actions to the dialog fixture: open, type, press OK, let the flight loop run.
// Load and Save suit attempts that end with the dialog closed, whether accepted or refused. Tests
// about a dialog that stays open, such as the question before replacing a file, press the buttons
// themselves.
class FileDialogFlowTest : public FileDialogTest {
protected:
    std::string ControlText(ControlChild child) {
        // The enum value is used directly as an index into the control window's children, so it
        // has to match the order in which the plug-in creates them.
        return simhost::Descriptor(simhost::Children(ControlWindow()).at(child));
    }
    intptr_t ProgressPosition() {
        return simhost::Property(simhost::Children(ControlWindow()).at(kProgressBar), xpProperty_ProgressPosition);
    }
    // Opens the load dialog, types the name and presses OK; the flight loop
    // then closes the dialog.
    void Load(const std::string &name) {
        // A failed ASSERT leaves this helper but not the test that called it. The failure is
        // recorded and the caller carries on, unless it looks at HasFatalFailure() itself.
        ASSERT_NE(OpenLoad(), nullptr);
        TypeName(name);
        PressOK();
        RunFlightLoop();
        ASSERT_EQ(Dialog(), nullptr);
    }
    void Save(const std::string &name) {
        ASSERT_NE(OpenSave(), nullptr) << "Save Segment needs a loaded file";
        TypeName(name);
        PressOK();
        RunFlightLoop();
        // A refused name closes the dialog as well and passes here. The name of an existing
        // writable file does not: the plug-in asks before replacing it and keeps the dialog open,
        // so this assertion would fail.
        ASSERT_EQ(Dialog(), nullptr);
    }
    void LoadSample() {
        // Six records give marks 1 to 5, so a save from this sample writes the first five records,
        // 5 * 772 bytes. Several tests below count on that.
        WriteFile("sample.frd", Flight(6, 1));
        Load("sample.frd");
        ASSERT_EQ(FileNameCaption(), "sample.frd");
        ASSERT_TRUE(PlaybackButtonsEnabled());
    }
    // The folder that holds the plug-in's own folder, where "../name" would land. It lies below
    // SystemPath(), so a snapshot of SystemPath() also notices files written here.
    std::string FolderBeside() const { return SystemPath() + "Resources/plugins/"; }
    void ExpectSaveChangesOnly(const std::string &typed, const std::string &written);
};

TEST_F(FileDialogFlowTest, NamesEndingInTheDataExtensionInAnyCaseAreListedAndTheFirstFillsTheNameField) {
    // The rejected names each miss in a different way: the extension is not last (x.frd.bak), is
    // longer (c.frdx, .frd2, e.frdd), is shorter (d.fr) or is absent.
    WriteDataFiles({"a.frd", "UPPER.FRD", "b.Frd", "a.b.frd", "KSEA 2024.07.01.frd", "x.frd.bak", "noextension",
                    "c.frdx", ".frd2", "d.fr", "e.frdd"});
    ASSERT_NE(OpenLoad(), nullptr);
    Texts rows = List().DrawnRows();
    ASSERT_FALSE(rows.empty());
    // This has to come before the sort, while front() is still the row drawn first. The comparison
    // after the sort then checks which names are listed, without depending on their order.
    EXPECT_EQ(Name(), rows.front());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (Texts{"KSEA 2024.07.01.frd", "UPPER.FRD", "a.b.frd", "a.frd", "b.Frd"}));
}

TEST_F(FileDialogFlowTest, AListedNameInUpperCaseLoadsAsListed) {
    WriteFile("UPPER.FRD", Flight(4, 3));
    ASSERT_NE(OpenLoad(), nullptr);
    ASSERT_EQ(List().DrawnRows(), Texts{"UPPER.FRD"});
    List().ClickSlot(0);
    // The load happens inside the OK press, so its results can be read without running the flight
    // loop, which is needed just to close the dialog.
    PressOK();
    EXPECT_EQ(MessageLines(), Texts{});
    EXPECT_EQ(FileNameCaption(), "UPPER.FRD");
    // Data points count from 0, so the end field of a flight of four records shows 3.
    EXPECT_EQ(ControlText(kSegmentEndField), "3");
}

TEST_F(FileDialogFlowTest, AnEmptyFolderGivesAnEmptyListAndAnEmptyName) {
    ASSERT_NE(OpenLoad(), nullptr);
    EXPECT_EQ(List().DrawnRows(), Texts{});
    EXPECT_EQ(Name(), "");
}

// Saved segments land in the same folder: however many other names it holds
// and however long they are, every flight is listed.
TEST_F(FileDialogFlowTest, EveryDataFileIsListedHoweverManyOtherFilesTheFolderHolds) {
    std::vector<std::string> flights;
    // Numbers 10 to 29 all have two digits, so the names are already in sorted order and can be
    // compared with the sorted list below.
    for (int i = 0; i < 20; ++i) flights.push_back("flight_" + std::to_string(10 + i) + ".frd");
    std::vector<std::string> segments;
    for (int i = 0; i < 200; ++i)
        segments.push_back("a saved segment of a long cross-country flight, part " + std::to_string(100 + i) + ".xtd");
    // The other names alone overflow what one listing call can return.
    std::size_t segmentBytes = 0;
    for (const std::string &name : segments) segmentBytes += name.size() + 1;
    // Each segment name is 60 characters, 61 with its terminator, so 200 of them take 12200 bytes
    // against the 8192 required here. The flights must still be found among them.
    ASSERT_GT(segmentBytes, 2u * 4096);
    WriteDataFiles(segments, 1);
    WriteDataFiles(flights, 1);

    ASSERT_NE(OpenLoad(), nullptr);
    EXPECT_EQ(List().Property(tarnwick::ListBoxScrollMax), 20) << "the list's item count";
    Texts listed;
    for (int page = 0; page < 2; ++page) {
        const Texts rows = List().DrawnRows();
        listed.insert(listed.end(), rows.begin(), rows.end());
        // The position counts down from the item count as the list moves down. With 16 rows drawn
        // it becomes 20 - 16 = 4, and the second page draws the remaining four items. An overlap
        // between the pages would put duplicates in listed and fail the comparison.
        List().SetProperty(tarnwick::ListBoxScrollPosition, 20 - static_cast<intptr_t>(rows.size()));
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, flights);
    EXPECT_TRUE(std::find(flights.begin(), flights.end(), Name()) != flights.end()) << Name();
}

// A folder of more data files than one listing call holds lists them all.
TEST_F(FileDialogFlowTest, DataFilesBeyondWhatOneListingCallReturnsAreListed) {
    std::vector<std::string> files;
    for (int i = 0; i < 300; ++i) files.push_back("flight_" + std::to_string(1000 + i) + ".frd");
    WriteDataFiles(files, 1);
    // Each name takes 15 characters plus a terminator, so 4096 / 16 = 256 names fit in one call,
    // fewer than the 300 written. If the names were shortened, this assertion would show that the
    // test no longer covers a second call.
    ASSERT_LT(4096 / (files.front().size() + 1), files.size()) << "more than one call's worth";
    ASSERT_NE(OpenLoad(), nullptr);
    EXPECT_EQ(List().Property(tarnwick::ListBoxScrollMax), 300) << "the list's item count";
    // Compared without sorting, so this also fixes the order: the first page is the first 16
    // names, flight_1000.frd to flight_1015.frd.
    EXPECT_EQ(List().DrawnRows(), std::vector<std::string>(files.begin(), files.begin() + 16));
}

TEST_F(FileDialogFlowTest, AClickOnAnItemNamesItAndTypingAfterwardsNamesAnother) {
    WriteFile("first.frd", Flight(3, 1));
    WriteFile("second.frd", Flight(5, 2));
    ASSERT_NE(OpenLoad(), nullptr);
    const Texts rows = List().DrawnRows();
    ASSERT_EQ(rows.size(), 2u);
    // The second row is clicked first because the dialog opens with the first row's name already
    // filled in. A click on slot 0 at this point could do nothing and still pass.
    List().ClickSlot(1);
    EXPECT_EQ(Name(), rows[1]);
    List().ClickSlot(0);
    EXPECT_EQ(Name(), rows[0]);
    // The last action before OK decides: the clicked name is replaced by the typed one, and the
    // end field 4 confirms that the file of five records was loaded.
    TypeName("second");
    PressOK();
    EXPECT_EQ(FileNameCaption(), "second.frd");
    EXPECT_EQ(ControlText(kSegmentEndField), "4");
}

TEST_F(FileDialogFlowTest, OKLoadsTheTypedNameWithTheDataExtensionOnlyWhenItHasNoDot) {
    const struct {
        const char *Typed, *Opened;
        // The record counts differ so that the segment end shows which file was really opened: 2,
        // 3 and 4 for the three cases, and 8 if the bare "flight" were read.
        int Records;
    } cases[] = {
        {"flight", "flight.frd", 3},
        {"flight.dat", "flight.dat", 4},
        {"my.flight", "my.flight", 5},
    };
    WriteFile("flight", Flight(9, 9));  // never opened: the name gets ".frd"
    for (const auto &c : cases) WriteFile(c.Opened, Flight(c.Records, c.Records));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        ASSERT_NE(OpenLoad(), nullptr);
        TypeName(c.Typed);
        PressOK();
        ASSERT_NE(Dialog(), nullptr) << "the dialog stays until the next flight-loop call";
        RunFlightLoop();
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(FileNameCaption(), c.Opened);
        EXPECT_TRUE(PlaybackButtonsEnabled());
        // Each load resets the marks and the progress bar. The cases run one after another in the
        // same plug-in, so values left over from the previous file would show here.
        EXPECT_EQ(ControlText(kSegmentStartField), "1");
        EXPECT_EQ(ControlText(kSegmentEndField), std::to_string(c.Records - 1));
        EXPECT_EQ(ProgressPosition(), 0);
        EXPECT_EQ(MessageLines(), Texts{});
    }
}

TEST_F(FileDialogFlowTest, AFileThatCannotBeOpenedDisablesPlaybackAndSaysSo) {
    LoadSample();
    const std::string segmentEnd = ControlText(kSegmentEndField);
    // The name has no dot, so the plug-in looks for missing.frd. A failed open turns playback off
    // although a file was loaded before, unlike a refused name, which leaves the loaded file
    // playable.
    Load("missing");
    EXPECT_EQ(MessageLines(), CannotOpen);
    EXPECT_FALSE(PlaybackButtonsEnabled());
    EXPECT_EQ(FileNameCaption(), "sample.frd") << "the caption and the fields keep their values";
    EXPECT_EQ(ControlText(kSegmentEndField), segmentEnd);
}

TEST_F(FileDialogFlowTest, AnEmptyNameLoadsNothingAndAsksForAName) {
    LoadSample();
    Load("");
    EXPECT_EQ(MessageLines(), NoName);
    EXPECT_TRUE(PlaybackButtonsEnabled()) << "the loaded file stays";
    EXPECT_EQ(FileNameCaption(), "sample.frd");
}

TEST_F(FileDialogFlowTest, SavingWritesTheTypedNameWithTheSegmentExtensionOnlyWhenItHasNoDot) {
    LoadSample();
    const std::vector<unsigned char> sample = ReadFile("sample.frd");
    const struct {
        // An empty name is accepted when saving and becomes just the extension, whereas the load
        // dialog refuses it and asks for a name.
        const char *Typed, *Written;
    } cases[] = {{"seg", "seg.xtd"}, {"", ".xtd"}, {"part.bin", "part.bin"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        Save(c.Typed);
        ASSERT_TRUE(FileExists(c.Written));
        const std::vector<unsigned char> written = ReadFile(c.Written);
        ASSERT_FALSE(written.empty());
        // A record is 772 bytes, so a remainder would mean a record was cut. The next check
        // compares the written bytes with the start of the sample.
        EXPECT_EQ(written.size() % 772, 0u);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), sample.begin())) << "records of the loaded file";
    }
    EXPECT_FALSE(FileExists("seg")) << "the typed name alone is not written";
    EXPECT_EQ(MessageLines(), Texts{});
}

const Texts AsksToReplace = {"That file already exists.", "Press OK again to replace it"};
const Texts EmptySegment = {"The Segment holds no data points.", "Nothing was saved"};

// After a load the marks span data points 1 to the last record's index, and
// a save writes what they hold: of a flight of one record nothing (refused,
// with a message, no file), of two records the first.
TEST_F(FileDialogFlowTest, ASaveWritesTheMarkedDataPointsAndRefusesASegmentOfNone) {
    const struct {
        int Records;
        const char *End;
        std::size_t Saved;
    } cases[] = {{1, "0", 0}, {2, "1", 1}, {3, "2", 2}};
    // Worked through for three records: the marks are 1 and 2, and the save writes two records,
    // 1544 bytes from the start of the file. Point 1 is thus the first record in the file, and the
    // last record stays outside the default segment.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Records);
        const std::string flight = "flight" + std::to_string(c.Records) + ".frd";
        const std::string segment = "segment" + std::to_string(c.Records);
        WriteFile(flight, Flight(c.Records, c.Records));
        Load(flight);
        ASSERT_EQ(ControlText(kSegmentStartField), "1");
        ASSERT_EQ(ControlText(kSegmentEndField), c.End);
        Save(segment);
        if (c.Saved == 0) {
            EXPECT_EQ(MessageLines(), EmptySegment);
            EXPECT_FALSE(FileExists(segment + ".xtd"));
            // The message window stays up until dismissed. Left open, it would make the
            // empty-message check of the next case fail.
            DismissMessage();
            // No file was written for this case, so there is nothing to read back and compare.
            continue;
        }
        EXPECT_EQ(MessageLines(), Texts{});
        const std::vector<unsigned char> written = ReadFile(segment + ".xtd");
        const std::vector<unsigned char> loaded = ReadFile(flight);
        EXPECT_EQ(written, std::vector<unsigned char>(loaded.begin(), loaded.begin() + 772 * c.Saved));
    }
}

TEST_F(FileDialogFlowTest, SavingOverAnExistingFileAsksFirstAndReplacesItOnTheSecondOK) {
    LoadSample();
    const std::vector<unsigned char> original = ReadFile("sample.frd");
    ASSERT_NE(OpenSave(), nullptr);
    ASSERT_EQ(Name(), "sample.frd") << "the first listed file fills the name";
    PressOK();
    // The flight loop is what closes a finished dialog, so it has to run before the next check can
    // show that this one was kept open.
    RunFlightLoop();
    ASSERT_NE(Dialog(), nullptr) << "the dialog stays open for the answer";
    EXPECT_EQ(MessageLines(), AsksToReplace);
    EXPECT_EQ(Name(), "sample.frd");
    EXPECT_EQ(ReadFile("sample.frd"), original) << "the first OK replaces nothing";

    // Nothing was edited since the question, so this press counts as the answer. The message was
    // left open on purpose: the plug-in has to take it down itself.
    PressOK();
    RunFlightLoop();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(MessageLines(), Texts{}) << "the answered question is gone";
    const std::vector<unsigned char> written = ReadFile("sample.frd");
    EXPECT_EQ(written.size(), 5u * 772) << "records 1 to 5 of the 6 loaded";
    EXPECT_TRUE(std::equal(written.begin(), written.end(), original.begin()));

    // The recording in memory is still the whole file: its last record plays.
    DismissMessage();
    simhost::Click(ControlWidget(" >|"));
    // The value is 1 * 100 + 5, the sixth record. The file on disk now ends at 104.0, so 105.0 can
    // come just from the recording loaded before the save.
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/latitude"), 105.0);

    // Once a new load lets go of the old file, the saved file is all there is.
    Load("sample.frd");
    EXPECT_EQ(ControlText(kSegmentEndField), "4");
    // The comparison covers the whole folder, so a leftover temporary file or a kept copy of the
    // old recording would fail it.
    EXPECT_EQ(PathsBelow(PluginFolder()), Texts{PluginFolder() + "sample.frd"});
    EXPECT_EQ(ReadFile("sample.frd"), written);
}

TEST_F(FileDialogFlowTest, SavingOverAFolderLeavesItAsItWas) {
    LoadSample();
    // Typing "kept" gives kept.xtd, which is this folder. The file inside makes any removal or
    // emptying of the folder visible in the snapshot.
    fs::create_directories(PluginFolder() + "kept.xtd");
    WriteFile("kept.xtd/inside.frd", {1, 2, 3});
    const auto before = Snapshot(SystemPath());
    ASSERT_NE(OpenSave(), nullptr);
    TypeName("kept");
    PressOK();
    ASSERT_EQ(MessageLines(), AsksToReplace);
    // Dismissing the message does not withdraw the question. The next OK still counts as the
    // answer, and so the write is attempted and its failure reported.
    DismissMessage();
    PressOK();
    RunFlightLoop();
    EXPECT_EQ(MessageLines(), (Texts{"Unable to write the Segment File.", "Check the disk and try again"}));
    EXPECT_EQ(Snapshot(SystemPath()), before);
}

TEST_F(FileDialogFlowTest, AnEditOfTheNameCancelOrANewDialogWithdrawsTheQuestion) {
    LoadSample();
    const std::vector<unsigned char> original = ReadFile("sample.frd");
    const struct {
        // Each case takes a different way back to the same name, sample.frd. An OK that replaced
        // the file would mean the earlier question was still in force.
        const char *What;
        std::function<void()> Withdraw;
    } cases[] = {
        {"typing the same name again", [this] { TypeName("sample.frd"); }},
        {"picking it in the list",
         [this] {
             const Texts rows = List().DrawnRows();
             const auto at = std::find(rows.begin(), rows.end(), "sample.frd");
             // Inside a lambda a failed ASSERT returns from the lambda alone. The loop therefore
             // checks HasFatalFailure() after calling Withdraw.
             ASSERT_NE(at, rows.end());
             List().ClickSlot(static_cast<int>(at - rows.begin()));
         }},
        {"Cancel",
         [this] {
             PressCancel();
             RunFlightLoop();
             ASSERT_NE(OpenSave(), nullptr);
         }},
        {"opening the dialog again", [this] { ASSERT_NE(OpenSave(), nullptr); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(OpenSave(), nullptr);
        ASSERT_EQ(Name(), "sample.frd");
        PressOK();
        ASSERT_EQ(MessageLines(), AsksToReplace);
        DismissMessage();
        c.Withdraw();
        if (HasFatalFailure()) return;
        // The name must be the same as before, otherwise the second question could be explained by
        // a different file name.
        ASSERT_EQ(Name(), "sample.frd");
        PressOK();
        RunFlightLoop();
        EXPECT_NE(Dialog(), nullptr) << "asked again";
        EXPECT_EQ(MessageLines(), AsksToReplace);
        EXPECT_EQ(ReadFile("sample.frd"), original);
        DismissMessage();
        // Closes the dialog, so that the next case starts with no question pending and opens its
        // own.
        PressCancel();
        RunFlightLoop();
    }
}

TEST_F(FileDialogFlowTest, OKAfterCancelInTheClosingDialogStillClosesItAndReplacesNothing) {
    LoadSample();
    const std::vector<unsigned char> original = ReadFile("sample.frd");
    ASSERT_NE(OpenSave(), nullptr);
    PressOK();
    ASSERT_EQ(MessageLines(), AsksToReplace);
    PressCancel();
    // Cancel has been pressed but the flight loop has not run, so the dialog still takes clicks.
    // Without Cancel this OK would be the answer that replaces the file, and it must not undo the
    // pending close either.
    PressOK();
    RunFlightLoop();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(ReadFile("sample.frd"), original);
}

TEST_F(FileDialogFlowTest, CancelClosesTheDialogAtTheNextFlightLoopAndLoadsNothing) {
    WriteFile("a.frd", Flight(3, 1));
    ASSERT_NE(OpenLoad(), nullptr);
    PressCancel();
    ASSERT_NE(Dialog(), nullptr) << "closed by the flight loop, not by its own handler";
    RunFlightLoop();
    EXPECT_EQ(Dialog(), nullptr);
    // No file was loaded before this dialog, and a.frd stood in the name field. Enabled buttons
    // would mean that Cancel had loaded it.
    EXPECT_FALSE(PlaybackButtonsEnabled());
    EXPECT_EQ(MessageLines(), Texts{});
}

TEST_F(FileDialogFlowTest, OpeningAgainReplacesTheDialogWithAFreshList) {
    WriteFile("a.frd", Flight(3, 1));
    XPWidgetID first = OpenLoad();
    ASSERT_NE(first, nullptr);
    WriteFile("b.frd", Flight(3, 2));
    XPWidgetID second = OpenLoad();
    ASSERT_NE(second, nullptr);
    // The first dialog is gone as soon as the second opens, with no flight loop between them. The
    // second builds its list anew, which is why b.frd appears.
    EXPECT_FALSE(simhost::IsLiveWidget(first));
    Texts rows = List().DrawnRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (Texts{"a.frd", "b.frd"}));
}

TEST_F(FileDialogFlowTest, ADialogOpenedWhileAnotherIsClosingStaysOpen) {
    LoadSample();
    ASSERT_NE(OpenLoad(), nullptr);
    PressCancel();
    // The cancelled load dialog is still waiting for the flight loop to close it. That pending
    // close must not carry over to the dialog opened here.
    XPWidgetID reopened = OpenSave();
    ASSERT_NE(reopened, nullptr);
    RunFlightLoop();
    EXPECT_TRUE(simhost::IsLiveWidget(reopened)) << "only the dialog that was closed goes";
    EXPECT_EQ(Dialog(), reopened);
}

// Names that would reach outside the plug-in folder, in both modes.
const char *const EscapingNames[] = {
    "..",
    "../escape.frd",
    "../escape",
    "sub/../../escape.frd",
    "a\\..\\..\\escape.frd",
    "/tmp/escape.frd",
    "\\escape",
    "C:escape.frd",
    "c:\\escape",
    "..\\escape",
    // Windows drops trailing dots and spaces from a component: these mean "..".
    "... /escape",
    ".. \\escape",
    ". ./escape",
};

TEST_F(FileDialogFlowTest, NamesThatWouldLeaveThePluginFolderAreRefusedWhenSaving) {
    LoadSample();
    // Taken over the whole simulator folder rather than the plug-in's, because the names with ".."
    // aim at places above the plug-in folder. The list is the same on every platform, so
    // backslashes and drive letters must be refused where they are ordinary characters too.
    const auto before = Snapshot(SystemPath());
    for (const char *name : EscapingNames) {
        SCOPED_TRACE(name);
        Save(name);
        EXPECT_EQ(MessageLines(), InvalidName);
        DismissMessage();
        EXPECT_EQ(Snapshot(SystemPath()), before);
    }
    // The absolute path lies outside the snapshot, so it needs a check of its own.
    EXPECT_FALSE(fs::exists("/tmp/escape.frd"));
}

TEST_F(FileDialogFlowTest, NamesThatWouldLeaveThePluginFolderAreRefusedWhenLoading) {
    LoadSample();
    // A file the escaping names would reach.
    std::ofstream(FolderBeside() + "escape.frd", std::ios::binary)
        .write(reinterpret_cast<const char *>(Flight(2, 5).data()), 2 * 772);
    for (const char *name : EscapingNames) {
        SCOPED_TRACE(name);
        Load(name);
        EXPECT_EQ(MessageLines(), InvalidName);
        DismissMessage();
        // The file planted in the folder above exists, so a name that got through could load it
        // and change the caption.
        EXPECT_EQ(FileNameCaption(), "sample.frd") << "nothing was attempted: the loaded file stays";
        EXPECT_TRUE(PlaybackButtonsEnabled());
    }
}

#if defined(_WIN32)
// One less than MAX_PATH, which counts the terminating null as well.
constexpr int LongestSystemPath = 259;
#else
// So large that the plug-in's own limit of 255 is the one that decides in the test below.
constexpr int LongestSystemPath = 4095;
#endif
// What a save's temporary name adds: "-", six characters, ".tarnwick-part".
constexpr int TemporaryNameExtra = 21;

TEST_F(FileDialogFlowTest, NamesAndPathsThatDoNotFitTheirBuffersAreRefusedNotCut) {
    LoadSample();
    const int folderLength = static_cast<int>(PluginFolder().size());
    // Keeps longestName at 56 or more, so that the string lengths computed from it below stay
    // positive.
    ASSERT_LT(folderLength, 200);
    // For a folder path of 100 characters this is 155. The third name is then 152 letters plus a
    // four-character extension, the fourth 154 letters plus ".x"; both make 156, one over. ".frd"
    // and ".xtd" are equally long, so the same names serve for loading and saving.
    const int longestName = 255 - folderLength;  // the path buffer's limit
    const auto before = Snapshot(SystemPath());
    const std::string tooLong[] = {
        std::string(300, 'n'),                                               // beyond the name buffer
        std::string(252, 'n'),                                               // fits until ".xtd" is added
        std::string(static_cast<std::size_t>(longestName) + 1 - 4, 'n'),     // the path is one too long
        std::string(static_cast<std::size_t>(longestName) - 1, 'n') + ".x",  // with a dot: the path is one too long
    };
    for (const std::string &name : tooLong) {
        SCOPED_TRACE(name.size());
        Save(name);
        EXPECT_EQ(MessageLines(), TooLong);
        DismissMessage();
        EXPECT_EQ(Snapshot(SystemPath()), before);
        Load(name);
        EXPECT_EQ(MessageLines(), TooLong);
        DismissMessage();
        EXPECT_TRUE(PlaybackButtonsEnabled());
    }
    // A save's path must also leave room for its temporary file's longer
    // name, which on Windows has to fit the system's 259 characters. One
    // character more is refused before anything is written; the longest
    // name that fits is written whole.
    const int longestSavedName = std::min(longestName, LongestSystemPath - TemporaryNameExtra - folderLength);
    Save(std::string(static_cast<std::size_t>(longestSavedName) + 1 - 4, 'n'));
    EXPECT_EQ(MessageLines(), TooLong);
    DismissMessage();
    EXPECT_EQ(Snapshot(SystemPath()), before);
    const std::string fits(static_cast<std::size_t>(longestSavedName) - 4, 'f');
    Save(fits);
    EXPECT_EQ(MessageLines(), Texts{});
    EXPECT_TRUE(FileExists(fits + ".xtd"));
}

// What changed between two snapshots: paths added, removed or rewritten.
std::vector<std::string> Changes(const std::map<std::string, std::string> &before,
                                 const std::map<std::string, std::string> &after) {
    std::vector<std::string> changed;
    // Two passes are needed: this one finds paths that are new or hold other contents, the next
    // one paths that have gone. A renamed file therefore appears twice, under its new and its old
    // name.
    for (const auto &[path, contents] : after) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != contents) changed.push_back(path);
    }
    for (const auto &[path, contents] : before)
        if (after.count(path) == 0) changed.push_back(path);
    return changed;
}

// True where no symbolic link can be made in folder: Windows makes them only
// with a privilege, and Wine not at all. Tests that need links skip there.
bool SymbolicLinksUnavailable(const std::string &folder) {
#if defined(_WIN32)
    const std::string probe = folder + "link-probe";
    std::error_code error;
    // The target need not exist for a link to be made. The error_code form reports a refusal as a
    // value where the other form would throw and fail the test instead of skipping it.
    fs::create_symlink("absent", probe, error);
    std::error_code ignored;
    // Removed at once so that the probe does not turn up in later snapshots. Its own error
    // variable keeps the result of the link attempt intact.
    fs::remove(probe, ignored);
    return static_cast<bool>(error);
#else
    (void)folder;
    return false;
#endif
}
const char NoSymbolicLinks[] =
    "no symbolic links can be made here (Windows needs a privilege for them, Wine makes none)";

// Saves the sample's segment (its first five records) as typed: only the
// file written appears, and nothing else below the simulator's folder changes.
void FileDialogFlowTest::ExpectSaveChangesOnly(const std::string &typed, const std::string &written) {
    // Needs the sample loaded and no file yet at the written name; otherwise the plug-in would ask
    // about replacing it and Save would fail.
    const auto before = Snapshot(SystemPath());
    Save(typed);
    EXPECT_EQ(MessageLines(), Texts{});
    EXPECT_EQ(Changes(before, Snapshot(SystemPath())), Texts{PluginFolder() + written})
        << "no temporary file is left, no other file is written";
    const std::vector<unsigned char> sample = ReadFile("sample.frd");
    EXPECT_EQ(ReadFile(written), std::vector<unsigned char>(sample.begin(), sample.begin() + 5 * 772));
}

TEST_F(FileDialogFlowTest, ASaveLeavesAFileNamedLikeItsTemporaryFileAlone) {
    LoadSample();
    // If a save used this plain name for its temporary file, it would overwrite or remove these
    // bytes, and Changes would report a second path.
    WriteFile("file.xtd.tarnwick-part", {7, 7, 7});
    ExpectSaveChangesOnly("file", "file.xtd");
}

TEST_F(FileDialogFlowTest, ASaveLeavesALinkNamedLikeItsTemporaryFileAlone) {
    if (SymbolicLinksUnavailable(PluginFolder())) GTEST_SKIP() << NoSymbolicLinks;
    LoadSample();
    const std::string other = FolderBeside() + "Other/";
    fs::create_directories(other);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any snapshot reads it.
    std::ofstream(other + "victim.xtd") << "victim";
    fs::create_symlink("../Other/victim.xtd", PluginFolder() + "link.xtd.tarnwick-part");
    ExpectSaveChangesOnly("link", "link.xtd");
    // The snapshots read through links, so they would not notice the link being swapped for a
    // plain file with the same contents. This check does.
    EXPECT_TRUE(fs::is_symlink(PluginFolder() + "link.xtd.tarnwick-part"));
}

TEST_F(FileDialogFlowTest, ASaveThroughALinkOutOfThePluginFolderIsRefused) {
    if (SymbolicLinksUnavailable(PluginFolder())) GTEST_SKIP() << NoSymbolicLinks;
    LoadSample();
    fs::create_directories(FolderBeside() + "Other");
    fs::create_directories(PluginFolder() + "segments");
    fs::create_directory_symlink("../Other", PluginFolder() + "out");
    fs::create_directory_symlink("segments", PluginFolder() + "in");
    fs::create_directory_symlink("..", PluginFolder() + "segments/up");
    fs::create_directory_symlink("../..", PluginFolder() + "segments/twoUp");
    // Read as text, segments/up/../Other shortens to segments/Other, inside the folder. Followed
    // on disk, segments/up is the plug-in folder itself, ".." leads above it, and Other lies
    // outside. The plug-in has to follow the links to refuse this one.
    fs::create_directory_symlink(PluginFolder() + "segments/up/../Other", PluginFolder() + "deep");
    const auto before = Snapshot(SystemPath());
    // These four reach outside by a direct link, a link hiding the climb in its target, a link two
    // levels up, and a chain that returns inside before leaving through "out".
    for (const char *name : {"out/seg", "deep/seg", "segments/twoUp/seg", "segments/up/out/seg"}) {
        SCOPED_TRACE(name);
        Save(name);
        EXPECT_EQ(MessageLines(), InvalidName);
        DismissMessage();
        EXPECT_EQ(Snapshot(SystemPath()), before);
    }
    // Links that stay inside the folder are fine.
    Save("in/seg");
    // The link goes up from segments to the plug-in folder itself, so the file lands there as
    // seg2.xtd.
    Save("segments/up/seg2");
    EXPECT_EQ(MessageLines(), Texts{});
    EXPECT_TRUE(FileExists("segments/seg.xtd"));
    EXPECT_TRUE(FileExists("seg2.xtd"));
    // Loads may follow a link out: a user may link a folder of recordings in.
    std::ofstream(FolderBeside() + "Other/away.frd", std::ios::binary)
        .write(reinterpret_cast<const char *>(Flight(3, 4).data()), 3 * 772);
    Load("out/away");
    EXPECT_EQ(MessageLines(), Texts{});
    EXPECT_EQ(FileNameCaption(), "out/away.frd");
}

TEST_F(FileDialogFlowTest, AReadOnlyFileIsNotReplaced) {
    LoadSample();
    WriteFile("kept.xtd", {1, 2, 3});
    // Replaces the whole set of permissions, which removes every write permission. On POSIX
    // systems swapping in a new file depends on the folder's permissions rather than the file's,
    // so the plug-in has to look at the file itself.
    fs::permissions(PluginFolder() + "kept.xtd",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = Snapshot(SystemPath());
    // Save also asserts that the dialog closed after one OK, which a question about replacing the
    // file would have prevented.
    Save("kept");
    EXPECT_EQ(MessageLines(), (Texts{"That file is read-only.", "It was not replaced"}))
        << "refused at once, not asked";
    EXPECT_EQ(Snapshot(SystemPath()), before);
}

TEST_F(FileDialogFlowTest, ANameInASubfolderOfThePluginFolderIsAllowed) {
    LoadSample();
    // The subfolder is made beforehand; the test covers saving into an existing one.
    fs::create_directories(PluginFolder() + "segments");
    Save("segments/part");
    EXPECT_EQ(MessageLines(), Texts{});
    EXPECT_TRUE(FileExists("segments/part.xtd"));
}

// A simulator folder so deep that the plug-in folder's path does not fit.
class UnusableFolderTest : public FileDialogTest {
protected:
    // The plug-in must not load during the base set-up, because SetUp below first has to change
    // the simulator's path.
    bool LoadOnSetUp() const override { return false; }
    void SetUp() override {
        // Calls PluginTest directly and passes over FileDialogTest, then does the loading and the
        // menu pick itself once the long path is in place.
        PluginTest::SetUp();
        if (HasFatalFailure()) return;
        // The added 241 characters and "Resources/plugins/" with 18 already make 259, past the
        // path buffer's limit of 255 whatever the original path was.
        simhost::SetSystemPath(SystemPath() + std::string(240, 'd') + "/");
        LoadPlugin();
        PickMenu("Run");
    }
};

TEST_F(UnusableFolderTest, LoadingSaysThePluginFolderCannotBeUsed) {
    ASSERT_NE(OpenLoad(), nullptr);
    EXPECT_EQ(List().DrawnRows(), Texts{}) << "nothing is listed";
    // A name that is fine in itself, so the message can be put down to the folder alone.
    TypeName("flight");
    PressOK();
    EXPECT_EQ(MessageLines(), FolderUnusable);
    RunFlightLoop();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(PlaybackButtonsEnabled());
}

// Both dialogs open at the same place with the same widgets, each at its own
// rectangle, and the name field can be typed into.
TEST_F(FileDialogFlowTest, BothDialogsHaveTheirFixedGeometry) {
    WriteFile("sample.frd", Flight(6, 1));
    for (bool load : {true, false}) {
        // The save dialog needs a loaded file, while the load dialog is measured on the first pass
        // with nothing loaded.
        if (!load) LoadSample();
        XPWidgetID dialog = load ? OpenLoad() : OpenSave();
        ASSERT_NE(dialog, nullptr);
        // Screen coordinates grow upwards, so Top is larger than Bottom: the dialog is 240 wide
        // and 600 - 300 = 300 high.
        const struct {
            XPWidgetID Widget;
            int Left, Top, Right, Bottom;
        } expected[] = {
            {dialog, 650, 600, 890, 300},
            {List().Widget(), 660, 570, 880, 370},
            {NameField(), 660, 362, 860, 340},
            {DialogChild(xpWidgetClass_Button, " OK"), 660, 332, 750, 310},
            {DialogChild(xpWidgetClass_Button, " Cancel"), 760, 332, 860, 310},
        };
        for (const auto &e : expected) {
            ASSERT_NE(e.Widget, nullptr);
            const ScreenRect r = RectOf(e.Widget);
            EXPECT_EQ(std::vector<int>({r.Left, r.Top, r.Right, r.Bottom}),
                      std::vector<int>({e.Left, e.Top, e.Right, e.Bottom}))
                << simhost::Descriptor(e.Widget) << (load ? " (load)" : " (save)");
        }
        // The four children are the list, the name field and the two buttons checked above, so any
        // further child widget would fail here.
        EXPECT_EQ(simhost::Children(dialog).size(), 4u);
        EXPECT_EQ(simhost::Property(NameField(), xpProperty_Enabled), 1);
        PressCancel();
        RunFlightLoop();
    }
}

// The save dialog offers the first data file's name; OK without typing saves
// the segment under it.
TEST_F(FileDialogFlowTest, SaveWithThePrefilledNameAsksAndThenWritesTheSegmentUnderIt) {
    const std::vector<unsigned char> first = Flight(2, 1);
    WriteFile("first.frd", first);
    const std::vector<unsigned char> loaded = Flight(5, 7);
    WriteFile("second.frd", loaded);
    Load("second.frd");
    ASSERT_TRUE(PlaybackButtonsEnabled());
    ASSERT_NE(OpenSave(), nullptr);
    // The name comes from the list, not from the loaded file: second.frd is loaded, yet first.frd
    // is offered.
    EXPECT_EQ(Name(), "first.frd");
    PressOK();
    RunFlightLoop();
    EXPECT_EQ(MessageLines(), AsksToReplace);
    EXPECT_EQ(ReadFile("first.frd"), first);
    // Now first.frd, which held 100.0 and 101.0, must hold 700.0 to 703.0 from second.frd. The
    // fifth record, 704.0, is left out because the marks end at 4.
    PressOK();
    RunFlightLoop();
    // The segment is records 1 to LastRecord, the file's first four records.
    EXPECT_EQ(ReadFile("first.frd"), std::vector<unsigned char>(loaded.begin(), loaded.begin() + 4 * 772));
}

}  // namespace
}  // namespace tarnwick::test
