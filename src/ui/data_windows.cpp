#include "ui/data_windows.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdint>
#include <cstring>

#include "data/data_point.h"
#include "playback/playback_controller.h"
#include "ui/value_text.h"
#include "widgets/widget_builders.h"

namespace tarnwick {

XPWidgetID FlightDataWindow = nullptr, FlightDataSubWindow = nullptr, EngineDataWindow = nullptr,
           EngineDataSubWindow = nullptr;
XPWidgetID FlightLabelCaptions[FlightRowCount] = {};
XPWidgetID FlightValueFields[FlightRowCount] = {};
XPWidgetID EngineLabelCaptions[EngineColumnCount][EngineRowCount] = {};
XPWidgetID EngineValueFields[EngineColumnCount][EngineRowCount] = {};
unsigned char FlightDataVisible = 0;
unsigned char EngineDataVisible = 0;

namespace {

constexpr int LabelSize = 255;
constexpr int ValueTextSize = 80;

// The right spoiler's row is labelled "Left Spoiler" too: that is the text
// users of this window know, kept on purpose.
const char FlightLabels[FlightRowCount][LabelSize] = {
    "Latitude",     "Longitude",    "Altitude",   "Heading",     "Pitch",        "Roll",
    "Airspeed",     "VVI",          "Aileron",    "Elevator",    "Rudder",       "Flaps",
    "Landing Gear", "Landing Light", "AutoBrake", "Spoiler Arm", "Spoiler Ctrl", "Left Spoiler",
    "Left Spoiler", "Engine Type",  "Engines",    "Left Brake",  "Right Brake",  "H Path",
    "V Path",       "Mach No",      "Ground Speed", "Mag Var",   "AGL (ft)",     "H Ind (ft)",
    "AH Pitch",     "AH Roll",      "Over OM",    "Over MM",     "Over IM",
};

const char EngineLabels[EngineColumnCount][EngineRowCount][LabelSize] = {
    {"N1 1", "N2 1", "EPR 1", "ITT 1", "Thrust 1", "FF 1", "EGT 1", "OILT 1", "OILP 1", "Throttle 1"},
    {"N1 2", "N2 2", "EPR 2", "ITT 2", "Thrust 2", "FF 2", "EGT 2", "OILT 2", "OILP 2", "Throttle 2"},
    {"N1 3", "N2 3", "EPR 3", "ITT 3", "Thrust 3", "FF 3", "EGT 3", "OILT 3", "OILP 3", "Throttle 3"},
    {"N1 4", "N2 4", "EPR 4", "ITT 4", "Thrust 4", "FF 4", "EGT 4", "OILT 4", "OILP 4", "Throttle 4"},
};

// The record field each Flight Data row shows; where it lives and its type
// come from the record layout table.
const char *const FlightRowFields[FlightRowCount] = {
    "Latitude",    "Longitude",  "Altitude",     "Heading",      "Pitch",         "Roll",
    "Airspeed",    "Vvi",        "Aileron",      "Elevator",     "Rudder",        "Flaps",
    "LandingGear", "LandingLight", "AutoBrake",  "SpoilerArm",   "SpoilerCtrl",   "LeftSpoiler",
    "RightSpoiler", "EngineType", "EngineCount", "LeftBrake",    "RightBrake",    "HPath",
    "VPath",       "MachNumber", "GroundSpeed",  "MagneticVariation", "AltitudeAgl", "IndicatedHeight",
    "HorizonPitch", "HorizonRoll", "OverOuterMarker", "OverMiddleMarker", "OverInnerMarker",
};

// The layout rows of FlightRowFields, found once.
const DataPointField *const *FlightRowLayout() {
    static const DataPointField *layout[FlightRowCount];
    static bool found = false;
    if (!found) {
        for (int row = 0; row < FlightRowCount; ++row) layout[row] = FindDataPointField(FlightRowFields[row]);
        found = true;
    }
    return layout;
}

// Engine Data rows, top to bottom; the throttle comes last.
float EngineGauges::*const EngineRowValues[EngineRowCount] = {
    &EngineGauges::N1,     &EngineGauges::N2,       &EngineGauges::Epr, &EngineGauges::Itt,
    &EngineGauges::Thrust, &EngineGauges::FuelFlow, &EngineGauges::Egt, &EngineGauges::OilTemp,
    &EngineGauges::OilPress, &EngineGauges::Throttle,
};

// The text a value field shows and the value it is the text of: a value
// unchanged since the last refresh is not formatted again (most of a
// recorded flight's values hold from one record to the next).
struct FieldText {
    std::uint64_t Bits;  // the value's bits
    bool Formatted;      // Text holds the text of Bits
    char Text[ValueTextSize];
};
FieldText FlightTexts[FlightRowCount] = {};
FieldText EngineTexts[EngineColumnCount][EngineRowCount] = {};

template <typename T>
double ReadAs(const unsigned char *bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<double>(value);
}

double FlightRowValue(const DataPointValues &record, const DataPointField &field) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&record) + field.ValueOffset;
    switch (field.Type) {
        case FieldType::Double: return ReadAs<double>(bytes);
        case FieldType::Float: return ReadAs<float>(bytes);
        case FieldType::Int32: return ReadAs<std::int32_t>(bytes);
        case FieldType::Int16: return ReadAs<std::int16_t>(bytes);
        case FieldType::UInt8: return ReadAs<std::uint8_t>(bytes);
    }
    return 0.0;
}

