// The Flight Data and Engine Data windows: their rows as Run builds them,
// and the text each value field shows for an applied record.
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

// Writes known values at known byte offsets of a record, applies that record through the control
// window and reads back what the Flight Data and Engine Data windows show. Fields are found by
// their place among a window's children, a background first and then a caption and a field for
// each row, so the tests depend on the creation order that the first test checks. Expected texts
// come from the tables or, for engine gauges, from LibraryText. The later tests cover overlong and
// special values and the refresh on each record.
std::vector<int> GeometryOf(XPWidgetID widget) {
    int left = 0, top = 0, right = 0, bottom = 0;
    simhost::Geometry(widget, &left, &top, &right, &bottom);
    return {left, top, right, bottom};
}

std::string LibraryText(double value) {
    // Enough for any finite double: a sign, 309 digits, a point, six decimals and the final zero
    // make 318 bytes.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// In row order, the same order as kFlightValues. Rows 17 and 18 carry the same text, so a row is
// identified by its number and not by its label.
const char *const kFlightLabels[35] = {
    "Latitude",   "Longitude",   "Altitude",     "Heading",      "Pitch",        "Roll",         "Airspeed",
    "VVI",        "Aileron",     "Elevator",     "Rudder",       "Flaps",        "Landing Gear", "Landing Light",
    "AutoBrake",  "Spoiler Arm", "Spoiler Ctrl", "Left Spoiler", "Left Spoiler", "Engine Type",  "Engines",
    "Left Brake", "Right Brake", "H Path",       "V Path",       "Mach No",      "Ground Speed", "Mag Var",
    "AGL (ft)",   "H Ind (ft)",  "AH Pitch",     "AH Roll",      "Over OM",      "Over MM",      "Over IM",
};

// The window adds the engine number, so the first row of the second engine reads "N1 2".
const char *const kEngineLabels[10] = {"N1", "N2", "EPR", "ITT", "Thrust", "FF", "EGT", "OILT", "OILP", "Throttle"};

class DataWindowsTest : public TransportTest {
protected:
    XPWidgetID FlightWindow() { return simhost::FindWindow("Flight Data"); }
    XPWidgetID EngineWindow() { return simhost::FindWindow("Engine Data"); }

    // Value field of a Flight Data row, and of an Engine Data row of engine k (0 to 3).
    XPWidgetID FlightField(int row) { return simhost::Children(FlightWindow())[2 + 2 * row]; }
    // Child 0 is the background, and each row takes two children, the caption before the field.
    // Engine 1, row 3 gives 2 + 2 * 13 = 28, with its caption at 27. The index is not checked, so
    // engine must be 0 to 3 and row 0 to 9.
    XPWidgetID EngineField(int engine, int row) {
        return simhost::Children(EngineWindow())[2 + 2 * (10 * engine + row)];
    }
};

TEST_F(DataWindowsTest, RunBuildsBothWindowsHiddenWithTheirLabelledRows) {
    XPWidgetID flight = FlightWindow();
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(simhost::IsVisible(flight));
    EXPECT_EQ(GeometryOf(flight), (std::vector<int>{660, 610, 860, 20}));
    EXPECT_EQ(simhost::Property(flight, xpProperty_MainWindowHasCloseBoxes), 0);
    const std::vector<XPWidgetID> flightChildren = simhost::Children(flight);
    // One background plus a caption and a field for each row, 71 in all. The count is asserted
    // because the loop below indexes the list directly.
    ASSERT_EQ(flightChildren.size(), 1u + 2 * 35);
    EXPECT_EQ(simhost::WidgetClass(flightChildren[0]), xpWidgetClass_SubWindow);
    EXPECT_EQ(GeometryOf(flightChildren[0]), (std::vector<int>{670, 580, 850, 30}));
    EXPECT_EQ(simhost::Property(flightChildren[0], xpProperty_SubWindowType), xpSubWindowStyle_SubWindow);
    for (int row = 0; row < 35; ++row) {
        SCOPED_TRACE("flight row " + std::to_string(row));
        // The first row starts 40 below the window's top and each next one 15 lower. Widgets are
        // 22 high, so neighbouring rows overlap by 7. Row 34 runs from 60 down to 38, still above
        // the background's lower edge at 30.
        const int top = 610 - 40 - 15 * row;
        XPWidgetID caption = flightChildren[1 + 2 * row];
        XPWidgetID field = flightChildren[2 + 2 * row];
        EXPECT_EQ(simhost::WidgetClass(caption), xpWidgetClass_Caption);
        EXPECT_EQ(simhost::Descriptor(caption), kFlightLabels[row]);
        EXPECT_EQ(GeometryOf(caption), (std::vector<int>{680, top, 735, top - 22}));
        EXPECT_EQ(simhost::WidgetClass(field), xpWidgetClass_TextField);
        EXPECT_EQ(simhost::Descriptor(field), "");
        EXPECT_EQ(simhost::Property(field, xpProperty_TextFieldType), xpTextEntryField);
        EXPECT_EQ(GeometryOf(field), (std::vector<int>{755, top, 835, top - 22}));
    }

    XPWidgetID engine = EngineWindow();
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(simhost::IsVisible(engine));
    EXPECT_EQ(GeometryOf(engine), (std::vector<int>{110, 310, 650, 90}));
    EXPECT_EQ(simhost::Property(engine, xpProperty_MainWindowHasCloseBoxes), 0);
    const std::vector<XPWidgetID> engineChildren = simhost::Children(engine);
    ASSERT_EQ(engineChildren.size(), 1u + 2 * 40);
    EXPECT_EQ(simhost::WidgetClass(engineChildren[0]), xpWidgetClass_SubWindow);
    EXPECT_EQ(GeometryOf(engineChildren[0]), (std::vector<int>{120, 280, 640, 100}));
    for (int k = 0; k < 4; ++k) {
        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE("engine " + std::to_string(k + 1) + " row " + std::to_string(row));
            const int top = 310 - 40 - 15 * row;
            // Each engine has its own column, 125 to the right of the one before. For the fourth,
            // x is 485 and its fields end at 625, inside the background's right edge at 640.
            const int x = 110 + 125 * k;
            XPWidgetID caption = engineChildren[1 + 2 * (10 * k + row)];
            XPWidgetID field = engineChildren[2 + 2 * (10 * k + row)];
            EXPECT_EQ(simhost::Descriptor(caption), std::string(kEngineLabels[row]) + " " + std::to_string(k + 1));
            EXPECT_EQ(GeometryOf(caption), (std::vector<int>{x + 20, top, x + 75, top - 22}));
            EXPECT_EQ(simhost::WidgetClass(field), xpWidgetClass_TextField);
            EXPECT_EQ(GeometryOf(field), (std::vector<int>{x + 80, top, x + 140, top - 22}));
        }
    }
}

