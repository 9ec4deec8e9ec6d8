#pragma once
// Building the host's standard widgets: visible, and children made direct
// children of their window, each with its properties set as it is created.
#include <XPWidgetDefs.h>

namespace tarnwick {

// A root main window.
XPWidgetID CreateMainWindow(int left, int top, int right, int bottom, const char *title);
// A child of window of the given class.
XPWidgetID CreateChild(XPWidgetID window, XPWidgetClass widgetClass, int left, int top, int right, int bottom,
                       const char *descriptor);
// An inset panel.
XPWidgetID CreateSubWindow(XPWidgetID window, int left, int top, int right, int bottom);
// A push button.
XPWidgetID CreatePushButton(XPWidgetID window, int left, int top, int right, int bottom, const char *text);
// A text field the user can type into.
XPWidgetID CreateEntryField(XPWidgetID window, int left, int top, int right, int bottom, const char *text);

// Enables or disables a widget (its Enabled property).
void SetWidgetEnabled(XPWidgetID widget, bool enabled);

}  // namespace tarnwick
