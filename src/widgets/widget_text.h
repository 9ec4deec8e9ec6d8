#pragma once
// Reading a widget's descriptor into a fixed buffer.
#include "XPWidgetDefs.h"

namespace tarnwick {

// Copies at most size - 1 bytes of the widget's descriptor into buffer and
// always terminates it (the host leaves a cut text unterminated). Returns the
// descriptor's full length, so callers can tell a cut text from a whole one.
int ReadWidgetText(XPWidgetID widget, char *buffer, int size);

}  // namespace tarnwick
