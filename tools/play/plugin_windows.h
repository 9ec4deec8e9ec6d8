#pragma once
// The plug-in's windows as a user finds them on the simulated screen: by
// title, by the text on a button, by the label beside a field. Only the
// host's driver API is used.
#include <stdexcept>
#include <string>

#include "simhost/driver.h"

namespace tarnwick::play {

constexpr const char *kMessageTitle = "Tarnwick Plugin Error";
constexpr const char *kLoadDialogTitle = "Load Flight Data File";

struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The control window: the main window whose title begins with "Tarnwick ".
XPWidgetID FindControlWindow();  // null when not there
// Throw WindowError when the widget is not there.
XPWidgetID ButtonIn(XPWidgetID window, const char *text);
// The text field to the right of the widget (a label or a button) on its row.
XPWidgetID FieldRightOf(XPWidgetID window, XPWidgetID label);
XPWidgetID FieldRightOfCaption(XPWidgetID window, const char *caption);
// The check box: the button without a text.
XPWidgetID CheckBoxIn(XPWidgetID window);
// The custom widget (the list box) inside a window.
XPWidgetID ListBoxIn(XPWidgetID window);

// Notices each message the plug-in shows, once: its text ("line one / line
// two"); the message is then closed with OK as a user would.
class MessageWatcher {
public:
    std::string TakeNew();  // "" when no new message is shown

private:
    XPWidgetID taken_ = nullptr;
};

}  // namespace tarnwick::play
