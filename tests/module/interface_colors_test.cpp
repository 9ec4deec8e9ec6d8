// The interface colours: the host's colour datarefs when it has them, else
// the fixed fallbacks dimmed by the cockpit light levels. Each test runs in its own process, so
// the once-only look-ups start afresh.
#include <gtest/gtest.h>

#include <XPWidgets.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "simhost/driver.h"
#include "widgets/interface_colors.h"

namespace {

using tarnwick::SetInterfaceAlpha;
using tarnwick::SetInterfaceColor;
using Rgb = std::vector<float>;

// The position of a name is the index passed to SetInterfaceColor, and FallbackTable keeps the
// same order: index 2 is menu_hilite_rgb here and the third row there. Reordering one table alone
// makes the tests compare the wrong colours.
const char *const ColorNames[tarnwick::InterfaceColorCount] = {
    "sim/graphics/colors/menu_dark_rgb",     "sim/graphics/colors/menu_bkgnd_rgb",
    "sim/graphics/colors/menu_hilite_rgb",   "sim/graphics/colors/menu_lite_rgb",
    "sim/graphics/colors/menu_text_rgb",     "sim/graphics/colors/menu_text_disabled_rgb",
    "sim/graphics/colors/subtitle_text_rgb", "sim/graphics/colors/tab_front_rgb",
    "sim/graphics/colors/tab_back_rgb",      "sim/graphics/colors/caption_text_rgb",
    "sim/graphics/colors/list_text_rgb",     "sim/graphics/colors/glass_text_rgb",
};
// Red, green, blue: the order in which SetLightLevels takes its arguments.
const char *const LightLevelNames[3] = {
    "sim/graphics/misc/cockpit_light_level_r",
    "sim/graphics/misc/cockpit_light_level_g",
    "sim/graphics/misc/cockpit_light_level_b",
};

// The fallback of every index at full light.
const Rgb FallbackTable[tarnwick::InterfaceColorCount] = {
    {0.12890625f, 0.16015625f, 0.171875f},
    {0.20703125f, 0.25f, 0.265625f},
    {0.25390625f, 0.32421875f, 0.34765625f},
    {0.25390625f, 0.32421875f, 0.34765625f},
    {0.8f, 0.8f, 0.8f},
    {0.4f, 0.4f, 0.4f},
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},
};

class InterfaceColorTest : public ::testing::Test {
protected:
    // Adds the light levels only where the simulated host lacks them, since every test sets them
    // by name. The colour datarefs are left alone, so a test that counts on fallbacks has to
    // remove them itself.
    void SetUp() override {
        for (const char *name : LightLevelNames)
            if (!simhost::HasDataref(name)) simhost::AddDataref(name, simhost::DatarefType::Float);
    }

    // Has to run before the test's first SetInterfaceColor, because that call settles which colour
    // datarefs are found.
    void RemoveHostColors() {
        for (const char *name : ColorNames) simhost::RemoveDataref(name);
    }
    // Creates the dataref again if RemoveHostColors took it away, then sets its value. Only a
    // dataref that exists before the first colour is asked for has an effect.
    void PublishHostColor(int index, const Rgb &rgb) {
        if (!simhost::HasDataref(ColorNames[index]))
            simhost::AddDataref(ColorNames[index], simhost::DatarefType::FloatArray, 3);
        simhost::SetDatarefFloats(ColorNames[index], rgb);
    }
    void SetLightLevels(float red, float green, float blue) {
        simhost::SetDatarefNumber(LightLevelNames[0], red);
        simhost::SetDatarefNumber(LightLevelNames[1], green);
        simhost::SetDatarefNumber(LightLevelNames[2], blue);
    }
    // The buffer starts at -1, which no expected colour contains, so a component left unwritten
    // fails the comparison instead of passing as black.
    static Rgb ColorOf(int index) {
        float rgb[3] = {-1.0f, -1.0f, -1.0f};
        SetInterfaceColor(index, rgb);
        return Rgb(rgb, rgb + 3);
    }
};

// The colours a piece of drawing code sets while the simulated screen is drawn.
std::vector<std::vector<float>> ColorsSetWhileDrawing(std::function<void()> draw) {
    // XPCreateCustomWidget takes a plain function pointer, so the callback can capture nothing and
    // reaches the drawing code through this static.
    static std::function<void()> drawing;
    drawing = std::move(draw);
    XPWidgetID canvas = XPCreateCustomWidget(0, 100, 100, 0, 1, "", 1, nullptr,
                                             [](XPWidgetMessage message, XPWidgetID, intptr_t, intptr_t) -> int {
                                                 if (message != xpMsg_Draw) return 0;
                                                 drawing();
                                                 return 1;
                                             });
    // Takes the colour operations of the whole screen, not just the canvas's, so another visible
    // widget that sets colours would add to the result.
    std::vector<std::vector<float>> colors;
    for (const simhost::DrawOp &op : simhost::DrawScreen())
        if (op.Kind == "color") colors.push_back(op.Floats);
    XPDestroyWidget(canvas, 1);
    return colors;
}

