#include "ui/data_windows.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/data_point.h"
#include "playback/playback_controller.h"
#include "ui/value_text.h"
#include "ui/window_places.h"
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
    {"N1", &EngineGauges::N1},         {"N2", &EngineGauges::N2},
    {"EPR", &EngineGauges::Epr},       {"ITT", &EngineGauges::Itt},
    {"Thrust", &EngineGauges::Thrust}, {"FF", &EngineGauges::FuelFlow},
    {"EGT", &EngineGauges::Egt},       {"OILT", &EngineGauges::OilTemp},
    {"OILP", &EngineGauges::OilPress}, {"Throttle", &EngineGauges::Throttle},
};

// Every value field, in the order a refresh sets them: the Flight Data rows,
// then the Engine Data rows of engine 1 to 4.
constexpr int ValueCount = FlightRowCount + EngineColumnCount * EngineRowCount;

int FlightValueIndex(int row) { return row; }
int EngineValueIndex(int engine, int row) { return FlightRowCount + EngineRowCount * engine + row; }

// The windows and the value field of every row; the sub windows and the
// label captions are never touched after creation and are not kept.
struct DataWindowWidgets {
    XPWidgetID FlightWindow, EngineWindow;
    XPWidgetID ValueFields[ValueCount];
    bool FlightShown, EngineShown;  // the user has the window shown
};
DataWindowWidgets DataWidgets = {};

// The value fields whose values are of one type: each field's place in
// the refresh order and where its value lives in the shown record.
struct ValuesOfAType {
    int Count;
    int Index[ValueCount];
    std::size_t Offset[ValueCount];

    void Add(int index, std::size_t offset) {
        Index[Count] = index;
        Offset[Count] = offset;
        ++Count;
    }
};

// Every value field, grouped by the type of its value, so that taking the
// values needs no test of the type.
struct ShownValueTable {
    ValuesOfAType Doubles, Floats, Int32s, Int16s, UInt8s;

    ValuesOfAType &OfType(FieldType type) {
        switch (type) {
        case FieldType::Double: return Doubles;
        case FieldType::Float: return Floats;
        case FieldType::Int32: return Int32s;
        case FieldType::Int16: return Int16s;
        case FieldType::UInt8: return UInt8s;
        }
        return Floats;
    }
};

ShownValueTable MakeShownValueTable() {
    ShownValueTable table{};
    for (int row = 0; row < FlightRowCount; ++row) {
        const DataPointField *field = FindDataPointField(FlightRows[row].Field);
        table.OfType(field->Type).Add(FlightValueIndex(row), field->ValueOffset);
    }
    const DataPointValues probe{};
    const unsigned char *start = reinterpret_cast<const unsigned char *>(&probe);
    for (int engine = 0; engine < EngineColumnCount; ++engine)
        for (int row = 0; row < EngineRowCount; ++row) {
            const float &gauge = probe.Engine[engine].*EngineRows[row].Gauge;
            const auto offset = static_cast<std::size_t>(reinterpret_cast<const unsigned char *>(&gauge) - start);
            table.Floats.Add(EngineValueIndex(engine, row), offset);
        }
    return table;
}

const ShownValueTable &ShownValues() {
    static const ShownValueTable table = MakeShownValueTable();
    return table;
}

// The text each value field shows and the bits of the value (as a double) it
// is the text of: a value unchanged since the last refresh is not formatted
// again (most of a recorded flight's values hold from one record to the
// next). They start as the text of 0.0.
struct ValueTexts {
    std::uint64_t Bits[ValueCount];
    char Text[ValueCount][ValueTextSize];
};

ValueTexts MakeZeroTexts() {
    ValueTexts texts{};
    for (int i = 0; i < ValueCount; ++i) FormatValue(0.0, texts.Text[i], ValueTextSize);
    return texts;
}

ValueTexts &Texts() {
    static ValueTexts texts = MakeZeroTexts();
    return texts;
}

template <typename T>
double ReadAs(const unsigned char *bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<double>(value);
}

// Takes the values of one type from the record into texts.Bits (as
// doubles) and appends to changed the fields whose value differs from the one
// their text shows; returns the new length of changed. No branch depends on
// the values, so that the few that change from one record to the next cost
// no mispredictions.
template <typename T>
int TakeValues(const unsigned char *record, const ValuesOfAType &values, ValueTexts &texts, int *changed, int count) {
    for (int k = 0; k < values.Count; ++k) {
        const int i = values.Index[k];
        const double value = ReadAs<T>(record + values.Offset[k]);
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        changed[count] = i;
        count += bits != texts.Bits[i] ? 1 : 0;
        texts.Bits[i] = bits;
    }
    return count;
}

