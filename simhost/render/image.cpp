/*
 * Keeps a picture as packed RGB bytes, three per pixel, row after row. Set and Blend ignore pixels
 * outside the picture, so shapes may run over its edges, while At does no check and relies on its
 * caller.
 */
#include "simhost/render.h"

namespace simhost::render {

// A size of zero or less becomes 1, so there is at least one pixel.
Image::Image(int width, int height, Color fill)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3) {
    for (std::size_t at = 0; at < rgb_.size(); at += 3) {
        rgb_[at] = fill.r;
        rgb_[at + 1] = fill.g;
        rgb_[at + 2] = fill.b;
    }
}

Color Image::At(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

void Image::Set(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    rgb_[at] = color.r;
    rgb_[at + 1] = color.g;
    rgb_[at + 2] = color.b;
}

void Image::Blend(int x, int y, Color color, float alpha) {
    // Written as !(alpha > 0) so that NaN is dropped too.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !(alpha > 0)) return;
    if (alpha >= 1) {
        Set(x, y, color);
        return;
    }
    const Color under = At(x, y);
    const auto mix = [alpha](std::uint8_t from, std::uint8_t to) {
        // The cast cuts off the fraction, so 0.5 is added to round: 0 towards 255 at alpha 0.5
        // gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - from) * alpha + 0.5f);
    };
    Set(x, y, {mix(under.r, color.r), mix(under.g, color.g), mix(under.b, color.b)});
}

}  // namespace simhost::render
