#pragma once
// Widget functions for tests: each tagged recorder notes every message it
// sees and handles only the messages it was told to.
#include <XPWidgetDefs.h>

#include <cstdint>
#include <vector>

namespace simhost::test {

struct Seen {
    int tag;
    XPWidgetMessage message;
    XPWidgetID widget;
    intptr_t param1, param2;
};

std::vector<Seen> &SeenMessages();
// The messages of this kind seen, in order.
std::vector<Seen> SeenOf(XPWidgetMessage message);
// The tags of the recorders that saw this message, in order.
std::vector<int> TagsThatSaw(XPWidgetMessage message);
void Handle(int tag, XPWidgetMessage message);
int Record(int tag, XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);

template <int Tag>
int Recorder(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2) {
    return Record(Tag, message, widget, param1, param2);
}

}  // namespace simhost::test
