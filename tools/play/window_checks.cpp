/*
 * Finds visible faults by reducing windows and drawing records to rectangles and testing whether
 * one contains another. Windows are compared with the desktop, painted areas with the window that
 * drew them, and strings with a list's rectangle. Rectangles are left, top, right, bottom with y
 * growing upwards, so top is the larger number. Each check returns its messages in the order
 * found, without repeats, and an empty vector when nothing is wrong.
 */
#include "window_checks.h"

#include <algorithm>
#include <optional>

namespace tarnwick::play {
namespace {

using simhost::DesktopRect;
using simhost::DrawOp;

// A drawn string's cell: the host's font is FontCharWidth wide a character
// and FontCharHeight high, its baseline this far above the cell's bottom.
constexpr int kBaselineAboveCellBottom = 2;

std::string Text(const DesktopRect &rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

// Drawing calls record rectangles as left, bottom, right, top.
DesktopRect RectangleAt(const DrawOp &op, std::size_t first) {
    // Reads four elements without a size check, so callers must make sure they exist. Taking the
    // minimum and maximum accepts the corners in either order.
    const int x1 = op.Ints[first], y1 = op.Ints[first + 1], x2 = op.Ints[first + 2], y2 = op.Ints[first + 3];
    return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

// Three characters at x 110 on baseline 251 give (110, 259, 128, 249) with a font 6 wide and 10
// high.
DesktopRect StringCell(int x, int baseline, std::size_t characters) {
    const int bottom = baseline - kBaselineAboveCellBottom;
    return {x, bottom + simhost::FontCharHeight, x + static_cast<int>(characters) * simhost::FontCharWidth, bottom};
}

// The bounds of a list of x, y vertices from the given element.
std::optional<DesktopRect> VertexBounds(const DrawOp &op, std::size_t first) {
    if (op.Ints.size() < first + 2) return std::nullopt;
    // Starts from the first vertex, not from zeros, which would pull the origin into the bounds.
    DesktopRect bounds{op.Ints[first], op.Ints[first + 1], op.Ints[first], op.Ints[first + 1]};
    // A last x without its y is ignored.
    for (std::size_t i = first; i + 1 < op.Ints.size(); i += 2) {
        bounds.left = std::min(bounds.left, op.Ints[i]);
        bounds.right = std::max(bounds.right, op.Ints[i]);
        bounds.top = std::max(bounds.top, op.Ints[i + 1]);
        bounds.bottom = std::min(bounds.bottom, op.Ints[i + 1]);
    }
    return bounds;
}

// What of the screen an operation paints: a caption paints only its text,
// centred on its rectangle's height and cut at its rectangle; settings paint
// nothing.
std::optional<DesktopRect> PaintedArea(const DrawOp &op) {
    const std::string &kind = op.Kind;
    if (kind == "string") {
        if (op.Ints.size() < 2 || op.Text.empty()) return std::nullopt;
        return StringCell(op.Ints[0], op.Ints[1], op.Text.size());
    }
    if (kind == "caption") {
        if (op.Ints.size() < 4 || op.Text.empty()) return std::nullopt;
        const DesktopRect box = RectangleAt(op, 0);
        // With a box from 200 to 220 and a font 10 high, the baseline is 200 + 5 + 2 = 207.
        // StringCell takes the 2 off again, leaving the cell at 205 to 215, centred.
        const int baseline =
            box.bottom + (box.top - box.bottom - simhost::FontCharHeight) / 2 + kBaselineAboveCellBottom;
        const DesktopRect cell = StringCell(box.left, baseline, op.Text.size());
        // The host's captions clip their text at their rectangle.
        return DesktopRect{std::max(cell.left, box.left), std::min(cell.top, box.top), std::min(cell.right, box.right),
                           std::max(cell.bottom, box.bottom)};
    }
    if (kind == "quad") return VertexBounds(op, 0);
    // The vertices of a primitive start at element 1; element 0 is not a coordinate.
    if (kind == "primitive") return VertexBounds(op, 1);
    const bool rectangle = kind == "window" || kind == "track" || kind == "button" || kind == "text_field" ||
                           kind == "graphic" || kind == "close_box";
    if (rectangle && op.Ints.size() >= 4) return RectangleAt(op, 0);
    // Other kinds, and rectangles with too few numbers, count as painting nothing, so a new kind
    // of drawing goes unchecked until it is added above.
    return std::nullopt;
}

// The same fault drawn again gives the same text and is listed once.
void AddOnce(std::vector<std::string> &problems, const std::string &problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(problem);
}

}  // namespace

std::vector<std::string> WindowsOffTheDesktop() {
    std::vector<std::string> problems;
    const DesktopRect desktop = simhost::DesktopBounds();
    for (XPWidgetID root : simhost::RootWidgets()) {
        // Hidden windows and those placed outside the simulator are not held to the desktop's
        // bounds.
        if (!simhost::IsVisible(root) || simhost::PlaceOfWindow(root) != simhost::WindowPlace::Simulator) continue;
        const DesktopRect window = simhost::GeometryOf(root);
        if (!desktop.Contains(window))
            AddOnce(problems, "the window \"" + simhost::Descriptor(root) + "\" at " + Text(window) +
                                  " lies off the desktop " + Text(desktop));
    }
    return problems;
}

std::vector<std::string> DrawnOutsideWindows(const std::vector<DrawOp> &screen) {
    std::vector<std::string> problems;
    for (const DrawOp &op : screen) {
        const std::optional<DesktopRect> painted = PaintedArea(op);
        if (!painted) continue;
        // Liveness is tested first, so geometry is asked only of a widget that still exists.
        // Anything painted for a widget no longer live is reported, with an empty window name.
        const bool inWindow = simhost::IsLiveWidget(op.Window) && simhost::GeometryOf(op.Window).Contains(*painted);
        if (!inWindow)
            AddOnce(problems, "\"" + op.Kind + (op.Text.empty() ? "" : " " + op.Text) + "\" drawn at " +
                                  Text(*painted) + " outside its window \"" +
                                  (simhost::IsLiveWidget(op.Window) ? simhost::Descriptor(op.Window) : "") + "\"");
    }
    return problems;
}

std::vector<std::string> ClippedRows(const std::vector<DrawOp> &screen, XPWidgetID list) {
    std::vector<std::string> problems;
    const DesktopRect area = simhost::GeometryOf(list);
    for (const DrawOp &op : screen) {
        if (op.Kind != "string" || op.Ints.size() < 2 || op.Text.empty()) continue;
        const DesktopRect cell = StringCell(op.Ints[0], op.Ints[1], op.Text.size());
        // Picks the strings that belong to the list by position alone, whichever widget drew them.
        // The comparisons are strict: a cell that only touches the list's edge is not in it.
        const bool overlaps = cell.left < area.right && cell.right > area.left && cell.bottom < area.top &&
                              cell.top > area.bottom;
        // Overlapping without being contained means cut, on any side: a text too long for the
        // list's width is reported as well as a row half scrolled out.
        if (overlaps && !area.Contains(cell))
            AddOnce(problems,
                    "the list row \"" + op.Text + "\" at " + Text(cell) + " is cut by the list " + Text(area));
    }
    return problems;
}

}  // namespace tarnwick::play
