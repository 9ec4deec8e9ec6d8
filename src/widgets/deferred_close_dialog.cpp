/*
 * Owns at most one widget window; replacement and deferred close both go through Destroy, which
 * resets the handle and mark together.
 */
#include "widgets/deferred_close_dialog.h"

#include <XPWidgets.h>

namespace tarnwick {

void DeferredCloseDialog::Adopt(XPWidgetID window) {
    Destroy();
    window_ = window;
}

void DeferredCloseDialog::MarkClosing() {
    if (window_ != nullptr) closing_ = true;
}

void DeferredCloseDialog::DestroyIfClosing() {
    if (closing_) Destroy();
}

void DeferredCloseDialog::Destroy() {
    if (window_ != nullptr) XPDestroyWidget(window_, 1);
    window_ = nullptr;
    // A mark left set would make the next DestroyIfClosing destroy a newly adopted window.
    closing_ = false;
}

}  // namespace tarnwick
