#include "widgets/widget_text.h"

#include "XPWidgets.h"

namespace tarnwick {

int ReadWidgetText(XPWidgetID widget, char *buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const int limit = size - 1;
    int length = XPGetWidgetDescriptor(widget, buffer, limit);
    if (length < 0) length = 0;
    buffer[length < limit ? length : limit] = '\0';
    return length;
}

}  // namespace tarnwick
