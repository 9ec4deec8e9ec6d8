#pragma once
// The one way of telling the user about a problem: a small window with the
// message's two lines and OK and Cancel, either of which closes it. A new
// message replaces the one on screen.
#include "ui/messages.h"

namespace tarnwick {

// Shows message (replacing any message on screen).
void ShowMessage(Message message);
// Reports an exception stopped before it reached the host: "Internal Error" and its text.
void ShowFault(const char *what);
// Closes message at the next flight-loop call if it is the one on screen.
void WithdrawMessage(Message message);
// Destroys a dialog whose OK or Cancel was pressed (called by the flight loop).
void DestroyClosingMessageDialog();
// Destroys any open dialog (at stop).
void DestroyMessageDialog();

}  // namespace tarnwick
