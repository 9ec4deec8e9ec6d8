#pragma once
// What a user would find wrong with the plug-in's windows on the screen: a
// window off the desktop, something drawn outside the window that drew it,
// a row of a list cut off at its edge. Each problem is one line of text.
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace tarnwick::play {

// Shown windows in the simulator that do not lie inside the desktop.
std::vector<std::string> WindowsOffTheDesktop();
// What the screen shows outside the window that drew it.
std::vector<std::string> DrawnOutsideWindows(const std::vector<simhost::DrawOp> &screen);
// Texts drawn in the list's area that its rectangle cuts.
std::vector<std::string> ClippedRows(const std::vector<simhost::DrawOp> &screen, XPWidgetID list);

}  // namespace tarnwick::play
