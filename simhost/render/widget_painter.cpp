/*
 * Turns each recorded DrawOp into Raster calls that give it the look of a simulator widget, or of
 * the plug-in's own drawing. Paint picks a painter by the op's Kind, and the painter reads Ints by
 * position: for widgets a box first, then type and state values. Widget painters return without
 * drawing when Ints is too short. No state is kept between ops, so a later op covers an earlier
 * one and their order decides what is in front.
 */
#include "widget_painter.h"

#include <GL/gl.h>
#include <XPStandardWidgets.h>
#include <XPUIGraphics.h>

#include <algorithm>
#include <cmath>

#include "track_metrics.h"

namespace simhost::render {
namespace {

// The standard widgets' palette: blue-grey panels, light buttons, dark text.
constexpr Color kWindowBody{176, 184, 192}, kWindowEdgeLight{222, 228, 234}, kWindowEdgeDark{64, 72, 80};
constexpr Color kTitleTop{104, 118, 134}, kTitleBottom{70, 82, 96}, kTitleText{240, 244, 248};
constexpr Color kPanel{150, 158, 166}, kPanelLight{204, 210, 216}, kPanelDark{96, 104, 112};
constexpr Color kScreenPanel{30, 38, 44}, kListPanel{24, 31, 36};
constexpr Color kButtonTop{238, 240, 242}, kButtonBottom{190, 196, 202}, kButtonEdge{58, 66, 74};
constexpr Color kButtonLitTop{150, 162, 174}, kButtonLitBottom{120, 132, 144}, kButtonDisabled{204, 208, 212};
constexpr Color kText{18, 20, 22}, kDisabledText{128, 134, 140}, kLitCaption{255, 250, 200};
constexpr Color kFieldBody{246, 247, 248}, kFieldEdge{72, 80, 88}, kFocusEdge{40, 110, 200}, kSelection{166, 196, 234};
constexpr Color kTrackGroove{62, 70, 78}, kProgressFill{64, 150, 224}, kTrackBody{112, 120, 128};
constexpr Color kThumb{214, 218, 222}, kThumbLit{236, 232, 170}, kArrow{36, 40, 44};
constexpr Color kCloseBox{178, 66, 58}, kCloseMark{250, 240, 236};

// OpenGL's primitive modes besides GL_QUADS.
constexpr unsigned kGlPoints = 0, kGlLines = 1, kGlLineLoop = 2, kGlLineStrip = 3;

// Taken from the top of the window's own box, not added above it.
constexpr int kTitleHeight = 18;
constexpr int kWidgetTextSize = 10;
constexpr int kTitleTextSize = 11;
// The host's fixed 6 x 10 font cell: text fields and the plug-in's own text.
constexpr int kCellTextSize = 10;

// Either corner may come first; sorting them keeps Width and Height from going negative. The
// caller must have checked that four values exist from first on.
Box BoxOf(const DrawOp &op, std::size_t first = 0) {
    // Recorded as left, bottom, right, top (the drawing calls' x1, y1, x2, y2).
    const int x1 = op.Ints[first], y1 = op.Ints[first + 1], x2 = op.Ints[first + 2], y2 = op.Ints[first + 3];
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool Has(const DrawOp &op, std::size_t ints) { return op.Ints.size() >= ints; }

Color FromFloats(const std::vector<float> &rgb) {
    const auto channel = [&](std::size_t i) {
        const float value = i < rgb.size() && std::isfinite(rgb[i]) ? std::clamp(rgb[i], 0.0f, 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
    };
    return {channel(0), channel(1), channel(2)};
}

// A missing or non-finite alpha means opaque, whereas a missing colour channel means 0; a colour
// of three floats is therefore drawn solid.
float AlphaOf(const std::vector<float> &rgba) {
    return rgba.size() >= 4 && std::isfinite(rgba[3]) ? std::clamp(rgba[3], 0.0f, 1.0f) : 1.0f;
}

// Baseline that centres capital letters of this size in the box.
int CentredBaseline(const Box &box, int pixelSize) { return box.bottom + (box.Height() - pixelSize * 3 / 4) / 2; }

void PaintMainWindow(Raster &raster, const Box &box, const std::string &title) {
    raster.Fill(box, kWindowBody);
    const Box bar{box.left, box.top - kTitleHeight, box.right, box.top};
    raster.Gradient(bar, kTitleTop, kTitleBottom);
    raster.Bevel(box, kWindowEdgeLight, kWindowEdgeDark);
    // A negative inset grows the box, so this dark outline lies one pixel outside the window's box
    // and leaves the bevel visible.
    raster.Frame(box.Inset(-1), kWindowEdgeDark);
    const int width = Fonts::Shared().TextWidth(Face::SansBold, kTitleTextSize, title);
    // A title wider than the window gets a negative offset: it stays centred and loses letters at
    // both ends to the clip.
    raster.Text(Face::SansBold, kTitleTextSize, box.left + (box.Width() - width) / 2,
                CentredBaseline(bar, kTitleTextSize), title, kTitleText, bar.Inset(2));
}

void PaintWindow(Raster &raster, const DrawOp &op) {
    if (!Has(op, 5)) return;
    const Box box = BoxOf(op);
    switch (op.Ints[4]) {
    case xpWindow_MainWindow: PaintMainWindow(raster, box, op.Text); return;
    case xpWindow_Screen:
        raster.Fill(box, kScreenPanel);
        raster.Bevel(box, kPanelLight, kPanelDark, true);
        return;
    case xpWindow_ListView:
        raster.Fill(box, kListPanel);
        raster.Bevel(box, kPanelLight, kPanelDark, true);
        return;
    // Window types without a case of their own get the plain sunken panel.
    default:
        raster.Fill(box, kPanel);
        raster.Bevel(box, kPanelLight, kPanelDark, true);
        return;
    }
}

void PaintCloseBox(Raster &raster, const DrawOp &op) {
    if (!Has(op, 4)) return;
    const Box box = BoxOf(op).Inset(2);
    raster.Fill(box, kCloseBox);
    raster.Frame(box, kWindowEdgeDark);
    const Box mark = box.Inset(3);
    // The box's right and top are exclusive but Line also draws its end pixel, hence the - 1 on
    // both diagonals.
    raster.Line(mark.left, mark.bottom, mark.right - 1, mark.top - 1, kCloseMark);
    raster.Line(mark.left, mark.top - 1, mark.right - 1, mark.bottom, kCloseMark);
}

void PaintCheckBox(Raster &raster, const Box &area, bool ticked, bool enabled) {
    // At most 12 pixels, less if the area is smaller, and centred: an area of 20 by 16 leaves 4
    // pixels to the left and 2 below.
    const int side = std::min({12, area.Width(), area.Height()});
    const int left = area.left + (area.Width() - side) / 2, bottom = area.bottom + (area.Height() - side) / 2;
    const Box box{left, bottom, left + side, bottom + side};
    raster.Fill(box, enabled ? kFieldBody : kButtonDisabled);
    raster.Bevel(box, kPanelLight, kFieldEdge, true);
    raster.Frame(box, kFieldEdge);
    if (!ticked) return;
    const Box mark = box.Inset(3);
    // The tick is drawn twice, the second time one pixel higher, to thicken it. In a 12-pixel box
    // the mark is 6 by 6, and the first pass runs from (0, 3) down to (2, 0) and up to (5, 5),
    // counted from the mark's corner.
    for (int thick = 0; thick < 2; ++thick) {
        raster.Line(mark.left, mark.bottom + mark.Height() / 2 + thick, mark.left + mark.Width() / 3,
                    mark.bottom + thick, kText);
        raster.Line(mark.left + mark.Width() / 3, mark.bottom + thick, mark.right - 1, mark.top - 1 + thick, kText);
    }
}

void PaintButton(Raster &raster, const DrawOp &op) {
    // The eight values are those DrawButton records: the box, then type, state, highlight and
    // enabled flag. The order must stay the same in both places.
    if (!Has(op, 8)) return;
    const Box box = BoxOf(op);
    const bool radio = op.Ints[4] == xpRadioButton, on = op.Ints[5] != 0, lit = op.Ints[6] != 0,
               enabled = op.Ints[7] != 0;
    // Buttons of this type show only the small box; their op's text is not drawn.
    if (radio) {
        PaintCheckBox(raster, box, on, enabled);
        return;
    }
    // Tested before the highlight, so a disabled button looks disabled even when it is lit.
    if (!enabled) {
        raster.Fill(box, kButtonDisabled);
    } else if (lit) {
        raster.Gradient(box, kButtonLitTop, kButtonLitBottom);
    } else {
        raster.Gradient(box, kButtonTop, kButtonBottom);
    }
    raster.Frame(box, kButtonEdge);
    // Rounded corners: the corner pixels take the window's colour.
    for (const auto &[x, y] : {std::pair{box.left, box.bottom},
                               {box.right - 1, box.bottom},
                               {box.left, box.top - 1},
                               {box.right - 1, box.top - 1}})
        raster.Plot(x, y, kWindowBody);
    const int width = Fonts::Shared().TextWidth(Face::Sans, kWidgetTextSize, op.Text);
    // The clip is one pixel smaller than the button on each side, which keeps a long label off the
    // frame.
    raster.Text(Face::Sans, kWidgetTextSize, box.left + (box.Width() - width) / 2,
                CentredBaseline(box, kWidgetTextSize), op.Text, enabled ? kText : kDisabledText, box.Inset(1));
}

void PaintTextField(Raster &raster, const DrawOp &op) {
    if (!Has(op, 7)) return;
    const Box box = BoxOf(op);
    const bool focused = op.Ints[6] != 0;
    raster.Fill(box, kFieldBody);
    raster.Frame(box, focused ? kFocusEdge : kFieldEdge);
    // Focus shows as a second frame just inside the first, making a two-pixel edge.
    if (focused) raster.Frame(box.Inset(1), kFocusEdge);
    constexpr int kInset = 2, kCell = 6;  // the host's caret positions use its 6-pixel cell
    // Start and end of the selection, counted in character cells; negative values count as 0.
    const int from = std::max(op.Ints[4], 0), to = std::max(op.Ints[5], 0);
    // Painted before the text so that the letters stay readable on top. Cells 2 to 5 cover x
    // offsets 14 to 32 from the field's left edge: 2 + 2 * 6 and 2 + 5 * 6.
    if (focused && to > from)
        raster.Fill({box.left + kInset + from * kCell, box.bottom + 3, box.left + kInset + to * kCell, box.top - 3},
                    kSelection);
    const int baseline = CentredBaseline(box, kCellTextSize);
    raster.Text(Face::Mono, kCellTextSize, box.left + kInset, baseline, op.Text, kText, box.Inset(1));
    // The caret stands in for an empty selection. Line includes its last pixel, so ending at top -
    // 5 leaves four clear rows above, as many as below.
    if (focused && to == from) {
        const int caret = box.left + kInset + from * kCell;
        raster.Line(caret, box.bottom + 4, caret, box.top - 5, kText);
    }
}

void PaintCaption(Raster &raster, const DrawOp &op) {
    if (!Has(op, 5)) return;
    const Box box = BoxOf(op);
    // Captions start at the left edge rather than being centred, and what does not fit the box is
    // cut off.
    raster.Text(Face::Sans, kWidgetTextSize, box.left, CentredBaseline(box, kWidgetTextSize), op.Text,
                op.Ints[4] != 0 ? kLitCaption : kText, box);
}

void PaintArrow(Raster &raster, const Box &button, bool vertical, bool towardsMinimum) {
    raster.Gradient(button, kButtonTop, kButtonBottom);
    raster.Frame(button, kButtonEdge);
    const int cx = button.left + button.Width() / 2, cy = button.bottom + button.Height() / 2;
    // A quarter of the shorter side, so the arrow fits narrow buttons, and at least 1 so that tiny
    // ones still get a triangle.
    const int half = std::max(std::min(button.Width(), button.Height()) / 4, 1);
    std::vector<int> triangle;
    if (vertical) {
        // The minimum end is the bottom of a vertical track, so that arrow has its tip below its
        // base; in a horizontal track it points left.
        const int tip = towardsMinimum ? cy - half : cy + half, base = towardsMinimum ? cy + half : cy - half;
        // The extra 1 balances the triangle about the centre of pixel cx, because Polygon tests
        // pixel centres: with cx 8 and half 4 the base runs from 4 to 13, around 8.5.
        triangle = {cx - half, base, cx + half + 1, base, cx, tip};
    } else {
        const int tip = towardsMinimum ? cx - half : cx + half, base = towardsMinimum ? cx + half : cx - half;
        triangle = {base, cy - half, base, cy + half + 1, tip, cy};
    }
    raster.Polygon(triangle, kArrow, 1.0f);
}

// A part of the track, counted from the minimum end (bottom or left).
Box TrackPart(const Box &track, bool vertical, int from, int length) {
    if (vertical) return {track.left, track.bottom + from, track.right, track.bottom + from + length};
    return {track.left + from, track.bottom, track.left + from + length, track.top};
}

void PaintTrack(Raster &raster, const DrawOp &op) {
    if (!Has(op, 9)) return;
    const Box box = BoxOf(op);
    const int style = op.Ints[7];
    // The lengths come back in pixels along the track. They are laid out from the minimum end as
    // button, page and thumb, with the other button placed from the far end.
    const TrackMetrics metrics =
        MeasureTrack(box.left, box.bottom, box.right, box.top, op.Ints[4], op.Ints[5], op.Ints[6], style);
    if (style == xpTrack_Progress) {
        raster.Fill(box, kTrackGroove);
        // For a progress bar downPage is the filled length. The groove's inset takes 2 pixels at
        // each end, so 4 come off: 54 becomes 50. Lengths of 4 or less are kept, so that slight
        // progress still shows.
        const Box filled =
            TrackPart(box.Inset(2), metrics.vertical, 0, metrics.downPage - (metrics.downPage > 4 ? 4 : 0));
        raster.Fill(filled, kProgressFill);
        raster.Bevel(box, kPanelLight, kPanelDark, true);
        return;
    }
    raster.Fill(box, kTrackBody);
    raster.Bevel(box, kPanelLight, kPanelDark, true);
    const int length = metrics.vertical ? box.Height() : box.Width();
    // A downButton length of 0 means a track without arrows, and then neither end gets one.
    if (metrics.downButton > 0) {
        PaintArrow(raster, TrackPart(box, metrics.vertical, 0, metrics.downButton), metrics.vertical, true);
        PaintArrow(raster, TrackPart(box, metrics.vertical, length - metrics.upButton, metrics.upButton),
                   metrics.vertical, false);
    }
    // Starts where the button and the page below the thumb end: a button of 16 and a page of 30
    // put it 46 pixels from the minimum end.
    const Box thumb = TrackPart(box, metrics.vertical, metrics.downButton + metrics.downPage, metrics.thumb);
    raster.Gradient(thumb, op.Ints[8] != 0 ? kThumbLit : kThumb, kButtonBottom);
    raster.Frame(thumb, kButtonEdge);
}

void PaintString(Raster &raster, const DrawOp &op) {
    if (!Has(op, 2)) return;
    // The second value is the baseline, not the bottom of a box. The text is clipped to the screen
    // alone, and its colour's alpha is not used.
    raster.Text(Face::Mono, kCellTextSize, op.Ints[0], op.Ints[1], op.Text, FromFloats(op.Floats), raster.Screen());
}

void PaintPrimitive(Raster &raster, const DrawOp &op, std::size_t first) {
    // first is the number of values ahead of the vertices: 0 for a quad, 1 for a primitive, which
    // has its mode there. Ints must hold at least that many, or the range would be invalid.
    std::vector<int> xy(op.Ints.begin() + static_cast<std::ptrdiff_t>(first), op.Ints.end());
    // Drops a lone x without its y, since the code below reads whole pairs.
    if (xy.size() % 2 != 0) xy.pop_back();
    const Color color = FromFloats(op.Floats);
    const float alpha = AlphaOf(op.Floats);
    const unsigned mode = first == 0 ? GL_QUADS : static_cast<unsigned>(op.Ints[0]);
    if (mode == kGlLines) {
        // Each segment takes two vertices of its own, four values; a vertex left over draws
        // nothing.
        for (std::size_t i = 0; i + 3 < xy.size(); i += 4)
            raster.Line(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], color, alpha);
    } else if (mode == kGlLineStrip || mode == kGlLineLoop) {
        // Moves on by one vertex, not two, so the end of one segment is the start of the next.
        for (std::size_t i = 0; i + 3 < xy.size(); i += 2)
            raster.Line(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], color, alpha);
        // A loop is a strip plus this edge from the last vertex back to the first.
        if (mode == kGlLineLoop && xy.size() >= 4)
            raster.Line(xy[xy.size() - 2], xy.back(), xy[0], xy[1], color, alpha);
    } else if (mode == kGlPoints) {
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) raster.Plot(xy[i], xy[i + 1], color, alpha);
    } else {
        // Quads, and modes not handled above, are filled as one outline through the vertices in
        // order. Polygon draws nothing for fewer than three.
        raster.Polygon(xy, color, alpha);
    }
}

}  // namespace

// The "color" ops that Canvas records match no branch and need none, because strings and
// primitives carry their own colour in Floats.
void Paint(Raster &raster, const DrawOp &op) {
    if (op.Kind == "window") {
        PaintWindow(raster, op);
    } else if (op.Kind == "close_box") {
        PaintCloseBox(raster, op);
    } else if (op.Kind == "button") {
        PaintButton(raster, op);
    } else if (op.Kind == "text_field") {
        PaintTextField(raster, op);
    } else if (op.Kind == "caption") {
        PaintCaption(raster, op);
    } else if (op.Kind == "track") {
        PaintTrack(raster, op);
    } else if (op.Kind == "string") {
        PaintString(raster, op);
    } else if (op.Kind == "quad") {
        PaintPrimitive(raster, op, 0);
    } else if (op.Kind == "primitive" && !op.Ints.empty()) {
        // The empty check in the condition guarantees the mode value that a first of 1 skips.
        PaintPrimitive(raster, op, 1);
    }
}

}  // namespace simhost::render
