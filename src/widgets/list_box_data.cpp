/*
 * Keeps a list box's texts and click spans in three parallel vectors, which every edit changes
 * together at one index. Additions first make room in all three and only then store, so a failed
 * allocation can't leave them out of step. Edits ignore an index outside the list, and a lookup
 * there gives an empty text. Hit testing works from the vectors alone, since an item's row follows
 * from its index.
 */
#include "widgets/list_box_data.h"

#include <cstring>
#include <utility>

namespace tarnwick {

namespace {

// ItemAt returns a reference, so its out-of-range answer needs a string that outlives the call.
const std::string EmptyItemText;

// Makes room for one more element before anything is changed, so that a
// failed allocation throws with the three members still of equal length.
template <typename T>
void ReserveOneMore(std::vector<T> &member) {
    // Capacity grows 8, 16, 32 and so on; reserving exactly one more could reallocate on each
    // append.
    if (member.size() < member.capacity()) return;
    member.reserve(member.empty() ? 8 : member.size() * 2);
}

void ReserveOneMoreItem(ListBoxData &store) {
    ReserveOneMore(store.Items);
    ReserveOneMore(store.ItemLeft);
    ReserveOneMore(store.ItemRight);
}

void AppendPiece(ListBoxData &store, std::string text, std::int32_t width) {
    ReserveOneMoreItem(store);
    store.Items.push_back(std::move(text));
    store.ItemLeft.push_back(0);
    store.ItemRight.push_back(width);
}

}  // namespace

void ListBoxData::AddItem(const char *text, std::int32_t width) {
    AppendPiece(*this, std::string(text != nullptr ? text : ""), width);
}

void ListBoxData::AddItems(const char *text, std::int32_t width) {
    if (text == nullptr) return;
    const std::size_t length = std::strlen(text);
    std::size_t start = 0;
    // Every ';' ends one piece; the text after the last ';' is a piece only
    // when it is not empty.
    while (start < length) {
        const char *semicolon = static_cast<const char *>(std::memchr(text + start, ';', length - start));
        const std::size_t end = semicolon != nullptr ? static_cast<std::size_t>(semicolon - text) : length;
        // Pieces between separators are kept even when empty: "a;;b" adds "a", "" and "b", while
        // "a;" adds only "a", because start then equals length.
        AppendPiece(*this, std::string(text + start, end - start), width);
        if (semicolon == nullptr) break;
        start = end + 1;
    }
}

void ListBoxData::InsertItem(const char *text, std::int32_t width, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) > Items.size()) return;
    // Copied before any vector moves, so text may point into an item of this same list.
    std::string copy(text != nullptr ? text : "");
    ReserveOneMoreItem(*this);
    Items.insert(Items.begin() + index, std::move(copy));
    ItemLeft.insert(ItemLeft.begin() + index, 0);
    ItemRight.insert(ItemRight.begin() + index, width);
}

void ListBoxData::DeleteItem(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
    Items.erase(Items.begin() + index);
    ItemLeft.erase(ItemLeft.begin() + index);
    ItemRight.erase(ItemRight.begin() + index);
}

void ListBoxData::Clear() {
    Items.clear();
    ItemLeft.clear();
    ItemRight.clear();
}

const std::string &ListBoxData::ItemAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return EmptyItemText;
    return Items[static_cast<std::size_t>(index)];
}

int ListBoxData::ItemCount() const { return static_cast<int>(Items.size()); }

int ListBoxData::HitTest(std::int32_t x, std::uint32_t y) const {
    // 64-bit bands: 12 * i never wraps, however long the list.
    const std::uint64_t row = y;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        // The right edge is exclusive, so an item of width 0 can't be hit.
        if (x < ItemLeft[i] || x >= ItemRight[i]) continue;
        const std::uint64_t bandTop = static_cast<std::uint64_t>(ListBoxRowHeight) * i;
        // For y = 25, item 2 matches: its band runs from 24 up to, but not including, 36.
        if (row >= bandTop && row < bandTop + ListBoxRowHeight) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tarnwick
