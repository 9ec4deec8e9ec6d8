#pragma once
// A scrolling list box built as a custom widget: items in rows of 12 pixels,
// a scroll bar in the rightmost 20 pixels, and commands given through
// properties and the descriptor.
#include <XPWidgetDefs.h>

namespace tarnwick {

// The list box's properties. Commands (1901 to 1905) run when set to a
// nonzero value, which the list box resets to 0 first; those that take a
// text take the descriptor, those that take an index ListBoxCurrentItem.
enum {
    ListBoxCurrentItem = 1900,     // index of the selected item; -1 for none
    ListBoxAddItem = 1901,         // command: append the descriptor as one item
    ListBoxSetItems = 1902,        // command: replace all items by the descriptor split at ';'
    ListBoxClear = 1903,           // command: remove all items, select item 0
    ListBoxInsertItem = 1904,      // command: insert the descriptor at ListBoxCurrentItem
    ListBoxDeleteItem = 1905,      // command: delete the item at ListBoxCurrentItem
    ListBoxItemStore = 1906,       // the list box's ListBoxData
    ListBoxVisibleRows = 1907,     // row slots drawn, fixed at creation
    ListBoxThumbDrag = 1908,       // 1 while the scroll bar's thumb is dragged
    ListBoxScrollMin = 1909,       // scroll bar minimum, 0
    ListBoxScrollMax = 1910,       // scroll bar maximum, the item count
    ListBoxScrollPosition = 1911,  // scroll bar value; the maximum shows the first item
    ListBoxPageSize = 1912         // items a click in a page area moves
};

// Sent up the chain at mouse up: param1 the list box, param2 the selection.
enum { ListBoxItemSelected = 1900 };

// Creates a list box, a non-root child of container; the descriptor, split
// at ';', gives its first items.
XPWidgetID CreateListBox(int left, int top, int right, int bottom, bool visible, const char *descriptor,
                         XPWidgetID container);

}  // namespace tarnwick
