#include "ui/message_dialog.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

namespace tarnwick {

const char *const ErrorTitle = "Tarnwick Plugin Error";

XPWidgetID MessageDialog = nullptr;
XPWidgetID MessageDialogOKButton = nullptr;
XPWidgetID MessageDialogCancelButton = nullptr;
int MessageDialogClosing = 0;

namespace {

// The handler only marks the dialog closing: a widget is never destroyed
// inside its own handler. The flight loop destroys it.
int MessageDialogHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    if (message != xpMsg_PushButtonPressed) return 0;
    const auto pressed = reinterpret_cast<XPWidgetID>(param1);
    if (pressed == MessageDialogOKButton) {
        MessageDialogClosing = 2;
        return 1;
    }
    if (pressed == MessageDialogCancelButton) {
        MessageDialogClosing = 1;
        return 1;
    }
    return 0;
}

XPWidgetID CreateChild(int left, int top, int right, int bottom, const char *text, XPWidgetID window,
                       XPWidgetClass widgetClass) {
    return XPCreateWidget(left, top, right, bottom, 1, text, 0, window, widgetClass);
}

XPWidgetID CreatePushButton(int left, int top, int right, int bottom, const char *text, XPWidgetID window) {
    XPWidgetID button = CreateChild(left, top, right, bottom, text, window, xpWidgetClass_Button);
    XPSetWidgetProperty(button, xpProperty_ButtonType, xpPushButton);
    return button;
}

}  // namespace

XPWidgetID CreateMessageDialog(const char *title, const char *line1, const char *line2) {
    MessageDialogClosing = 0;
    XPWidgetID window = XPCreateWidget(300, 550, 550, 450, 1, title, 1, nullptr, xpWidgetClass_MainWindow);
    CreateChild(320, 530, 420, 508, line1, window, xpWidgetClass_Caption);
    CreateChild(320, 510, 420, 488, line2, window, xpWidgetClass_Caption);
    MessageDialogOKButton = CreatePushButton(320, 480, 360, 458, " OK", window);
    MessageDialogCancelButton = CreatePushButton(370, 480, 410, 458, " Cancel", window);
    XPAddWidgetCallback(window, MessageDialogHandler);
    return window;
}

void ShowMessageDialog(const char *title, const char *line1, const char *line2) {
    DestroyMessageDialog();
    MessageDialog = CreateMessageDialog(title, line1, line2);
}

void DestroyClosingMessageDialog() {
    if (MessageDialogClosing > 0) DestroyMessageDialog();
}

void DestroyMessageDialog() {
    if (MessageDialog != nullptr) XPDestroyWidget(MessageDialog, 1);
    MessageDialog = nullptr;
    MessageDialogOKButton = nullptr;
    MessageDialogCancelButton = nullptr;
    MessageDialogClosing = 0;
}

}  // namespace tarnwick
