#pragma once
// A scrolling list box built as a custom widget: items in rows of 12 pixels,
// a scroll bar in the rightmost 20 pixels, and commands given through
// properties and the descriptor.
#include "XPWidgetDefs.h"

namespace tarnwick {

enum {
    ListBoxCurrentItem = 1900,
    ListBoxAddItem = 1901,
    ListBoxSetItems = 1902,
    ListBoxClear = 1903,
    ListBoxInsertItem = 1904,
    ListBoxDeleteItem = 1905,
    ListBoxItemStore = 1906,
    ListBoxVisibleRows = 1907,
    ListBoxThumbDrag = 1908,
    ListBoxScrollMin = 1909,
    ListBoxScrollMax = 1910,
    ListBoxScrollPosition = 1911,
    ListBoxPageSize = 1912
};

// Sent up the chain at mouse up: param1 the list box, param2 the selection.
enum { ListBoxItemSelected = 1900 };

constexpr int ListBoxScrollBarWidth = 20;

extern int ListBoxDragOffset;

XPWidgetID CreateListBox(int left, int top, int right, int bottom, int visible, const char *descriptor,
                         XPWidgetID container);
int ListBoxHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

}  // namespace tarnwick
