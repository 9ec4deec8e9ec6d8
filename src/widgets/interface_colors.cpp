#include "widgets/interface_colors.h"

#include <cstdint>

#include <GL/gl.h>
#include <XPLMDataAccess.h>

namespace tarnwick {

namespace {

struct InterfaceColorRow {
    const char *DatarefName;
    float Red, Green, Blue;
};

// Fallbacks for hosts that do not publish a colour, before dimming by the
// cockpit light levels.
const InterfaceColorRow InterfaceColorTable[InterfaceColorCount] = {
    {"sim/graphics/colors/menu_dark_rgb", 33.0f / 256, 41.0f / 256, 44.0f / 256},
    {"sim/graphics/colors/menu_bkgnd_rgb", 53.0f / 256, 64.0f / 256, 68.0f / 256},
    {"sim/graphics/colors/menu_hilite_rgb", 65.0f / 256, 83.0f / 256, 89.0f / 256},
    {"sim/graphics/colors/menu_lite_rgb", 65.0f / 256, 83.0f / 256, 89.0f / 256},
    {"sim/graphics/colors/menu_text_rgb", 0.8f, 0.8f, 0.8f},
    {"sim/graphics/colors/menu_text_disabled_rgb", 0.4f, 0.4f, 0.4f},
    {"sim/graphics/colors/subtitle_text_rgb", 0.0f, 0.0f, 0.0f},
    {"sim/graphics/colors/tab_front_rgb", 0.0f, 0.0f, 0.0f},
    {"sim/graphics/colors/tab_back_rgb", 0.0f, 0.0f, 0.0f},
    {"sim/graphics/colors/caption_text_rgb", 0.0f, 0.0f, 0.0f},
    {"sim/graphics/colors/list_text_rgb", 0.0f, 0.0f, 0.0f},
    {"sim/graphics/colors/glass_text_rgb", 0.0f, 0.0f, 0.0f},
};

constexpr int LightLevelCount = 3;
const char *const LightLevelNames[LightLevelCount] = {
    "sim/graphics/misc/cockpit_light_level_r",
    "sim/graphics/misc/cockpit_light_level_g",
    "sim/graphics/misc/cockpit_light_level_b",
};

// Looked up once, at the first call: a colour the host registers later is
// never used.
XPLMDataRef InterfaceColorRefs[InterfaceColorCount] = {};
bool InterfaceColorsLookedUp = false;

XPLMDataRef LightLevelRefs[LightLevelCount] = {};
bool LightLevelLookedUp[LightLevelCount] = {};

float InterfaceAlpha = 1.0f;

void LookUpInterfaceColors() {
    InterfaceColorsLookedUp = true;
    for (int i = 0; i < InterfaceColorCount; ++i)
        InterfaceColorRefs[i] = XPLMFindDataRef(InterfaceColorTable[i].DatarefName);
}

void LookUpLightLevels() {
    for (int i = 0; i < LightLevelCount; ++i) {
        if (LightLevelLookedUp[i]) continue;
        LightLevelRefs[i] = XPLMFindDataRef(LightLevelNames[i]);
        LightLevelLookedUp[i] = true;
    }
}

// The fallback dimmed by the light levels, which are read anew every time.
void ReadFallbackColor(int index, float *rgb) {
    LookUpLightLevels();
    const InterfaceColorRow &row = InterfaceColorTable[index];
    rgb[0] = XPLMGetDataf(LightLevelRefs[0]) * row.Red;
    rgb[1] = XPLMGetDataf(LightLevelRefs[1]) * row.Green;
    rgb[2] = XPLMGetDataf(LightLevelRefs[2]) * row.Blue;
}

void ReadInterfaceColor(int index, float *rgb) {
    if (index < 0 || index >= InterfaceColorCount) {
        // Not a colour of the table: black rather than a read outside it.
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    if (InterfaceColorRefs[index] != nullptr)
        XPLMGetDatavf(InterfaceColorRefs[index], rgb, 0, 3);
    else
        ReadFallbackColor(index, rgb);
}

}  // namespace

void SetInterfaceColor(int index, float *rgbOut) {
    if (!InterfaceColorsLookedUp) LookUpInterfaceColors();
    if (rgbOut != nullptr) {
        ReadInterfaceColor(index, rgbOut);
        return;
    }
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ReadInterfaceColor(index, color);
    color[3] = InterfaceAlpha;
    glColor4fv(color);
}

void SetInterfaceAlpha(float alpha) { InterfaceAlpha = alpha; }

}  // namespace tarnwick
