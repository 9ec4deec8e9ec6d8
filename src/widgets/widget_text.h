#pragma once
// Reading and writing a widget's descriptor through fixed buffers.
#include <XPWidgetDefs.h>

namespace tarnwick {

// Copies at most size - 1 bytes of the widget's descriptor into buffer and
// always terminates it (the host leaves a cut text unterminated). Returns the
// descriptor's full length, so callers can tell a cut text from a whole one.
int ReadWidgetText(XPWidgetID widget, char *buffer, int size);

// A field's integer: leading blanks, optional sign, digits; no digits gives 0,
// beyond 32 bits the limit. Texts of 80 bytes or more are read from their
// first 79 bytes.
int ReadFieldInteger(XPWidgetID field);
// Shows an integer in a field, as "%d" writes it.
void SetFieldInteger(XPWidgetID field, int value);

}  // namespace tarnwick
