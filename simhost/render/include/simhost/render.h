#pragma once
// Pictures of the simulated screen: the drawing the host recorded (see
// DrawScreen), rasterized the way the simulator's standard widgets look, with
// real text, and written as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace simhost::render {

struct Color {
    std::uint8_t r, g, b;
};

// An RGB picture, row 0 at the top.
class Image {
public:
    Image(int width, int height, Color fill);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Color At(int x, int y) const;  // x, y inside the picture
    void Set(int x, int y, Color color);
    void Blend(int x, int y, Color color, float alpha);
    const std::vector<std::uint8_t> &Bytes() const { return rgb_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

// A part of the screen in screen coordinates: x from left to right, y from
// bottom to top (y grows upward); the picture shows [left, right) x [bottom, top).
struct ScreenArea {
    int left, bottom, right, top;
};

// At scale pixels per screen unit (the interface scale: 1, 1.5, 2): the
// picture is the area's size times the scale. Throws std::runtime_error when
// a font cannot be loaded.
Image RenderScreen(const std::vector<DrawOp> &screen, const ScreenArea &area, double scale = 1.0);
// The panel: what the cockpit shows (ReadCockpit), kPanelWidth x kPanelHeight.
// Throws std::runtime_error when a font cannot be loaded.
constexpr int kPanelWidth = 1000, kPanelHeight = 560;
Image RenderCockpit(const Cockpit &cockpit);
// Throws std::runtime_error with a reason when the file cannot be written or read.
void WritePng(const Image &image, const std::string &path);
Image ReadPng(const std::string &path);

}  // namespace simhost::render
