#include "widgets/widget_text.h"

#include <charconv>

#include <XPWidgets.h>
#include "base/conversions.h"

namespace tarnwick {

namespace {

// Field texts are fetched into 80 bytes.
constexpr int FieldTextSize = 80;

}  // namespace

int ReadWidgetText(XPWidgetID widget, char *buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const int limit = size - 1;
    int length = XPGetWidgetDescriptor(widget, buffer, limit);
    if (length < 0) length = 0;
    buffer[length < limit ? length : limit] = '\0';
    return length;
}

int ReadFieldInteger(XPWidgetID field) {
    char text[FieldTextSize];
    ReadWidgetText(field, text, FieldTextSize);
    return ParseFieldInteger(text);
}

// The text of "%d", written without the C library's formatter: the Goto
// field shows the position on every playback step.
void SetFieldInteger(XPWidgetID field, int value) {
    char text[16];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    XPSetWidgetDescriptor(field, text);
}

}  // namespace tarnwick
