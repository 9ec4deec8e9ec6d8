#pragma once
// How the simulator's standard widgets look: main and sub windows, close
// box, push buttons and check boxes, text fields, captions, progress
// indicators and scroll bars, and the text the plug-in draws itself.
#include "raster.h"
#include "simhost/driver.h"

namespace simhost::render {

// Draws one recorded primitive; kinds that show nothing are skipped.
void Paint(Raster &raster, const DrawOp &op);

}  // namespace simhost::render
