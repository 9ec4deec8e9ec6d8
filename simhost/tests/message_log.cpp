/*
 * Keeps two process-wide stores behind the tagged recorders, the messages seen in order of arrival
 * and the tag and message pairs to be handled, so a pair has to be entered before its message is
 * sent.
 */
#include "message_log.h"

#include <set>
#include <utility>

namespace simhost::test {
namespace {
std::set<std::pair<int, XPWidgetMessage>> &Handled() {
    static std::set<std::pair<int, XPWidgetMessage>> handled;
    return handled;
}
}  // namespace

std::vector<Seen> &SeenMessages() {
    static std::vector<Seen> seen;
    return seen;
}

std::vector<Seen> SeenOf(XPWidgetMessage message) {
    std::vector<Seen> found;
    for (const Seen &seen : SeenMessages())
        if (seen.message == message) found.push_back(seen);
    return found;
}

std::vector<int> TagsThatSaw(XPWidgetMessage message) {
    std::vector<int> tags;
    for (const Seen &seen : SeenOf(message)) tags.push_back(seen.tag);
    return tags;
}

void Handle(int tag, XPWidgetMessage message) { Handled().insert({tag, message}); }

// Logs the message whether or not it is handled. The result follows the widget convention: 1 for
// handled, 0 to pass it on.
int Record(int tag, XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2) {
    SeenMessages().push_back({tag, message, widget, param1, param2});
    return Handled().count({tag, message}) != 0 ? 1 : 0;
}

}  // namespace simhost::test
