/*
 * Wraps XPCreateWidget so that callers give only a position, a text and a parent. The main window
 * is created as a root, the other kinds go through CreateChild, and the typed builders then set
 * the property that picks the variant within the widget class.
 */
#include "widgets/widget_builders.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

namespace tarnwick {

XPWidgetID CreateMainWindow(int left, int top, int right, int bottom, const char *title) {
    // The first 1 makes the widget visible, the second makes it a root, which is why its container
    // is null.
    return XPCreateWidget(left, top, right, bottom, 1, title, 1, nullptr, xpWidgetClass_MainWindow);
}

XPWidgetID CreateChild(XPWidgetID window, XPWidgetClass widgetClass, int left, int top, int right, int bottom,
                       const char *descriptor) {
    return XPCreateWidget(left, top, right, bottom, 1, descriptor, 0, window, widgetClass);
}

XPWidgetID CreateSubWindow(XPWidgetID window, int left, int top, int right, int bottom) {
    XPWidgetID panel = CreateChild(window, xpWidgetClass_SubWindow, left, top, right, bottom, "");
    // The class alone doesn't settle the look; this property selects the style.
    XPSetWidgetProperty(panel, xpProperty_SubWindowType, xpSubWindowStyle_SubWindow);
    return panel;
}

XPWidgetID CreatePushButton(XPWidgetID window, int left, int top, int right, int bottom, const char *text) {
    XPWidgetID button = CreateChild(window, xpWidgetClass_Button, left, top, right, bottom, text);
    XPSetWidgetProperty(button, xpProperty_ButtonType, xpPushButton);
    return button;
}

XPWidgetID CreateEntryField(XPWidgetID window, int left, int top, int right, int bottom, const char *text) {
    XPWidgetID field = CreateChild(window, xpWidgetClass_TextField, left, top, right, bottom, text);
    XPSetWidgetProperty(field, xpProperty_TextFieldType, xpTextEntryField);
    return field;
}

void SetWidgetEnabled(XPWidgetID widget, bool enabled) {
    XPSetWidgetProperty(widget, xpProperty_Enabled, enabled ? 1 : 0);
}

}  // namespace tarnwick
