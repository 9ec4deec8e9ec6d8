#include "ui/message_dialog.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include "base/host_boundary.h"
#include "tarnwick/version.h"
#include "widgets/widget_builders.h"

namespace tarnwick {

const char *const ErrorTitle = TARNWICK_PRODUCT_NAME " Plugin Error";

XPWidgetID MessageDialog = nullptr;
XPWidgetID MessageDialogOKButton = nullptr;
XPWidgetID MessageDialogCancelButton = nullptr;
int MessageDialogClosing = 0;

namespace {

// The handler only marks the dialog closing: a widget is never destroyed
// inside its own handler. The flight loop destroys it.
int HandleMessageDialog(XPWidgetMessage message, intptr_t param1) {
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

int MessageDialogHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleMessageDialog(message, param1); });
}

}  // namespace

XPWidgetID CreateMessageDialog(const char *title, const char *line1, const char *line2) {
    MessageDialogClosing = 0;
    XPWidgetID window = CreateMainWindow(300, 550, 550, 450, title);
    CreateChild(window, xpWidgetClass_Caption, 320, 530, 420, 508, line1);
    CreateChild(window, xpWidgetClass_Caption, 320, 510, 420, 488, line2);
    MessageDialogOKButton = CreatePushButton(window, 320, 480, 360, 458, " OK");
    MessageDialogCancelButton = CreatePushButton(window, 370, 480, 410, 458, " Cancel");
    XPAddWidgetCallback(window, MessageDialogHandler);
    return window;
}

void ShowMessageDialog(const char *title, const char *line1, const char *line2) {
    DestroyMessageDialog();
    MessageDialog = CreateMessageDialog(title, line1, line2);
}

void ShowNoDataFileMessage() { ShowMessageDialog(ErrorTitle, "No Data File Loaded", "Please Load a Data File"); }

void ShowFault(const char *what) { ShowMessageDialog(ErrorTitle, "Internal Error", what); }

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
