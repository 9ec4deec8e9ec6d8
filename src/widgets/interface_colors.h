#pragma once
// The host's interface colours for custom drawing, with fixed fallbacks.

namespace tarnwick {

// Number of interface colours, indices 0 to 11.
constexpr int InterfaceColorCount = 12;

// Colour index 0..11 into rgbOut (three floats), or, with rgbOut null, into
// the current drawing colour with the alpha of SetInterfaceAlpha.
void SetInterfaceColor(int index, float *rgbOut);
// The alpha (0 to 1) of later SetInterfaceColor calls with no buffer.
void SetInterfaceAlpha(float alpha);

}  // namespace tarnwick
