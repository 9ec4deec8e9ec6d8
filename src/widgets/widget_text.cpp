#include "widgets/widget_text.h"

#include <cstdio>

#include "XPWidgets.h"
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

void SetFieldInteger(XPWidgetID field, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    XPSetWidgetDescriptor(field, text);
}

}  // namespace tarnwick
