#include "ui/data_windows.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/data_point.h"
#include "playback/data_point_decoder.h"

namespace tarnwick {

XPWidgetID FlightDataWindow = nullptr, FlightDataSubWindow = nullptr, EngineDataWindow = nullptr,
           EngineDataSubWindow = nullptr;
XPWidgetID FlightLabelCaptions[FlightRowCount] = {};
XPWidgetID FlightValueFields[FlightRowCount] = {};
XPWidgetID EngineLabelCaptions[EngineColumnCount][EngineRowCount] = {};
XPWidgetID EngineValueFields[EngineColumnCount][EngineRowCount] = {};

namespace {

constexpr int LabelSize = 255;
constexpr int ValueTextSize = 80;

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

// The one text buffer that every refresh formats into.
char ValueText[ValueTextSize];

template <typename T>
double ReadAs(const unsigned char *bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<double>(value);
}

double FlightRowValue(const DataPointField &field) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&CurrentValues) + field.ValueOffset;
    switch (field.Type) {
        case FieldType::Double: return ReadAs<double>(bytes);
        case FieldType::Float: return ReadAs<float>(bytes);
        case FieldType::Int32: return ReadAs<std::int32_t>(bytes);
        case FieldType::Int16: return ReadAs<std::int16_t>(bytes);
        case FieldType::UInt8: return ReadAs<std::uint8_t>(bytes);
    }
    return 0.0;
}

void ShowValue(XPWidgetID field, double value) {
    FormatValue(value, ValueText, ValueTextSize);
    XPSetWidgetDescriptor(field, ValueText);
}

// Top edge of row i: rows are 22 pixels tall on a 15-pixel pitch.
int RowTop(int top, int row) { return top - 40 - 15 * row; }

// The window and its inset panel.
XPWidgetID CreateDataWindowFrame(XPWidgetID &window, XPWidgetID &subWindow, const char *title, int left, int top,
                                 int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    window = XPCreateWidget(left, top, right, bottom, 1, title, 1, nullptr, xpWidgetClass_MainWindow);
    subWindow = XPCreateWidget(left + 10, top - 30, right - 10, bottom + 10, 1, "", 0, window,
                               xpWidgetClass_SubWindow);
    XPSetWidgetProperty(subWindow, xpProperty_SubWindowType, xpSubWindowStyle_SubWindow);
    return window;
}

// One labelled row: the caption first, then the value field.
void CreateDataRow(XPWidgetID window, int rowTop, int captionLeft, int captionRight, int fieldLeft,
                   int fieldRight, const char *label, XPWidgetID &caption, XPWidgetID &field) {
    const int rowBottom = rowTop - 22;
    caption = XPCreateWidget(captionLeft, rowTop, captionRight, rowBottom, 1, label, 0, window,
                             xpWidgetClass_Caption);
    field = XPCreateWidget(fieldLeft, rowTop, fieldRight, rowBottom, 1, "", 0, window, xpWidgetClass_TextField);
    XPSetWidgetProperty(field, xpProperty_TextFieldType, xpTextEntryField);
}

// Digit pairs "00" to "99", for writing two digits per division.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char *WriteTwoDigits(unsigned pair, char *end) {
    end -= 2;
    std::memcpy(end, DigitPairs + 2 * pair, 2);
    return end;
}

// Writes the decimal digits of value so that they end just before end;
// returns where they begin.
char *WriteDigitsBefore(std::uint64_t value, char *end) {
    while (value >= 100) {
        end = WriteTwoDigits(static_cast<unsigned>(value % 100), end);
        value /= 100;
    }
    if (value >= 10) return WriteTwoDigits(static_cast<unsigned>(value), end);
    *--end = static_cast<char>('0' + value);
    return end;
}

// Copies a text into out as snprintf would: cut to size - 1 bytes, always terminated.
void CopyCut(const char *text, std::size_t length, char *out, int size) {
    if (size <= 0) return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t count = length < room ? length : room;
    std::memcpy(out, text, count);
    out[count] = '\0';
}

constexpr std::uint64_t Micro = 1000000;

// The magnitude of a finite double below 2^63 as whole part and millionths,
// rounded to the nearest millionth of the exact binary value, an exact half
// to the even neighbour, as the C library rounds "%f". False when the
// magnitude is 2^63 or more.
bool SplitMillionths(std::uint64_t bits, std::uint64_t &whole, std::uint64_t &millionths) {
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;  // magnitude = mantissa * 2^exponent
    if (exponent > 10) return false;
    if (exponent >= 0) {
        whole = mantissa << exponent;
        millionths = 0;
        return true;
    }
    const int shift = -exponent;  // 1 to 1074
    whole = shift >= 64 ? 0 : mantissa >> shift;
    const std::uint64_t below = shift >= 64 ? mantissa : mantissa & ((std::uint64_t{1} << shift) - 1);
    // below < 2^53, so below * 10^6 < 2^73: with a shift above 120 the
    // fraction is less than half a millionth and rounds to 0.
    if (shift > 120) {
        millionths = 0;
        return true;
    }
    __extension__ typedef unsigned __int128 Wide;
    const Wide scaled = static_cast<Wide>(below) * Micro;
    std::uint64_t units = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    if (units == Micro) {
        ++whole;
        units = 0;
    }
    millionths = units;
    return true;
}

}  // namespace

void FormatValue(double value, char *out, int size) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    if (((bits >> 52) & 0x7ff) == 0x7ff) {
        // The C library's words, with the sign bit shown for NaN too.
        const bool isNan = (bits & ((std::uint64_t{1} << 52) - 1)) != 0;
        const char *word = isNan ? (negative ? "-nan" : "nan") : (negative ? "-inf" : "inf");
        CopyCut(word, std::strlen(word), out, size);
        return;
    }
    std::uint64_t whole = 0;
    std::uint64_t millionths = 0;
    if (!SplitMillionths(bits & ~(std::uint64_t{1} << 63), whole, millionths)) {
        // Beyond 2^63 the library's text is exact; snprintf cuts what does not fit.
        if (size > 0) std::snprintf(out, static_cast<std::size_t>(size), "%f", value);
        return;
    }
    char text[32];  // sign, 19 digits, point, 6 digits
    char *end = text + sizeof text;
    const unsigned units = static_cast<unsigned>(millionths);
    char *begin = WriteTwoDigits(units % 100, end);
    begin = WriteTwoDigits(units / 100 % 100, begin);
    begin = WriteTwoDigits(units / 10000, begin);
    *--begin = '.';
    begin = WriteDigitsBefore(whole, begin);
    if (negative) *--begin = '-';
    CopyCut(begin, static_cast<std::size_t>(end - begin), out, size);
}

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
    for (int row = 0; row < FlightRowCount; ++row) ShowValue(FlightValueFields[row], FlightRowValue(*layout[row]));
    for (int engine = 0; engine < EngineColumnCount; ++engine) {
        const EngineGauges &gauges = CurrentValues.Engine[engine];
        for (int row = 0; row < EngineRowCount; ++row)
            ShowValue(EngineValueFields[engine][row], static_cast<double>(gauges.*EngineRowValues[row]));
    }
}

int DataWindowHandler(XPWidgetMessage, XPWidgetID, intptr_t, intptr_t) { return 0; }

}  // namespace tarnwick
