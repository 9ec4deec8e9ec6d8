/*
 * Builds the whole picture back to front: scenery first, then each recorded primitive in list
 * order, so later ones cover earlier ones.
 */
#include <algorithm>
#include <cmath>

#include "raster.h"
#include "simhost/render.h"
#include "widget_painter.h"

namespace simhost::render {
namespace {

// Behind the windows: sky over a horizon, as the simulator's view would be.
void PaintScenery(Raster &raster) {
    const Box screen = raster.Screen();
    // Two fifths of the way up; a height of 768 puts it 307 units above the bottom.
    const int horizon = screen.bottom + screen.Height() * 2 / 5;
    raster.Gradient({screen.left, horizon, screen.right, screen.top}, {58, 96, 150}, {160, 188, 214});
    raster.Gradient({screen.left, screen.bottom, screen.right, horizon}, {104, 118, 84}, {70, 84, 58});
}

}  // namespace

Image RenderScreen(const std::vector<DrawOp> &screen, const ScreenArea &area, double scale) {
    // NaN would pass through clamp unchanged, hence the finite test. Image and raster must share
    // this clamped value.
    const double pixels = std::isfinite(scale) ? std::clamp(scale, 1.0, 4.0) : 1.0;
    Image image(static_cast<int>(std::lround((area.right - area.left) * pixels)),
                static_cast<int>(std::lround((area.top - area.bottom) * pixels)), {0, 0, 0});
    Raster raster(image, area, pixels);
    PaintScenery(raster);
    for (const DrawOp &op : screen) Paint(raster, op);
    return image;
}

}  // namespace simhost::render
