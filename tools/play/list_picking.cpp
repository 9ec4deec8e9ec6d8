/*
 * Chooses a flight in the file dialog by finding its name among the strings drawn on the screen,
 * clicking that row and then checking the name field. Typing is the fallback, and the field's
 * content decides success in both ways.
 */
#include "list_picking.h"

#include <XPStandardWidgets.h>

#include <vector>

#include "plugin_windows.h"

namespace tarnwick::play {
namespace {

struct Row {
    int x = 0, y = 0;
};

// The rows of the list whose drawn text is the start of `name`.
std::vector<Row> RowsShowing(XPWidgetID list, const std::string &name) {
    int left = 0, top = 0, right = 0, bottom = 0;
    simhost::Geometry(list, &left, &top, &right, &bottom);
    std::vector<Row> rows;
    for (const simhost::DrawOp &op : simhost::DrawScreen()) {
        if (op.Kind != "string" || op.Text.empty() || op.Ints.size() < 2) continue;
        // Compares only as many characters as were drawn: a row showing "flight_0" matches
        // "flight_01.dat", but so does the row of "flight_02.dat" when cut to the same text.
        if (name.compare(0, op.Text.size(), op.Text) != 0) continue;
        if (op.Ints[0] >= left && op.Ints[0] <= right && op.Ints[1] >= bottom && op.Ints[1] <= top)
            rows.push_back({op.Ints[0], op.Ints[1]});
    }
    return rows;
}

}  // namespace

void PickInFileDialog(XPWidgetID dialog, const std::string &name) {
    XPWidgetID nameField = simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog);
    if (nameField == nullptr) throw WindowError("the file dialog has no name field");
    const std::vector<Row> rows = RowsShowing(ListBoxIn(dialog), name);
    // With several matching rows a click could pick the wrong entry, and with none there is
    // nothing to click, so both cases go straight to typing.
    if (rows.size() == 1) {
        // Inside the entry's row, a little above the text's baseline.
        simhost::MouseDown(rows[0].x + 3, rows[0].y + 3);
        simhost::MouseUp(rows[0].x + 3, rows[0].y + 3);
        // A single match may still be another entry with the same visible start, so the click
        // counts only if the field now holds the full name.
        if (simhost::Descriptor(nameField) == name) return;
    }
    simhost::TypeInto(nameField, name);
    if (simhost::Descriptor(nameField) != name)
        throw WindowError("the file dialog's name field does not take the name " + name);
}

}  // namespace tarnwick::play
