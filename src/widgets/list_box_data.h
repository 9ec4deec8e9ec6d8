#pragma once
// The items of one list box and the horizontal span in which a click selects
// each of them. Plain data: no host calls.
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

// Height of one item's row, pixels.
constexpr int ListBoxRowHeight = 12;

class ListBoxData {
public:
    // Appends one item whose click span is 0 to width pixels.
    void AddItem(const char *text, std::int32_t width);
    // Splits text at ';' and appends each piece; a single trailing ';' adds nothing.
    void AddItems(const char *text, std::int32_t width);
    // Inserts before index; an index outside 0..count does nothing.
    void InsertItem(const char *text, std::int32_t width, std::int32_t index);
    // Removes item index; an index outside the list does nothing.
    void DeleteItem(std::int32_t index);
    // Removes every item.
    void Clear();
    // The item's text; an empty text for an index outside the list.
    const std::string &ItemAt(std::int32_t index) const;
    // Number of items.
    int ItemCount() const;
    // The item whose span holds x and whose row band holds y (rows of 12
    // pixels from the top), or -1.
    int HitTest(std::int32_t x, std::uint32_t y) const;

    // Element i of each belongs to item i; the three are always of one length.
    std::vector<std::string> Items;       // the texts in display order
    std::vector<std::int32_t> ItemLeft;   // left edge of each click span, pixels from the list's left (always 0)
    std::vector<std::int32_t> ItemRight;  // right edge (exclusive) of each click span, pixels
};

}  // namespace tarnwick
