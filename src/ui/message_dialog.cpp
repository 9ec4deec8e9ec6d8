/*
 * Keeps one message dialog, held in MessageWidgets. ShowMessage and ShowFault both go through
 * ShowLines, which destroys the dialog on screen, builds a new one and then notes which message it
 * carries. A button press or WithdrawMessage only marks the dialog as closing; the window goes at
 * the next DestroyClosingMessageDialog, so the handler does not destroy the window it is running
 * for.
 */
#include "ui/message_dialog.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include "base/host_boundary.h"
#include "ui/window_places.h"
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
    // Both button fields are null while no dialog exists, so a null param1 would match them
    // without the first test.
    if (pressed == nullptr || (pressed != MessageWidgets.OKButton && pressed != MessageWidgets.CancelButton)) return 0;
    MessageWidgets.Dialog.MarkClosing();
    return 1;
}

int MessageDialogHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleMessageDialog(message, param1); });
}

// Where the dialog opens: x 300 to 550, y 550 down to 450.
constexpr WindowRect MessagePlace = {300, 550, 550, 450};

// The dialog at its opening place, with the two lines and the two buttons,
// laid out from its fixed place.
void CreateMessageDialog(const char *line1, const char *line2) {
    const WindowRect place = OpeningPlace(PluginWindow::MessageDialog, MessagePlace);
    // Shift from the fixed place, added to every child's coordinates. Opened at left 350, top 500,
    // x is 50 and y is -50, so the first caption starts at 370, 480.
    const int x = place.Left - MessagePlace.Left, y = place.Top - MessagePlace.Top;
    XPWidgetID window = CreateMainWindow(place.Left, place.Top, place.Right, place.Bottom, ErrorTitle);
    CreateChild(window, xpWidgetClass_Caption, x + 320, y + 530, x + 420, y + 508, line1);
    CreateChild(window, xpWidgetClass_Caption, x + 320, y + 510, x + 420, y + 488, line2);
    MessageWidgets.OKButton = CreatePushButton(window, x + 320, y + 480, x + 360, y + 458, " OK");
    MessageWidgets.CancelButton = CreatePushButton(window, x + 370, y + 480, x + 410, y + 458, " Cancel");
    XPAddWidgetCallback(window, MessageDialogHandler);
    MessageWidgets.Dialog.Adopt(window);
    AdoptWindow(PluginWindow::MessageDialog, window);
}

void ShowLines(Message message, const char *line1, const char *line2) {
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

// A message that has since replaced this one stays. The window test comes first because Shown
// keeps its old value after the dialog is destroyed.
void WithdrawMessage(Message message) {
    if (MessageWidgets.Dialog.Window() != nullptr && MessageWidgets.Shown == message)
        MessageWidgets.Dialog.MarkClosing();
}

void DestroyClosingMessageDialog() {
    if (MessageWidgets.Dialog.IsClosing()) DestroyMessageDialog();
}

void DestroyMessageDialog() {
    // ShowLines comes here before each new dialog, even when none is open.
    MessageWidgets.Dialog.Destroy();
    MessageWidgets.OKButton = nullptr;
    MessageWidgets.CancelButton = nullptr;
}

}  // namespace tarnwick