// Record offsets of the Flight Data rows' values.
enum class Kind { Double, Float, Int32, Int16, UInt8 };
// Offset counts bytes from the start of the record, Value is what the test stores there as Type,
// and Text is what the field must show.
struct FlightValue {
    int Offset;
    Kind Type;
    double Value;
    const char *Text;
};

// One entry per row of kFlightLabels; the order is that of the window, so the offsets jump about.
// Integers are shown with six decimals too. Some values depend on the signedness: the byte 250
// would read as -6 if taken as signed, and the 16-bit -2 as 65534 if taken as unsigned.
const FlightValue kFlightValues[35] = {
    {0, Kind::Double, 47.606209, "47.606209"},
    {8, Kind::Double, -122.332071, "-122.332071"},
    {16, Kind::Double, 35000.25, "35000.250000"},
    {48, Kind::Float, 271.25, "271.250000"},
    {40, Kind::Float, -3.5, "-3.500000"},
    {44, Kind::Float, 12.75, "12.750000"},
    {64, Kind::Float, 250.3, "250.300003"},  // the float, widened
    {68, Kind::Float, -1500.0, "-1500.000000"},
    {52, Kind::Float, -0.125, "-0.125000"},
    {56, Kind::Float, 0.0625, "0.062500"},
    {60, Kind::Float, -0.25, "-0.250000"},
    {72, Kind::Float, 15.0, "15.000000"},
    {76, Kind::Float, 1.0, "1.000000"},
    {80, Kind::Float, 0.5, "0.500000"},
    {84, Kind::UInt8, 250, "250.000000"},
    {93, Kind::Int32, 1, "1.000000"},
    {97, Kind::Float, 0.375, "0.375000"},
    {101, Kind::Float, 0.1875, "0.187500"},
    {105, Kind::Float, 0.8125, "0.812500"},
    {109, Kind::UInt8, 2, "2.000000"},
    {110, Kind::Int16, -2, "-2.000000"},
    {85, Kind::Float, 0.25, "0.250000"},
    {89, Kind::Float, 0.75, "0.750000"},
    {728, Kind::Float, 270.5, "270.500000"},
    {732, Kind::Float, -2.75, "-2.750000"},
    {736, Kind::Float, 0.78125, "0.781250"},
    {740, Kind::Float, 140.625, "140.625000"},
    {744, Kind::Float, -15.5, "-15.500000"},
    {32, Kind::Double, 1234.5678, "1234.567800"},
    {748, Kind::Float, 1200.5, "1200.500000"},
    {752, Kind::Float, -4.25, "-4.250000"},
    {756, Kind::Float, 8.5, "8.500000"},
    {760, Kind::Float, 1.0, "1.000000"},
    {764, Kind::Float, 0.0, "0.000000"},
    {768, Kind::Float, -1.0, "-1.000000"},
};

