/*
 * Reads the list box from the drawing operations of the simulated screen and works it with mouse
 * events at computed points, so tests check what a user would see. Rows are 12 pixels high and
 * counted down from the top of the list area, and the rightmost 20 pixels are the scroll bar. The
 * fixture adds the dialog around it: it picks Run, opens a dialog from the control window and
 * finds its parts by widget class and text. Nothing is cached between calls, so each answer
 * reflects the current screen.
 */
#include "support/listbox_helpers.h"

#include <XPLMUtilities.h>
#include <XPStandardWidgets.h>
#include <XPUIGraphics.h>
#include <XPWidgets.h>

#include <cstring>

#include "widgets/list_box.h"

namespace tarnwick::test {

ScreenRect RectOf(XPWidgetID widget) {
    ScreenRect r;
    // Screen y grows upwards, so Top is the larger number and rows below it have smaller y values.
    simhost::Geometry(widget, &r.Left, &r.Top, &r.Right, &r.Bottom);
    return r;
}

// --- ListBoxProbe ---------------------------------------------------------------

intptr_t ListBoxProbe::Property(int property) const { return simhost::Property(box_, property); }

void ListBoxProbe::SetProperty(int property, intptr_t value) const { XPSetWidgetProperty(box_, property, value); }

std::vector<std::string> ListBoxProbe::DrawnRows() const {
    const ScreenRect area = Area();
    std::vector<std::string> rows;
    for (const simhost::DrawOp &op : simhost::DrawScreen()) {
        // The whole screen is drawn, so a text counts as a row only if it starts exactly at the
        // list's left edge; the next check drops texts above or below the list.
        if (op.Kind != "string" || op.Ints.size() < 2 || op.Ints[0] != area.Left) continue;
        const int y = op.Ints[1];
        if (y > area.Top || y < area.Bottom) continue;
        // With Top at 500, text at y 466 gives (500 - 10 - 466) / 12 = 2. The division drops a
        // remainder, so the first check below multiplies back: y 465 also gives slot 2 but fails,
        // as 466 is expected.
        const int slot = (area.Top - 10 - y) / 12;
        EXPECT_EQ(area.Top - 10 - 12 * slot, y) << "a row's text sits 10 pixels below the row's top";
        // Rows must be drawn from top to bottom with no gap, which lets the index in the result
        // serve as the slot number.
        EXPECT_EQ(slot, static_cast<int>(rows.size())) << "rows fill the slots from the top";
        rows.push_back(op.Text);
    }
    return rows;
}

std::vector<int> ListBoxProbe::HighlightedSlots() const {
    const ScreenRect area = Area();
    std::vector<int> slots;
    for (const simhost::DrawOp &op : simhost::DrawScreen()) {
        // A quad's eight numbers are four x, y corners, starting at the top left, so the second
        // one is the top of the row.
        if (op.Kind != "quad" || op.Ints.size() != 8 || op.Ints[0] != area.Left) continue;
        const int rowTop = op.Ints[1];
        if (rowTop > area.Top || rowTop < area.Bottom) continue;
        // The highlight spans the list area's width and one row.
        EXPECT_EQ(op.Ints, (std::vector<int>{area.Left, rowTop, area.Right - 20, rowTop, area.Right - 20, rowTop - 12,
                                             area.Left, rowTop - 12}));
        // With Top at 500, a highlight starting at 476 is slot 2.
        slots.push_back((area.Top - rowTop) / 12);
    }
    return slots;
}

namespace {
// The result points into `ops`, so the caller must keep that vector alive while using it. The
// track is recognised by its exact rectangle, the 20 pixels at the list's right edge, and the size
// check covers index 8, read for the lit flag.
const simhost::DrawOp *FindTrack(const std::vector<simhost::DrawOp> &ops, const ScreenRect &area) {
    for (const simhost::DrawOp &op : ops)
        if (op.Kind == "track" && op.Ints.size() >= 9 && op.Ints[0] == area.Right - 20 && op.Ints[1] == area.Bottom &&
            op.Ints[2] == area.Right && op.Ints[3] == area.Top)
            return &op;
    return nullptr;
}
}  // namespace

int ListBoxProbe::DrawnTrackValue() const {
    const std::vector<simhost::DrawOp> ops = simhost::DrawScreen();
    const simhost::DrawOp *track = FindTrack(ops, Area());
    EXPECT_NE(track, nullptr) << "the scroll bar is drawn";
    // The failed expectation does not stop the test, so a missing track yields -1 instead of a
    // null access.
    return track != nullptr ? track->Ints[6] : -1;
}

int ListBoxProbe::DrawnTrackLit() const {
    const std::vector<simhost::DrawOp> ops = simhost::DrawScreen();
    const simhost::DrawOp *track = FindTrack(ops, Area());
    EXPECT_NE(track, nullptr) << "the scroll bar is drawn";
    return track != nullptr ? track->Ints[8] : -1;
}

void ListBoxProbe::ClickSlot(int slot) const {
    // Press and release share one point. With Top at 500, slot 2 is clicked at y 470, the middle
    // of the row from 476 down to 464.
    simhost::MouseDown(SlotX(), SlotY(slot));
    simhost::MouseUp(SlotX(), SlotY(slot));
}

ListBoxTrack ListBoxProbe::Track() const {
    const ScreenRect area = Area();
    int vertical = 0;
    ListBoxTrack t;
    // Asks the host to measure the track with the rectangle and scroll values the list box has
    // now. The part sizes depend on those values, so call Track() again after scrolling or
    // changing the range.
    XPGetTrackMetrics(area.Right - 20, area.Bottom, area.Right, area.Top,
                      static_cast<int>(Property(tarnwick::ListBoxScrollMin)),
                      static_cast<int>(Property(tarnwick::ListBoxScrollMax)),
                      static_cast<int>(Property(tarnwick::ListBoxScrollPosition)), xpTrack_ScrollBar, &vertical,
                      &t.DownButton, &t.DownPage, &t.Thumb, &t.UpPage, &t.UpButton);
    EXPECT_EQ(vertical, 1) << "the list box's scroll bar is vertical";
    // On a vertical track the minimum end is the bottom, so the down button comes first and the
    // parts are added upwards from Low.
    t.Low = area.Bottom;
    t.High = area.Top;
    return t;
}

void ListBoxProbe::ClickScrollBar(int y) const {
    simhost::MouseDown(ScrollBarX(), y);
    simhost::MouseUp(ScrollBarX(), y);
}

// --- FileDialogTest -----------------------------------------------------------

void FileDialogTest::SetUp() {
    PluginTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only; without this check Run
    // would be picked with no plug-in loaded.
    if (HasFatalFailure()) return;
    PickMenu("Run");
}

void FileDialogTest::TearDown() {
    // Checked before the base class unloads the plug-in, so it covers what happened during the
    // test itself.
    EXPECT_EQ(simhost::Faults(), std::vector<std::string>{});
    PluginTest::TearDown();
}

XPWidgetID FileDialogTest::OpenLoad() {
    simhost::Click(ControlWidget(" Open File"));
    return simhost::FindWindow(LoadTitle);
}

XPWidgetID FileDialogTest::OpenSave() {
    simhost::Click(ControlWidget(" Save Segment"));
    return simhost::FindWindow(SaveTitle);
}

XPWidgetID FileDialogTest::Dialog() const {
    XPWidgetID dialog = simhost::FindWindow(LoadTitle);
    return dialog != nullptr ? dialog : simhost::FindWindow(SaveTitle);
}

XPWidgetID FileDialogTest::DialogChild(int widgetClass, const char *descriptor) const {
    XPWidgetID dialog = Dialog();
    if (dialog == nullptr) return nullptr;
    for (XPWidgetID child : simhost::Children(dialog))
        if (simhost::WidgetClass(child) == widgetClass &&
            (descriptor == nullptr || simhost::Descriptor(child) == descriptor))
            return child;
    return nullptr;
}

ListBoxProbe FileDialogTest::List() const {
    XPWidgetID box = DialogChild(0);  // the one custom widget
    // A missing list box is recorded as a failure, but the probe is still returned and holds null.
    EXPECT_NE(box, nullptr) << "the dialog holds a list box";
    return ListBoxProbe(box);
}

XPWidgetID FileDialogTest::NameField() const { return DialogChild(xpWidgetClass_TextField); }

std::string FileDialogTest::Name() const { return simhost::Descriptor(NameField()); }

void FileDialogTest::TypeName(const std::string &name) {
    XPWidgetID field = NameField();
    ASSERT_NE(field, nullptr);
    simhost::TypeInto(field, name);
    if (name.empty()) simhost::PressKey(8);  // typing nothing over the selection leaves it: erase it
    // Catches a field that shortened or refused the text, before a later step relies on the name.
    ASSERT_EQ(simhost::Descriptor(field), name);
}

void FileDialogTest::PressOK() {
    XPWidgetID ok = DialogChild(xpWidgetClass_Button, " OK");
    ASSERT_NE(ok, nullptr);
    // No time passes here, so a test can look at the dialog between the click and the closing done
    // by RunFlightLoop.
    simhost::Click(ok);
}

void FileDialogTest::PressCancel() {
    XPWidgetID cancel = DialogChild(xpWidgetClass_Button, " Cancel");
    ASSERT_NE(cancel, nullptr);
    simhost::Click(cancel);
}

void FileDialogTest::RunFlightLoop() { simhost::AdvanceTime(1.0); }

void FileDialogTest::WriteDataFiles(const std::vector<std::string> &names, int records) {
    for (const std::string &name : names) WriteFile(name, RecordBuilder(records).Bytes());
}

}  // namespace tarnwick::test
