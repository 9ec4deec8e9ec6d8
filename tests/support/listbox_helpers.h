#pragma once
// The file dialog and its list box as a user meets them: opened from the
// control window, read from what is drawn on the simulated screen, and
// clicked at screen coordinates.
#include <string>
#include <vector>

#include "support/plugin_fixture.h"

namespace tarnwick::test {

struct ScreenRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
ScreenRect RectOf(XPWidgetID widget);

// The scroll track's five parts along its axis, as the host measures them
// for the list box's current scroll state.
struct ListBoxTrack {
    int Low = 0, High = 0;  // the track's minimum and maximum ends (y: bottom, top)
    int DownButton = 0, DownPage = 0, Thumb = 0, UpPage = 0, UpButton = 0;
    // A point well inside each part.
    int InDownButton() const { return Low + DownButton / 2; }
    int InDownPage() const { return Low + DownButton + DownPage / 2; }
    int InThumb() const { return Low + DownButton + DownPage + Thumb / 2; }
    int InUpPage() const { return High - UpButton - UpPage / 2; }
    int InUpButton() const { return High - UpButton / 2; }
};

// One list box on screen.
class ListBoxProbe {
public:
    explicit ListBoxProbe(XPWidgetID box) : box_(box) {}
    XPWidgetID Widget() const { return box_; }
    ScreenRect Area() const { return RectOf(box_); }
    intptr_t Property(int property) const;
    void SetProperty(int property, intptr_t value) const;  // as another user of the widget would

    // Texts drawn in the list's rows, top slot first (each row's text starts
    // at the list's left edge, 10 pixels below the row's top).
    std::vector<std::string> DrawnRows() const;
    // Slots drawn with the selection highlight.
    std::vector<int> HighlightedSlots() const;
    // The scroll track as drawn: its value and lit flag.
    int DrawnTrackValue() const;
    int DrawnTrackLit() const;

    // Screen points: the middle of a row slot's text, and the scroll bar.
    int SlotY(int slot) const { return Area().Top - 12 * slot - 6; }
    int SlotX() const { return Area().Left + 20; }
    int ScrollBarX() const { return Area().Right - 10; }
    void ClickSlot(int slot) const;
    ListBoxTrack Track() const;
    void ClickScrollBar(int y) const;

private:
    XPWidgetID box_;
};

// The plug-in loaded and Run picked, with the file dialog at hand.
class FileDialogTest : public PluginTest {
protected:
    void SetUp() override;
    // The plug-in never hands the host a handle it does not own.
    void TearDown() override;

    static constexpr const char *LoadTitle = "Load Flight Data File";
    static constexpr const char *SaveTitle = "Save Flight Data Segment File";

    // Clicks " Open File" / " Save Segment" and returns the dialog.
    XPWidgetID OpenLoad();
    XPWidgetID OpenSave();
    // The open dialog (either mode), or null.
    XPWidgetID Dialog() const;
    XPWidgetID DialogChild(int widgetClass, const char *descriptor = nullptr) const;
    ListBoxProbe List() const;
    XPWidgetID NameField() const;
    std::string Name() const;
    void TypeName(const std::string &name);
    void PressOK();
    void PressCancel();
    // One idle flight-loop pass: closes a dialog marked closing.
    void RunFlightLoop();

    // Data files of `records` records in the plug-in folder.
    void WriteDataFiles(const std::vector<std::string> &names, int records = 3);
};

}  // namespace tarnwick::test
