// The standard text field: takes keyboard focus on a click and edits its
// descriptor with key presses (printable characters, 8 backspace, 127
// delete, 28/29 caret left/right), replacing a selection.
#include <XPStandardWidgets.h>

#include <algorithm>
#include <string>

#include "host.h"
#include "simhost/driver.h"
#include "standard_widgets.h"

namespace simhost {
namespace {

constexpr int kDefaultMaxCharacters = 512;
constexpr int kTextInset = 2;  // pixels from the field's left edge to the first character

// The values are the key codes themselves, so Edit can compare an incoming key with them directly.
enum EditKey : unsigned char { kBackspace = 8, kCaretLeft = 28, kCaretRight = 29, kDelete = 127 };

// Character positions with low <= high; the selected text is [low, high). Equal values mean a bare
// caret at that position.
struct Selection {
    int low, high;
};

Selection SelectionOf(XPWidgetID id, int length) {
    WidgetTree &widgets = TheHost().widgets;
    // The stored positions can lie outside the present text, for example after the descriptor was
    // replaced by a shorter one, so they are limited to 0..length before they are used as string
    // indexes.
    const auto clamp = [length](intptr_t at) { return static_cast<int>(std::clamp<intptr_t>(at, 0, length)); };
    const int start = clamp(widgets.Property(id, xpProperty_EditFieldSelStart));
    const int end = clamp(widgets.Property(id, xpProperty_EditFieldSelEnd));
    // A drag to the left stores an end before its start: start 5 and end 2 become low 2 and high
    // 5.
    return {std::min(start, end), std::max(start, end)};
}

void Select(XPWidgetID id, int start, int end) {
    WidgetTree &widgets = TheHost().widgets;
    widgets.SetProperty(id, xpProperty_EditFieldSelStart, start);
    // The widget is looked up again because it may be gone once the first property has been set.
    if (widgets.Find(id) != nullptr) widgets.SetProperty(id, xpProperty_EditFieldSelEnd, end);
}

// Zero or a negative value means no limit of its own, and the default applies. The upper bound of
// 1 << 20 makes the narrowing to int lossless.
int MaxCharacters(XPWidgetID id) {
    const intptr_t max = TheHost().widgets.Property(id, xpProperty_MaxCharacters);
    return max > 0 ? static_cast<int>(std::min<intptr_t>(max, 1 << 20)) : kDefaultMaxCharacters;
}

int CaretAt(const Widget &field, int x) {
    // Adding half a character width rounds to the nearest gap between characters. If FontCharWidth
    // were 6, a click 9 pixels from the left edge would give (9 - 2 + 3) / 6 = 1, the gap after
    // the first character.
    const int column = (x - field.left - kTextInset + FontCharWidth / 2) / FontCharWidth;
    return std::clamp(column, 0, static_cast<int>(field.descriptor.size()));
}

// The edit a key makes: the new text and caret, or false for a key the field does not take.
bool Edit(unsigned char key, std::string &text, Selection selection, int maxCharacters, int &caret) {
    const bool hasSelection = selection.low < selection.high;
    // Shared by backspace and delete: with a selection both remove just that and leave the caret
    // where it began.
    const auto eraseSelection = [&]() {
        text.erase(static_cast<std::size_t>(selection.low), static_cast<std::size_t>(selection.high - selection.low));
        caret = selection.low;
    };
    if (key == kBackspace || key == kDelete) {
        if (hasSelection) {
            eraseSelection();
        } else if (key == kBackspace && selection.low > 0) {
            text.erase(static_cast<std::size_t>(selection.low - 1), 1);
            caret = selection.low - 1;
        } else if (key == kDelete && selection.low < static_cast<int>(text.size())) {
            text.erase(static_cast<std::size_t>(selection.low), 1);
            caret = selection.low;
        } else {
            // Backspace at the start or delete at the end changes nothing, but the key still
            // counts as taken.
            caret = selection.low;
        }
        return true;
    }
    if (key == kCaretLeft) {
        // With a selection, an arrow key moves to that side of it and drops it instead of stepping
        // one character: with 2..5 selected, left goes to 2 and right to 5.
        caret = hasSelection ? selection.low : std::max(selection.low - 1, 0);
        return true;
    }
    if (key == kCaretRight) {
        caret = hasSelection ? selection.high : std::min(selection.high + 1, static_cast<int>(text.size()));
        return true;
    }
    if (key < 32 || key > 126) return false;
    // Set before the length test because the caller applies the caret even when the character is
    // refused.
    caret = selection.low;
    // The length after the edit, with the selection already discounted: 5 characters with 2
    // selected give 5 - 2 + 1 = 4. A full field therefore still accepts a key that replaces a
    // selection.
    const int length = static_cast<int>(text.size()) - (selection.high - selection.low) + 1;
    if (length > maxCharacters) return true;  // full: the key is taken and ignored
    text.replace(static_cast<std::size_t>(selection.low), static_cast<std::size_t>(selection.high - selection.low), 1,
                 static_cast<char>(key));
    caret = selection.low + 1;
    return true;
}

// The caller must have checked that id is live, since the descriptor is read without a test.
// Returning 1 takes the key and 0 leaves it to others.
int KeyPress(XPWidgetID id, const XPKeyState_t *keyState) {
    if (keyState == nullptr) return 0;
    // A key release is taken too, but edits nothing; otherwise one keystroke would be applied
    // twice.
    if ((keyState->flags & xplm_UpFlag) != 0) return 1;
    WidgetTree &widgets = TheHost().widgets;
    std::string text = widgets.Find(id)->descriptor;
    const std::string before = text;
    int caret = 0;
    if (!Edit(static_cast<unsigned char>(keyState->key), text, SelectionOf(id, static_cast<int>(text.size())),
              MaxCharacters(id), caret))
        return 0;
    // The caret is stored before the new text, so it can briefly lie one past the old end;
    // SelectionOf limits it when it is read in between.
    Select(id, caret, caret);
    // Caret moves and refused characters stop here without a change message. So does typing "a"
    // over a selected "a", because the text ends up the same.
    if (text == before || widgets.Find(id) == nullptr) return 1;
    widgets.SetDescriptor(id, text.c_str());
    // Setting the descriptor may have cost the widget its life, so it is looked up again before
    // the change is announced up the parent chain.
    if (widgets.Find(id) != nullptr)
        widgets.Send(id, xpMsg_TextFieldChanged, xpMode_UpChain, reinterpret_cast<intptr_t>(id), 0);
    return 1;
}

int Mouse(XPWidgetMessage message, XPWidgetID id, const XPMouseState_t *mouse) {
    // A disabled field still takes the mouse message, so the click goes no further, but neither
    // focus nor caret changes.
    if (!IsEnabled(id) || mouse == nullptr) return 1;
    WidgetTree &widgets = TheHost().widgets;
    if (message == xpMsg_MouseDown) {
        // Passing 0 raises the window without eating the click, so the same press also sets focus
        // and caret.
        SelectIfNeeded(message, id, 0);
        if (widgets.Find(id) != nullptr) widgets.SetFocus(id);
        if (Widget *field = widgets.Find(id)) {
            const int caret = CaretAt(*field, mouse->x);
            Select(id, caret, caret);
        }
    } else if (message == xpMsg_MouseDrag) {
        if (Widget *field = widgets.Find(id)) {
            // The start set on mouse down stays fixed as the anchor while the end follows the
            // mouse. The pair is stored unsorted so that the anchor survives a drag to the left.
            const intptr_t anchor = widgets.Property(id, xpProperty_EditFieldSelStart);
            Select(id, static_cast<int>(anchor), CaretAt(*field, mouse->x));
        }
    }
    return 1;
}

void Draw(XPWidgetID id, const Widget &field) {
    const Selection selection = SelectionOf(id, static_cast<int>(field.descriptor.size()));
    // The integers are the rectangle as left, bottom, right, top, then the selection, then 1 if
    // this field has the focus.
    AddDrawOp("text_field",
              {field.left, field.bottom, field.right, field.top, selection.low, selection.high,
               TheHost().widgets.Focus() == id ? 1 : 0},
              {}, field.descriptor);
}

}  // namespace

int TextFieldFunction(XPWidgetMessage message, XPWidgetID id, intptr_t param1, intptr_t /*param2*/) {
    // Descriptor and property changes come by the hundred a frame; none is the field's business.
    if (message == xpMsg_DescriptorChanged || message == xpMsg_PropertyChanged) return 0;
    // Looked up once here so that the handlers below start from a live widget. A dead handle gives
    // 0, as do the messages not listed in the switch.
    Widget *field = TheHost().widgets.Find(id);
    if (field == nullptr) return 0;
    switch (message) {
    case xpMsg_Draw: Draw(id, *field); return 1;
    // Returning 0 refuses the focus, so a disabled field does not accept it.
    case xpMsg_KeyTakeFocus: return IsEnabled(id) ? 1 : 0;
    case xpMsg_KeyLoseFocus: return 1;
    case xpMsg_KeyPress: return IsEnabled(id) ? KeyPress(id, reinterpret_cast<const XPKeyState_t *>(param1)) : 0;
    case xpMsg_MouseDown:
    case xpMsg_MouseDrag:
    case xpMsg_MouseUp: return Mouse(message, id, MouseAt(param1));
    default: return 0;
    }
}

}  // namespace simhost
