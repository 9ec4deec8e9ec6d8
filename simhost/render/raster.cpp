/*
 * Turns shapes given in screen units into blended pixels of an Image. Rectangles, lines and
 * polygons reduce to single units handed to Plot, which drops those outside the screen area and
 * spreads the rest over the pixels they cover at the current scale. Text takes another path: its
 * glyphs are already rendered at the scaled size, so it clips in pixels and goes straight to
 * PlotPixel. The image is held by reference and must outlive the raster.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace simhost::render {

// Boxes that do not overlap give a negative width or height, not a normalised empty box; loops
// over such a result run zero times.
Box Box::Intersect(const Box &other) const {
    return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
            std::min(top, other.top)};
}

Raster::Raster(Image &image, const ScreenArea &area, double scale)
    : image_(image), area_(area), screen_{area.left, area.bottom, area.right, area.top}, scale_(scale) {}

// Flooring the shared edge leaves neighbouring units without gap or overlap: at scale 1.5, counted
// from the area's left, unit 0 covers column 0 and unit 1 covers columns 1 and 2.
int Raster::PixelColumn(int x) const { return static_cast<int>(std::floor((x - area_.left) * scale_)); }

// Row 0 of the image is the area's top.
int Raster::PixelRow(int y) const { return static_cast<int>(std::floor((area_.top - y) * scale_)); }

void Raster::PlotPixel(int column, int row, Color color, float alpha) {
    if (column < 0 || row < 0 || column >= image_.Width() || row >= image_.Height()) return;
    image_.Blend(column, row, color, alpha);
}

void Raster::Plot(int x, int y, Color color, float alpha) {
    // Testing first also keeps x + 1 and y + 1 below from overflowing on extreme coordinates.
    if (x < screen_.left || x >= screen_.right || y < screen_.bottom || y >= screen_.top) return;
    // Rows run downward while y grows upward, so the unit's upper edge, y + 1, gives the first
    // row.
    for (int row = PixelRow(y + 1); row < PixelRow(y); ++row)
        for (int column = PixelColumn(x); column < PixelColumn(x + 1); ++column) PlotPixel(column, row, color, alpha);
}

void Raster::Fill(const Box &box, Color color, float alpha) {
    const Box clipped = box.Intersect(screen_);
    for (int y = clipped.bottom; y < clipped.top; ++y)
        for (int x = clipped.left; x < clipped.right; ++x) Plot(x, y, color, alpha);
}

void Raster::Gradient(const Box &box, Color top, Color bottom) {
    // One less than the height, so the highest row reaches the top colour exactly; the minimum of
    // 1 avoids a division by zero for a one-row box, which gets the bottom colour.
    const int height = std::max(box.Height() - 1, 1);
    for (int y = box.bottom; y < box.top; ++y) {
        const float t = static_cast<float>(y - box.bottom) / static_cast<float>(height);
        const auto mix = [t](std::uint8_t low, std::uint8_t high) {
            return static_cast<std::uint8_t>(low + (high - low) * t + 0.5f);
        };
        Fill({box.left, y, box.right, y + 1}, {mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b)});
    }
}

void Raster::Frame(const Box &box, Color color) { Bevel(box, color, color); }

void Raster::Bevel(const Box &box, Color light, Color dark, bool sunken) {
    if (box.Width() <= 0 || box.Height() <= 0) return;
    const Color upper = sunken ? dark : light;
    const Color lower = sunken ? light : dark;
    Fill({box.left, box.top - 1, box.right, box.top}, upper);
    Fill({box.left, box.bottom, box.left + 1, box.top}, upper);
    // Filled after the upper pair, so the bottom-left and top-right corners, which both pairs
    // cover, take the lower colour.
    Fill({box.left, box.bottom, box.right, box.bottom + 1}, lower);
    Fill({box.right - 1, box.bottom, box.right, box.top}, lower);
}

void Raster::Line(int x0, int y0, int x1, int y1, Color color, float alpha) {
    // Nothing the screen could show is that long; junk coordinates draw nothing.
    constexpr long kLongest = 1 << 16;
    if (std::labs(static_cast<long>(x1) - x0) > kLongest || std::labs(static_cast<long>(y1) - y0) > kLongest) return;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's line for every direction, with dy kept negative so one error term serves both
    // axes. From (0,0) to (3,1) the error starts at 2 and the units drawn are (0,0), (1,0), (2,1)
    // and (3,1), both ends included.
    int error = dx + dy;
    // Bounded by the longer side, whatever the coordinates.
    for (long steps = 0; steps <= static_cast<long>(dx) - dy; ++steps) {
        Plot(x0, y0, color, alpha);
        if (x0 == x1 && y0 == y1) break;
        // Taken once, before either step changes the error, so both tests judge the same position;
        // a diagonal move passes both.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Raster::Polygon(const std::vector<int> &xy, Color color, float alpha) {
    const std::size_t count = xy.size() / 2;
    if (count < 3) return;
    int low = xy[1], high = xy[1];
    for (std::size_t i = 0; i < count; ++i) {
        low = std::min(low, xy[2 * i + 1]);
        high = std::max(high, xy[2 * i + 1]);
    }
    low = std::max(low, screen_.bottom);
    high = std::min(high, screen_.top);
    // Even-odd scanline fill at pixel centres.
    std::vector<double> crossings;
    for (int y = low; y < high; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const double ax = xy[2 * i], ay = xy[2 * i + 1];
            const double bx = xy[2 * ((i + 1) % count)], by = xy[2 * ((i + 1) % count) + 1];
            // Skips edges that do not cross this row's centre. Horizontal edges always fall out
            // here, so the division below never has a zero divisor.
            if ((ay <= centre) == (by <= centre)) continue;
            crossings.push_back(ax + (centre - ay) * (bx - ax) / (by - ay));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // A unit is filled when its centre lies in [left crossing, right crossing): 2.2 to 5.5
            // fills x = 2, 3 and 4. Polygons sharing an edge therefore do not blend the same unit
            // twice.
            const int from = std::max(static_cast<int>(std::ceil(crossings[i] - 0.5)), screen_.left);
            const int to = std::min(static_cast<int>(std::ceil(crossings[i + 1] - 0.5)), screen_.right);
            for (int x = from; x < to; ++x) Plot(x, y, color, alpha);
        }
    }
}

void Raster::Text(Face face, int pixelSize, int x, int baseline, const std::string &text, Color color,
                  const Box &clip) {
    // Set in the image's pixels, at the scaled size, clipped to the scaled box.
    const Box within = clip.Intersect(screen_);
    const int clipLeft = PixelColumn(within.left), clipRight = PixelColumn(within.right);
    const int clipTop = PixelRow(within.top), clipBottom = PixelRow(within.bottom);
    const int size = static_cast<int>(std::lround(pixelSize * scale_));
    const int baselineRow = PixelRow(baseline);
    Fonts &fonts = Fonts::Shared();
    int pen = PixelColumn(x);
    for (char32_t code : CodePoints(text)) {
        const Glyph &glyph = fonts.GlyphFor(face, size, code);
        for (int row = 0; row < glyph.rows; ++row) {
            // glyph.top counts upward from the baseline, so it is subtracted to reach the bitmap's
            // first row.
            const int py = baselineRow - glyph.top + row;
            if (py < clipTop || py >= clipBottom) continue;
            for (int column = 0; column < glyph.width; ++column) {
                const int px = pen + glyph.left + column;
                if (px < clipLeft || px >= clipRight) continue;
                const std::uint8_t coverage = glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)];
                if (coverage != 0) PlotPixel(px, py, color, static_cast<float>(coverage) / 255.0f);
            }
        }
        pen += glyph.advance;
        if (pen >= clipRight) break;
    }
}

}  // namespace simhost::render
