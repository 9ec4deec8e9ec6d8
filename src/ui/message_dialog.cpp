/*
 * Keeps at most one message window, held in one shared record. Showing a message destroys the old
 * window, builds the new one and then notes which message it carries. A button press or a
 * withdrawal only marks the window as closing; the flight loop's later call to
 * DestroyClosingMessageDialog destroys it, so no widget is destroyed from inside its own callback.
 */
#include "ui/message_dialog.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include "base/host_boundary.h"
#include "widgets/deferred_close_dialog.h"
#include "widgets/widget_builders.h"

namespace tarnwick {

namespace {

struct MessageDialogWidgets {
    DeferredCloseDialog Dialog;
    XPWidgetID OKButton = nullptr;
    XPWidgetID CancelButton = nullptr;
    // The message on screen; meaningful while Dialog has a window.
    Message Shown = Message::NoDataFile;
};
MessageDialogWidgets MessageWidgets;

// OK and Cancel both close the dialog.
int HandleMessageDialog(XPWidgetMessage message, intptr_t param1) {
    if (message != xpMsg_PushButtonPressed) return 0;
    const auto pressed = reinterpret_cast<XPWidgetID>(param1);
    // Both button fields are null once a dialog is destroyed, so without the null test a null
    // widget would match them and count as a press.
    if (pressed == nullptr || (pressed != MessageWidgets.OKButton && pressed != MessageWidgets.CancelButton)) return 0;
    MessageWidgets.Dialog.MarkClosing();
    return 1;
}

int MessageDialogHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleMessageDialog(message, param1); });
}

// The dialog at its fixed place, with the two lines and the two buttons.
void CreateMessageDialog(const char *line1, const char *line2) {
    XPWidgetID window = CreateMainWindow(300, 550, 550, 450, ErrorTitle);
    CreateChild(window, xpWidgetClass_Caption, 320, 530, 420, 508, line1);
    CreateChild(window, xpWidgetClass_Caption, 320, 510, 420, 488, line2);
    MessageWidgets.OKButton = CreatePushButton(window, 320, 480, 360, 458, " OK");
    MessageWidgets.CancelButton = CreatePushButton(window, 370, 480, 410, 458, " Cancel");
    XPAddWidgetCallback(window, MessageDialogHandler);
    MessageWidgets.Dialog.Adopt(window);
}

void ShowLines(Message message, const char *line1, const char *line2) {
    // Has to come first: run after CreateMessageDialog, it would destroy the new window and clear
    // its button ids.
    DestroyMessageDialog();
    CreateMessageDialog(line1, line2);
    MessageWidgets.Shown = message;
}

}  // namespace

void ShowMessage(Message message) {
    const MessageLines &lines = LinesOf(message);
    ShowLines(message, lines.First, lines.Second);
}

void ShowFault(const char *what) {
    ShowLines(Message::InternalError, LinesOf(Message::InternalError).First, what != nullptr ? what : "");
}

void WithdrawMessage(Message message) {
    // Shown keeps its old value after the window is gone, so it counts only together with the
    // window test. A different message on screen stays.
    if (MessageWidgets.Dialog.Window() != nullptr && MessageWidgets.Shown == message)
        MessageWidgets.Dialog.MarkClosing();
}

void DestroyClosingMessageDialog() {
    if (MessageWidgets.Dialog.IsClosing()) DestroyMessageDialog();
}

void DestroyMessageDialog() {
    MessageWidgets.Dialog.Destroy();
    MessageWidgets.OKButton = nullptr;
    MessageWidgets.CancelButton = nullptr;
}

}  // namespace tarnwick