// The value is narrowed to the record's own type before it is stored, which is why 250.3 is
// expected back as 250.300003.
void PutFlightValue(RecordBuilder &records, int record, const FlightValue &v) {
    switch (v.Type) {
    case Kind::Double: records.Double(record, v.Offset, v.Value); break;
    case Kind::Float: records.Float(record, v.Offset, static_cast<float>(v.Value)); break;
    case Kind::Int32: records.Int32(record, v.Offset, static_cast<std::int32_t>(v.Value)); break;
    case Kind::Int16: records.Int16(record, v.Offset, static_cast<std::int16_t>(v.Value)); break;
    case Kind::UInt8: records.UInt8(record, v.Offset, static_cast<std::uint8_t>(v.Value)); break;
    }
}

// Engine k's gauges in record order (N1, N2, EPR, ITT, thrust, FF, EGT,
// throttle, oil temperature, oil pressure), 40 bytes from offset 112.
float EngineGauge(int engine, int field) {
    // Each engine gets different numbers, so a field showing another engine's gauge is noticed: N1
    // runs 90.5, 91.5, 92.5, 93.5, and field 2 rises by 0.125 from 1.5 to 1.875. The 0 at index 7
    // only holds the throttle's place; the test stores kThrottles there.
    const float bases[10] = {90.5f, 95.25f, 1.5f, 650.5f, 20000.0f, 3000.5f, 600.25f, 0.0f, 80.5f, 55.75f};
    return bases[field] + static_cast<float>(engine) * (field == 2 ? 0.125f : 1.0f);
}
// Raw values as recorded, one per engine: part forward, reverse, zero and full forward.
const float kThrottles[4] = {0.5f, -0.25f, 0.0f, 1.0f};
// Where each Engine Data row (N1 ... OILP, throttle last) lies in the engine block.
const int kEngineRowField[10] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 7};

