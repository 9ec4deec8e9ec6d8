#pragma once
// Drawing onto an Image in screen coordinates (y grows upward), clipped to a
// rectangle: fills, gradients, frames, lines, polygons and text. A screen
// unit (a boxel) is scale pixels of the image: shapes grow by it, and text is
// set at its size times the scale, as the simulator draws at the user's
// interface scale.
#include <string>
#include <vector>

#include "fonts.h"
#include "simhost/render.h"

namespace simhost::render {

// [left, right) x [bottom, top) in screen coordinates.
struct Box {
    int left, bottom, right, top;
    int Width() const { return right - left; }
    int Height() const { return top - bottom; }
    Box Inset(int by) const { return {left + by, bottom + by, right - by, top - by}; }
    Box Intersect(const Box &other) const;
};

class Raster {
public:
    Raster(Image &image, const ScreenArea &area, double scale = 1.0);

    void Fill(const Box &box, Color color, float alpha = 1.0f);
    void Gradient(const Box &box, Color top, Color bottom);
    void Frame(const Box &box, Color color);
    // A raised (or, with sunken, inset) edge: light top and left, dark bottom and right.
    void Bevel(const Box &box, Color light, Color dark, bool sunken = false);
    void Line(int x0, int y0, int x1, int y1, Color color, float alpha = 1.0f);
    void Polygon(const std::vector<int> &xy, Color color, float alpha);
    // Text with its baseline at y, clipped to clip.
    void Text(Face face, int pixelSize, int x, int baseline, const std::string &text, Color color, const Box &clip);
    void Plot(int x, int y, Color color, float alpha = 1.0f);

    Box Screen() const { return screen_; }

private:
    // The image's pixels [first, last) that a screen unit covers, across and down.
    int PixelColumn(int x) const;
    int PixelRow(int y) const;
    void PlotPixel(int column, int row, Color color, float alpha);

    Image &image_;
    ScreenArea area_;
    Box screen_;
    double scale_;
};

}  // namespace simhost::render
