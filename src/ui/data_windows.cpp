#include "ui/data_windows.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/data_point.h"
#include "playback/playback_controller.h"
#include "ui/value_text.h"
#include "widgets/widget_builders.h"

namespace tarnwick {

namespace {

constexpr int FlightRowCount = 35;
constexpr int EngineRowCount = 10;
constexpr int EngineColumnCount = 4;
constexpr int ValueTextSize = 80;
constexpr int EngineLabelSize = 32;

// One Flight Data row: its label and the record field it shows (where the
// field lives and its type come from the record layout table).
struct FlightRow {
    const char *Label;
    const char *Field;
};

// The right spoiler's row is labelled "Left Spoiler" too: that is the text
// users of this window know, kept on purpose
// (DataWindowsTest.RunBuildsBothWindowsHiddenWithTheirLabelledRows pins it).
const FlightRow FlightRows[FlightRowCount] = {
    {"Latitude", "Latitude"},
    {"Longitude", "Longitude"},
    {"Altitude", "Altitude"},
    {"Heading", "Heading"},
    {"Pitch", "Pitch"},
    {"Roll", "Roll"},
    {"Airspeed", "Airspeed"},
    {"VVI", "Vvi"},
    {"Aileron", "Aileron"},
    {"Elevator", "Elevator"},
    {"Rudder", "Rudder"},
    {"Flaps", "Flaps"},
    {"Landing Gear", "LandingGear"},
    {"Landing Light", "LandingLight"},
    {"AutoBrake", "AutoBrake"},
    {"Spoiler Arm", "SpoilerArm"},
    {"Spoiler Ctrl", "SpoilerCtrl"},
    {"Left Spoiler", "LeftSpoiler"},
    {"Left Spoiler", "RightSpoiler"},
    {"Engine Type", "EngineType"},
    {"Engines", "EngineCount"},
    {"Left Brake", "LeftBrake"},
    {"Right Brake", "RightBrake"},
    {"H Path", "HPath"},
    {"V Path", "VPath"},
    {"Mach No", "MachNumber"},
    {"Ground Speed", "GroundSpeed"},
    {"Mag Var", "MagneticVariation"},
    {"AGL (ft)", "AltitudeAgl"},
    {"H Ind (ft)", "IndicatedHeight"},
    {"AH Pitch", "HorizonPitch"},
    {"AH Roll", "HorizonRoll"},
    {"Over OM", "OverOuterMarker"},
    {"Over MM", "OverMiddleMarker"},
    {"Over IM", "OverInnerMarker"},
};

// One Engine Data row: its label, followed by the engine's number, and the
// gauge it shows. The throttle comes last, unlike in the record.
struct EngineRow {
    const char *Label;
    float EngineGauges::*Gauge;
};

const EngineRow EngineRows[EngineRowCount] = {
    {"N1", &EngineGauges::N1},
    {"N2", &EngineGauges::N2},
    {"EPR", &EngineGauges::Epr},
    {"ITT", &EngineGauges::Itt},
    {"Thrust", &EngineGauges::Thrust},
    {"FF", &EngineGauges::FuelFlow},
    {"EGT", &EngineGauges::Egt},
    {"OILT", &EngineGauges::OilTemp},
    {"OILP", &EngineGauges::OilPress},
    {"Throttle", &EngineGauges::Throttle},
};

// The windows and the value field of every row; the sub windows and the
// label captions are never touched after creation and are not kept.
struct DataWindowWidgets {
    XPWidgetID FlightWindow, EngineWindow;
    XPWidgetID FlightValueFields[FlightRowCount];
    XPWidgetID EngineValueFields[EngineColumnCount][EngineRowCount];
    bool FlightShown, EngineShown;  // the user has the window shown
};
DataWindowWidgets DataWidgets = {};

// The layout rows of FlightRows' fields, found once.
const DataPointField *const *FlightRowLayout() {
    static const DataPointField *layout[FlightRowCount];
    static bool found = false;
    if (!found) {
        for (int row = 0; row < FlightRowCount; ++row) layout[row] = FindDataPointField(FlightRows[row].Field);
        found = true;
    }
    return layout;
}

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

// Top edge of row i: rows are 22 pixels tall on a 15-pixel pitch, so each
// overlaps the next by 7, the windows' long-standing look
// (DataWindowsTest.RunBuildsBothWindowsHiddenWithTheirLabelledRows pins it).
int RowTop(int top, int row) { return top - 40 - 15 * row; }

// The window and its inset panel.
XPWidgetID CreateDataWindowFrame(const char *title, int left, int top, int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    XPWidgetID window = CreateMainWindow(left, top, right, bottom, title);
    CreateSubWindow(window, left + 10, top - 30, right - 10, bottom + 10);
    return window;
}

// One labelled row: the caption first, then the value field, which it returns.
XPWidgetID CreateDataRow(XPWidgetID window, int rowTop, int captionLeft, int captionRight, int fieldLeft,
                         int fieldRight, const char *label) {
    const int rowBottom = rowTop - 22;
    CreateChild(window, xpWidgetClass_Caption, captionLeft, rowTop, captionRight, rowBottom, label);
    return CreateEntryField(window, fieldLeft, rowTop, fieldRight, rowBottom, "");
}

// Handles no message: the windows only show.
int DataWindowHandler(XPWidgetMessage, XPWidgetID, intptr_t, intptr_t) { return 0; }

void CreateFlightDataWindow(int left, int top, int width, int height) {
    XPWidgetID window = CreateDataWindowFrame("Flight Data", left, top, width, height);
    DataWidgets.FlightWindow = window;
    for (int row = 0; row < FlightRowCount; ++row)
        DataWidgets.FlightValueFields[row] = CreateDataRow(window, RowTop(top, row), left + 20, left + 75,
                                                           left + 95, left + 175, FlightRows[row].Label);
    XPAddWidgetCallback(window, DataWindowHandler);
}

void CreateEngineDataWindow(int left, int top, int width, int height) {
    XPWidgetID window = CreateDataWindowFrame("Engine Data", left, top, width, height);
    DataWidgets.EngineWindow = window;
    for (int engine = 0; engine < EngineColumnCount; ++engine) {
        const int column = left + 125 * engine;
        for (int row = 0; row < EngineRowCount; ++row) {
            char label[EngineLabelSize];
            std::snprintf(label, sizeof label, "%s %d", EngineRows[row].Label, engine + 1);
            DataWidgets.EngineValueFields[engine][row] =
                CreateDataRow(window, RowTop(top, row), column + 20, column + 75, column + 80, column + 140, label);
        }
    }
    XPAddWidgetCallback(window, DataWindowHandler);
}

void ToggleWindow(bool &shown, XPWidgetID window) {
    shown = !shown;
    if (shown)
        XPShowWidget(window);
    else
        XPHideWidget(window);
}

}  // namespace

void CreateDataWindows() {
    CreateFlightDataWindow(660, 610, 200, 590);
    CreateEngineDataWindow(110, 310, 540, 220);
    XPHideWidget(DataWidgets.FlightWindow);
    XPHideWidget(DataWidgets.EngineWindow);
}

void DestroyDataWindows() {
    if (DataWidgets.FlightWindow != nullptr) XPDestroyWidget(DataWidgets.FlightWindow, 1);
    if (DataWidgets.EngineWindow != nullptr) XPDestroyWidget(DataWidgets.EngineWindow, 1);
    DataWidgets = {};
}

void RefreshDataWindows() {
    // Nothing to show into before the first Run builds the windows.
    if (DataWidgets.FlightWindow == nullptr || DataWidgets.EngineWindow == nullptr) return;
    const DataPointField *const *layout = FlightRowLayout();
    const DataPointValues &shown = ShownRecord();
    for (int row = 0; row < FlightRowCount; ++row)
        ShowValue(DataWidgets.FlightValueFields[row], FlightTexts[row], FlightRowValue(shown, *layout[row]));
    for (int engine = 0; engine < EngineColumnCount; ++engine) {
        const EngineGauges &gauges = shown.Engine[engine];
        for (int row = 0; row < EngineRowCount; ++row)
            ShowValue(DataWidgets.EngineValueFields[engine][row], EngineTexts[engine][row],
                      static_cast<double>(gauges.*EngineRows[row].Gauge));
    }
}

void ToggleFlightData() { ToggleWindow(DataWidgets.FlightShown, DataWidgets.FlightWindow); }

void ToggleEngineData() { ToggleWindow(DataWidgets.EngineShown, DataWidgets.EngineWindow); }

void HideDataWindows() {
    XPHideWidget(DataWidgets.FlightWindow);
    XPHideWidget(DataWidgets.EngineWindow);
    DataWidgets.FlightShown = false;
    DataWidgets.EngineShown = false;
}

}  // namespace tarnwick