TEST_F(DataWindowsTest, FieldsShowTheDecodedRecordWithSixDecimals) {
    // Only record 1 is filled. Record 2 stays zero and serves at the end to show that the old
    // values are replaced.
    RecordBuilder records(3);
    for (const FlightValue &v : kFlightValues) PutFlightValue(records, 1, v);
    for (int k = 0; k < 4; ++k) {
        // Each engine's block is 40 bytes of ten floats: engine 2, field 8 lies at 112 + 80 + 32 =
        // 224.
        for (int field = 0; field < 10; ++field)
            records.Float(1, 112 + 40 * k + 4 * field, field == 7 ? kThrottles[k] : EngineGauge(k, field));
    }
    // The limits are set before the flight is loaded and the record applied, since the throttle
    // texts below depend on them. Different forward and reverse values show which of the two was
    // used.
    simhost::SetDatarefNumber("sim/aircraft/engine/acf_throtmax_FWD", 0.9);
    simhost::SetDatarefNumber("sim/aircraft/engine/acf_throtmax_REV", 1.0);
    LoadFlight(records.Bytes());
    GoTo("1");

    // Hidden windows are refreshed too.
    ASSERT_FALSE(simhost::IsVisible(FlightWindow()));
    for (int row = 0; row < 35; ++row)
        EXPECT_EQ(simhost::Descriptor(FlightField(row)), kFlightValues[row].Text) << kFlightLabels[row];
    // Throttles as scaled by the aircraft's limits: 0.5 x 0.9, -0.25 x 4 x 1.0, 0, 1.0 x 0.9.
    const char *const throttleTexts[4] = {"0.450000", "1.000000", "0.000000", "0.900000"};
    for (int k = 0; k < 4; ++k) {
        // Nine rows only: the tenth is the throttle, which is shown scaled and so has its own
        // texts. kEngineRowField is needed because the window's row order differs from the
        // record's after the seventh gauge.
        for (int row = 0; row < 9; ++row)
            EXPECT_EQ(simhost::Descriptor(EngineField(k, row)), LibraryText(EngineGauge(k, kEngineRowField[row])))
                << kEngineLabels[row] << " " << k + 1;
        EXPECT_EQ(simhost::Descriptor(EngineField(k, 9)), throttleTexts[k]) << "Throttle " << k + 1;
    }
    EXPECT_EQ(simhost::Descriptor(EngineField(0, 3)), "650.500000") << "ITT before its conversion";
    // The same gauge in two forms: the field keeps the recorded 650.5, while the simulator
    // receives 650.5 / 750, about 0.867.
    EXPECT_FLOAT_EQ(simhost::GetDatarefFloats("sim/flightmodel/engine/ENGN_ITT")[0], 650.5f / 750.0f)
        << "the simulator gets the converted value";

    // Showing a window shows the values it already holds; the next record replaces them.
    Press(" Flight Data");
    EXPECT_TRUE(simhost::IsVisible(FlightWindow()));
    EXPECT_EQ(simhost::Descriptor(FlightField(0)), "47.606209");
    GoTo("2");
    // Row 0 is a double and row 20 a 16-bit integer, and both must fall back to the zeros of
    // record 2.
    EXPECT_EQ(simhost::Descriptor(FlightField(0)), "0.000000");
    EXPECT_EQ(simhost::Descriptor(FlightField(20)), "0.000000");
}

TEST_F(DataWindowsTest, ValuesBeyondTheTextBufferAreCutAndSpecialValuesNamed) {
    RecordBuilder records(3);
    const double huge = -1.5e200;
    // The offsets belong to rows 0, 1, 2, 28 and 3 in turn. The last value is a float, so its sign
    // also has to survive the widening to double.
    records.Double(1, 0, huge)
        .Double(1, 8, std::numeric_limits<double>::infinity())
        .Double(1, 16, -std::numeric_limits<double>::infinity())
        .Double(1, 32, std::numeric_limits<double>::quiet_NaN())
        .Float(1, 48, -std::numeric_limits<float>::quiet_NaN());
    LoadFlight(records.Bytes());
    GoTo("1");
    const std::string full = LibraryText(huge);
    // Makes sure that the value really is too long: -1.5e200 takes a sign, 201 digits, a point and
    // six decimals, 209 characters, of which 79 fit beside the final zero.
    ASSERT_GT(full.size(), 79u);
    EXPECT_EQ(simhost::Descriptor(FlightField(0)), full.substr(0, 79)) << "cut to the 80-byte buffer";
    EXPECT_EQ(simhost::Descriptor(FlightField(1)), "inf");
    EXPECT_EQ(simhost::Descriptor(FlightField(2)), "-inf");
    EXPECT_EQ(simhost::Descriptor(FlightField(28)), "nan");
    EXPECT_EQ(simhost::Descriptor(FlightField(3)), "-nan");
}