TEST_F(InterfaceColorTest, WithoutHostColorsEveryIndexGivesItsFallbackAtFullLight) {
    RemoveHostColors();
    SetLightLevels(1.0f, 1.0f, 1.0f);
    for (int index = 0; index < tarnwick::InterfaceColorCount; ++index)
        EXPECT_EQ(ColorOf(index), FallbackTable[index]) << "index " << index;
}

// The levels differ by channel to expose a mix-up, and blue at 2.0 shows that products are not
// clamped: index 4 gives 0.4, 0.2 and 1.6.
TEST_F(InterfaceColorTest, FallbacksAreDimmedByTheLightLevelsReadAtEveryCall) {
    RemoveHostColors();
    SetLightLevels(0.5f, 0.25f, 2.0f);
    EXPECT_EQ(ColorOf(2), (Rgb{0.25390625f * 0.5f, 0.32421875f * 0.25f, 0.34765625f * 2.0f}));
    EXPECT_EQ(ColorOf(4), (Rgb{0.8f * 0.5f, 0.8f * 0.25f, 0.8f * 2.0f}));
    EXPECT_EQ(ColorOf(9), (Rgb{0.0f, 0.0f, 0.0f}));
    SetLightLevels(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(ColorOf(2), (Rgb{0.0f, 0.0f, 0.0f}));
    SetLightLevels(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ColorOf(2), FallbackTable[2]);
}

TEST_F(InterfaceColorTest, AHostColorIsUsedAsItComesWhateverTheLightLevels) {
    RemoveHostColors();
    PublishHostColor(2, {0.9f, 0.1f, 0.7f});
    SetLightLevels(0.0f, 0.5f, 0.0f);
    EXPECT_EQ(ColorOf(2), (Rgb{0.9f, 0.1f, 0.7f}));
    // The others still fall back.
    EXPECT_EQ(ColorOf(3), (Rgb{0.0f, 0.32421875f * 0.5f, 0.0f}));
    // The host's value is read anew each time.
    simhost::SetDatarefFloats(ColorNames[2], {0.2f, 0.3f, 0.4f});
    EXPECT_EQ(ColorOf(2), (Rgb{0.2f, 0.3f, 0.4f}));
}

// Index 10 is asked for first, yet index 2 is tied to its fallback too: one call settles the
// look-up for the whole table.
TEST_F(InterfaceColorTest, AColorTheHostRegistersAfterTheFirstCallIsNeverUsed) {
    RemoveHostColors();
    SetLightLevels(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ColorOf(10), FallbackTable[10]);
    PublishHostColor(2, {0.9f, 0.1f, 0.7f});
    EXPECT_EQ(ColorOf(2), FallbackTable[2]);
}

// -1 and 12 lie just outside the valid 0 to 11; the int limits catch a range check that does
// arithmetic on the index.
TEST_F(InterfaceColorTest, AnIndexOutsideTheTableGivesBlack) {
    SetLightLevels(1.0f, 1.0f, 1.0f);
    for (int index : {-1, 12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(ColorOf(index), (Rgb{0.0f, 0.0f, 0.0f})) << index;
}

TEST_F(InterfaceColorTest, WithoutABufferTheColorIsDrawnWithTheAlphaSetBefore) {
    RemoveHostColors();
    SetLightLevels(1.0f, 1.0f, 1.0f);
    const auto colors = ColorsSetWhileDrawing([] {
        SetInterfaceColor(2, nullptr);  // alpha 1.0 at load
        SetInterfaceAlpha(0.25f);
        SetInterfaceColor(2, nullptr);
        SetInterfaceAlpha(1.0f);  // sets no colour of its own
        float rgb[3];
        SetInterfaceColor(4, rgb);  // into the buffer only
    });
    const Rgb &h = FallbackTable[2];
    // Five calls leave two entries: only those with a null buffer draw, each with the alpha in
    // force at that moment.
    EXPECT_EQ(colors, (std::vector<std::vector<float>>{{h[0], h[1], h[2], 1.0f}, {h[0], h[1], h[2], 0.25f}}));
}

}  // namespace