void ShowValue(XPWidgetID field, FieldText &text, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (!text.Formatted || bits != text.Bits) {
        FormatValue(value, text.Text, ValueTextSize);
        text.Bits = bits;
        text.Formatted = true;
    }
    XPSetWidgetDescriptor(field, text.Text);
}

// Top edge of row i: rows are 22 pixels tall on a 15-pixel pitch.
int RowTop(int top, int row) { return top - 40 - 15 * row; }

// The window and its inset panel.
XPWidgetID CreateDataWindowFrame(XPWidgetID &window, XPWidgetID &subWindow, const char *title, int left, int top,
                                 int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    window = CreateMainWindow(left, top, right, bottom, title);
    subWindow = CreateSubWindow(window, left + 10, top - 30, right - 10, bottom + 10);
    return window;
}

// One labelled row: the caption first, then the value field.
void CreateDataRow(XPWidgetID window, int rowTop, int captionLeft, int captionRight, int fieldLeft,
                   int fieldRight, const char *label, XPWidgetID &caption, XPWidgetID &field) {
    const int rowBottom = rowTop - 22;
    caption = CreateChild(window, xpWidgetClass_Caption, captionLeft, rowTop, captionRight, rowBottom, label);
    field = CreateEntryField(window, fieldLeft, rowTop, fieldRight, rowBottom, "");
}

void ToggleWindow(unsigned char &visible, XPWidgetID window) {
    visible = visible ? 0 : 1;
    if (visible)
        XPShowWidget(window);
    else
        XPHideWidget(window);
}

}  // namespace

void CreateFlightDataWindow(int left, int top, int width, int height) {
    XPWidgetID window =
        CreateDataWindowFrame(FlightDataWindow, FlightDataSubWindow, "Flight Data", left, top, width, height);
    for (int row = 0; row < FlightRowCount; ++row)
        CreateDataRow(window, RowTop(top, row), left + 20, left + 75, left + 95, left + 175, FlightLabels[row],
                      FlightLabelCaptions[row], FlightValueFields[row]);
    XPAddWidgetCallback(window, DataWindowHandler);
}

void CreateEngineDataWindow(int left, int top, int width, int height) {
    XPWidgetID window =
        CreateDataWindowFrame(EngineDataWindow, EngineDataSubWindow, "Engine Data", left, top, width, height);
    for (int engine = 0; engine < EngineColumnCount; ++engine) {
        const int column = left + 125 * engine;
        for (int row = 0; row < EngineRowCount; ++row)
            CreateDataRow(window, RowTop(top, row), column + 20, column + 75, column + 80, column + 140,
                          EngineLabels[engine][row], EngineLabelCaptions[engine][row],
                          EngineValueFields[engine][row]);
    }
    XPAddWidgetCallback(window, DataWindowHandler);
}

void RefreshDataWindows() {
    // Nothing to show into before the first Run builds the windows.
    if (FlightDataWindow == nullptr || EngineDataWindow == nullptr) return;
    const DataPointField *const *layout = FlightRowLayout();
    const DataPointValues &shown = ShownRecord();
    for (int row = 0; row < FlightRowCount; ++row)
        ShowValue(FlightValueFields[row], FlightTexts[row], FlightRowValue(shown, *layout[row]));
    for (int engine = 0; engine < EngineColumnCount; ++engine) {
        const EngineGauges &gauges = shown.Engine[engine];
        for (int row = 0; row < EngineRowCount; ++row)
            ShowValue(EngineValueFields[engine][row], EngineTexts[engine][row],
                      static_cast<double>(gauges.*EngineRowValues[row]));
    }
}

int DataWindowHandler(XPWidgetMessage, XPWidgetID, intptr_t, intptr_t) { return 0; }

void ToggleFlightData() { ToggleWindow(FlightDataVisible, FlightDataWindow); }

void ToggleEngineData() { ToggleWindow(EngineDataVisible, EngineDataWindow); }

void HideDataWindows() {
    XPHideWidget(FlightDataWindow);
    XPHideWidget(EngineDataWindow);
    FlightDataVisible = 0;
    EngineDataVisible = 0;
}

}  // namespace tarnwick
