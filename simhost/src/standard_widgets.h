#pragma once
// The widget library's standard classes (main window, sub window, button,
// text field, scroll bar, caption, general graphics, progress indicator) and
// what they share.
#include <string>
#include <vector>

#include "XPWidgetDefs.h"
#include "simhost/driver.h"

namespace simhost {

struct Widget;

// The class function of a standard class, or null.
XPWidgetFunc_t StandardClassFunction(int widgetClass);

int MainWindowFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int SubWindowFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int ButtonFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int TextFieldFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int ScrollBarFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int CaptionFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int GeneralGraphicsFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
int ProgressFunction(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

// On a mouse down on a widget whose window is not in front: raises the
// window and returns eatClick (an eaten press also loses its drag and up).
int SelectIfNeeded(XPWidgetMessage message, XPWidgetID widget, int eatClick);

// Shared by the classes.
bool IsEnabled(XPWidgetID widget);  // property 7 unset or nonzero
const XPMouseState_t *MouseAt(intptr_t param1);
void AddDrawOp(const char *kind, std::vector<int> ints, std::vector<float> floats = {}, std::string text = "");
// The close box of a main window: the 16 x 16 pixels in its top-right corner.
bool InCloseBox(const Widget &window, int x, int y);
constexpr int kCloseBoxSize = 16;

}  // namespace simhost