// Takes every value of the record; returns how many fields changed, listed in changed.
int TakeAllValues(const DataPointValues &shown, ValueTexts &texts, int (&changed)[ValueCount]) {
    const unsigned char *record = reinterpret_cast<const unsigned char *>(&shown);
    const ShownValueTable &table = ShownValues();
    int count = TakeValues<double>(record, table.Doubles, texts, changed, 0);
    count = TakeValues<float>(record, table.Floats, texts, changed, count);
    count = TakeValues<std::int32_t>(record, table.Int32s, texts, changed, count);
    count = TakeValues<std::int16_t>(record, table.Int16s, texts, changed, count);
    return TakeValues<std::uint8_t>(record, table.UInt8s, texts, changed, count);
}

// Where the windows open at first: Flight Data x 660 to 860, y 610 down to
// 20; Engine Data x 110 to 650, y 310 down to 90.
constexpr WindowRect FlightDataPlace = {660, 610, 860, 20};
constexpr WindowRect EngineDataPlace = {110, 310, 650, 90};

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
        DataWidgets.ValueFields[FlightValueIndex(row)] =
            CreateDataRow(window, RowTop(top, row), left + 20, left + 75, left + 95, left + 175, FlightRows[row].Label);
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
            DataWidgets.ValueFields[EngineValueIndex(engine, row)] =
                CreateDataRow(window, RowTop(top, row), column + 20, column + 75, column + 80, column + 140, label);
        }
    }
    XPAddWidgetCallback(window, DataWindowHandler);
}

void ToggleWindow(bool &shown, XPWidgetID window, PluginWindow which) {
    shown = !shown;
    if (shown) {
        XPShowWidget(window);
        WindowShown(which);
    } else {
        XPHideWidget(window);
    }
}

}  // namespace

void CreateDataWindows() {
    const WindowRect flight = OpeningPlace(PluginWindow::FlightData, FlightDataPlace);
    CreateFlightDataWindow(flight.Left, flight.Top, flight.Width(), flight.Height());
    const WindowRect engine = OpeningPlace(PluginWindow::EngineData, EngineDataPlace);
    CreateEngineDataWindow(engine.Left, engine.Top, engine.Width(), engine.Height());
    XPHideWidget(DataWidgets.FlightWindow);
    XPHideWidget(DataWidgets.EngineWindow);
    AdoptWindow(PluginWindow::FlightData, DataWidgets.FlightWindow);
    AdoptWindow(PluginWindow::EngineData, DataWidgets.EngineWindow);
}

void DestroyDataWindows() {
    ReleaseWindow(PluginWindow::FlightData);
    ReleaseWindow(PluginWindow::EngineData);
    if (DataWidgets.FlightWindow != nullptr) XPDestroyWidget(DataWidgets.FlightWindow, 1);
    if (DataWidgets.EngineWindow != nullptr) XPDestroyWidget(DataWidgets.EngineWindow, 1);
    DataWidgets = {};
}

void RefreshDataWindows() {
    // Nothing to show into before the first Run builds the windows.
    if (DataWidgets.FlightWindow == nullptr || DataWidgets.EngineWindow == nullptr) return;
    ValueTexts &texts = Texts();
    int changed[ValueCount];
    const int changedCount = TakeAllValues(ShownRecord(), texts, changed);
    for (int c = 0; c < changedCount; ++c) {
        const int i = changed[c];
        double value;
        std::memcpy(&value, &texts.Bits[i], sizeof value);
        FormatValue(value, texts.Text[i], ValueTextSize);
    }
    for (int i = 0; i < ValueCount; ++i) XPSetWidgetDescriptor(DataWidgets.ValueFields[i], texts.Text[i]);
}

void ToggleFlightData() { ToggleWindow(DataWidgets.FlightShown, DataWidgets.FlightWindow, PluginWindow::FlightData); }

void ToggleEngineData() { ToggleWindow(DataWidgets.EngineShown, DataWidgets.EngineWindow, PluginWindow::EngineData); }

void HideDataWindows() {
    XPHideWidget(DataWidgets.FlightWindow);
    XPHideWidget(DataWidgets.EngineWindow);
    DataWidgets.FlightShown = false;
    DataWidgets.EngineShown = false;
}

}  // namespace tarnwick