TEST_F(DataWindowsTest, EveryTickRefreshesTheFields) {
    LoadIndexedFlight(10);
    Press(" >");
    EXPECT_EQ(NextTick(), 1);
    // In an indexed flight the latitude equals the record number, so row 0 tells which record the
    // fields were filled from.
    EXPECT_EQ(simhost::Descriptor(FlightField(0)), "1.000000");
    EXPECT_EQ(NextTick(), 2);
    EXPECT_EQ(simhost::Descriptor(FlightField(0)), "2.000000");
}

// Every refresh sets every field, also one whose value held: text a user typed
// into a field is replaced on the next record. A value that changes and
// comes back, or only flips its sign at zero, shows as its own text each time.
TEST_F(DataWindowsTest, EachRefreshSetsEveryFieldAndFollowsEveryChange) {
    // Indexed by record. Records 3 and 4 hold -0 and 0, which compare equal but have different
    // texts, so a refresh that skipped values found equal would leave the wrong sign. The two
    // gauges change at different records, so one holds while the other moves. Records 0 and 6 are
    // never checked, hence their empty texts.
    const float headings[7] = {0.0f, 2.5f, 2.5f, -0.0f, 0.0f, 2.5f, 0.0f};
    const float engineN1[7] = {0.0f, 0.0f, 7.25f, 7.25f, 0.0f, 7.25f, 0.0f};
    const char *const headingTexts[7] = {"", "2.500000", "2.500000", "-0.000000", "0.000000", "2.500000", ""};
    const char *const n1Texts[7] = {"", "0.000000", "7.250000", "7.250000", "0.000000", "7.250000", ""};
    RecordBuilder records(7);
    // The latitude names the record applied; the longitude holds.
    for (int r = 0; r < 7; ++r)
        records.Double(r, 0, r).Double(r, 8, 1.0).Float(r, 48, headings[r]).Float(r, 112, engineN1[r]);
    LoadFlight(records.Bytes());
    GoTo("1");
    EXPECT_EQ(simhost::Descriptor(FlightField(1)), "1.000000");
    EXPECT_EQ(simhost::Descriptor(FlightField(3)), headingTexts[1]);
    EXPECT_EQ(simhost::Descriptor(EngineField(0, 0)), n1Texts[1]);

    // What a user's typing leaves in the fields.
    XPSetWidgetDescriptor(FlightField(1), "typed");
    XPSetWidgetDescriptor(EngineField(0, 0), "typed");
    // Confirms that the typed text is in place; otherwise the checks after the next tick would
    // prove nothing.
    ASSERT_EQ(simhost::Descriptor(FlightField(1)), "typed");
    ASSERT_EQ(simhost::Descriptor(EngineField(0, 0)), "typed");
    Press(" >");
    // Play continues from record 1, so the first tick applies 2. Stopping at 5 keeps clear of the
    // end of the seven-record flight.
    for (int record = 2; record <= 5; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        ASSERT_EQ(NextTick(), record);
        EXPECT_EQ(simhost::Descriptor(FlightField(1)), "1.000000") << "longitude held";
        EXPECT_EQ(simhost::Descriptor(FlightField(3)), headingTexts[record]);
        EXPECT_EQ(simhost::Descriptor(EngineField(0, 0)), n1Texts[record]);
    }
}

}  // namespace
}  // namespace tarnwick::test
