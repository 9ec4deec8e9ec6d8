#include "host/folder_listing.h"

#include <XPLMUtilities.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace tarnwick {

namespace {

constexpr int ListingBufferSize = 4096;
constexpr int ListingEntryCount = 4096;
// More calls than any folder needs: a host that keeps answering never stalls the simulator.
constexpr int MaxListingCalls = 100000;

// The names one listing call returned that lie whole inside the buffer.
void EachWholeName(const char *names, std::size_t namesSize, char *const *entries, int returned,
                   void (*each)(const char *, void *), void *context) {
    const std::less<const char *> before;
    for (int i = 0; i < returned; ++i) {
        const char *name = entries[i];
        if (name == nullptr || before(name, names) || !before(name, names + namesSize)) continue;
        if (std::memchr(name, '\0', static_cast<std::size_t>(names + namesSize - name)) == nullptr) continue;
        each(name, context);
    }
}

}  // namespace

// Pages through the folder, call after call from the first name not yet
// returned, until the host has returned every name.
void ForEachFolderName(const char *directory, void (*each)(const char *name, void *context), void *context) {
    char names[ListingBufferSize];
    char *entries[ListingEntryCount];
    int start = 0;
    for (int call = 0; call < MaxListingCalls; ++call) {
        names[0] = '\0';
        std::fill(std::begin(entries), std::end(entries), nullptr);
        int total = 0;
        int returned = 0;
        const int complete = XPLMGetDirectoryContents(directory, start, names, sizeof names, entries, ListingEntryCount,
                                                      &total, &returned);
        if (returned < 0) returned = 0;
        if (returned > ListingEntryCount) returned = ListingEntryCount;
        EachWholeName(names, sizeof names, entries, returned, each, context);
        // A name too long for the whole buffer can never be returned: it is passed over.
        start += returned > 0 ? returned : 1;
        if (complete != 0 || start >= total) return;
    }
}

}  // namespace tarnwick
