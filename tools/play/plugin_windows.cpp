/*
 * Finds the plug-in's windows and widgets by what they show and where they stand, using the host's
 * widget queries. The window is looked up first and then handed to the functions that search
 * inside it. A missing control window gives null, while a missing widget throws WindowError with a
 * text that says what was sought. MessageWatcher alone keeps state: the last dialog it reported.
 */
#include "plugin_windows.h"

#include <XPStandardWidgets.h>

#include <climits>
#include <cstdlib>

namespace tarnwick::play {
namespace {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Rect RectOf(XPWidgetID widget) {
    Rect rect;
    simhost::Geometry(widget, &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

}  // namespace

XPWidgetID FindControlWindow() {
    for (XPWidgetID root : simhost::RootWidgets()) {
        const std::string title = simhost::Descriptor(root);
        // The error dialog's title also begins with "Tarnwick ", so it has to be ruled out by
        // name.
        if (simhost::WidgetClass(root) == xpWidgetClass_MainWindow && title.rfind("Tarnwick ", 0) == 0 &&
            title != kMessageTitle)
            return root;
    }
    return nullptr;
}

XPWidgetID ButtonIn(XPWidgetID window, const char *text) {
    XPWidgetID button = simhost::FindWidget(xpWidgetClass_Button, text, window);
    if (button == nullptr)
        throw WindowError("the window \"" + simhost::Descriptor(window) + "\" has no button \"" + text + "\"");
    return button;
}

XPWidgetID FieldRightOf(XPWidgetID window, XPWidgetID label) {
    const Rect at = RectOf(label);
    XPWidgetID nearest = nullptr;
    int nearestGap = INT_MAX;
    for (XPWidgetID field : simhost::FindWidgets(xpWidgetClass_TextField, nullptr, window)) {
        const Rect rect = RectOf(field);
        const int gap = rect.left - at.right;
        // A row means exactly equal top edges, and a field that starts left of the label's right
        // edge is passed over. For a label ending at 100 and fields starting at 110 and 200, the
        // gaps are 10 and 100, so the first is taken.
        if (rect.top == at.top && gap >= 0 && gap < nearestGap) {
            nearest = field;
            nearestGap = gap;
        }
    }
    if (nearest == nullptr)
        throw WindowError("no text field beside \"" + simhost::Descriptor(label) + "\" in \"" +
                          simhost::Descriptor(window) + "\"");
    return nearest;
}

XPWidgetID FieldRightOfCaption(XPWidgetID window, const char *caption) {
    XPWidgetID label = simhost::FindWidget(xpWidgetClass_Caption, caption, window);
    if (label == nullptr) throw WindowError(std::string("no label \"") + caption + "\" in the control window");
    return FieldRightOf(window, label);
}

XPWidgetID CheckBoxIn(XPWidgetID window) {
    XPWidgetID box = simhost::FindWidget(xpWidgetClass_Button, "", window);
    if (box == nullptr) throw WindowError("no check box in the control window");
    return box;
}

XPWidgetID ListBoxIn(XPWidgetID window) {
    // Class 0 marks a widget with no standard class, as custom widgets have. Only direct children
    // are searched, and the first match wins.
    for (XPWidgetID child : simhost::Children(window))
        if (simhost::WidgetClass(child) == 0) return child;
    throw WindowError("the window \"" + simhost::Descriptor(window) + "\" has no list");
}

std::string MessageWatcher::TakeNew() {
    XPWidgetID dialog = simhost::FindWindow(kMessageTitle);
    // A dialog that is still open after being reported is the same widget and is not reported
    // again.
    if (dialog == nullptr || dialog == taken_) return "";
    taken_ = dialog;
    std::string text;
    for (XPWidgetID caption : simhost::FindWidgets(xpWidgetClass_Caption, nullptr, dialog)) {
        const std::string line = simhost::Descriptor(caption);
        if (line.empty()) continue;
        if (!text.empty()) text += " / ";
        text += line;
    }
    // Clicked only after the captions are read, since closing the dialog may take them away. A
    // dialog without this button is still reported.
    if (XPWidgetID ok = simhost::FindWidget(xpWidgetClass_Button, " OK", dialog)) simhost::Click(ok);
    // The substitute text keeps an empty message apart from "", which means that no new message is
    // there.
    return text.empty() ? "(a message without text)" : text;
}

}  // namespace tarnwick::play
