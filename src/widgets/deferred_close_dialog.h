#pragma once
// A dialog that is closed from its own handler: a widget is never destroyed
// inside its own handler, so the handler marks it closing and the flight
// loop destroys it on its next call.
#include <XPWidgetDefs.h>

namespace tarnwick {

class DeferredCloseDialog {
public:
    // The dialog's window, or null when none is shown.
    XPWidgetID Window() const { return window_; }
    // True once a button asked the dialog to close and it still exists.
    bool IsClosing() const { return closing_; }

    // Destroys any earlier window and takes window (just built, open) as the dialog.
    void Adopt(XPWidgetID window);
    // The dialog goes at the next DestroyIfClosing.
    void MarkClosing();
    // Destroys the window when it was marked closing (called by the flight loop).
    void DestroyIfClosing();
    // Destroys the window with its children at once; nothing is shown afterwards.
    void Destroy();

private:
    XPWidgetID window_ = nullptr;
    bool closing_ = false;
};

}  // namespace tarnwick
