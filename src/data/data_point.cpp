/*
 * Converts between the packed record image and the aligned DataPointValues struct, with one table
 * giving each field's place on both sides. Decoding goes through block copies that are worked out
 * from the table on first use and kept for the rest of the run, while encoding walks the table
 * directly, value by value. A change to a row therefore reaches both directions, the name lookup
 * and the scalar count together. Values pass through as raw bytes: nothing here scales, converts
 * or range-checks them.
 */
#include "data/data_point.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tarnwick {

namespace {

// Byte offset of a member inside DataPointValues, padding included. Rows for per-engine structs
// name element 0, and the row's Stride leads to the other engines.
#define TW_VALUE(member) offsetof(DataPointValues, member)

// Ten floats of 4 bytes for each engine. It serves as the stride on both sides, so it must equal
// both the record's block size and sizeof(EngineGauges).
constexpr int kEngineBlock = 40;
// The four engine blocks start right after EngineCount (bytes 110 and 111) and end at 112 + 4 * 40
// = 272, where Alpha begins.
constexpr int kEngineBase = 112;
// Four pairs of floats, 8 bytes a pair, fill 316 to 347, and Cht follows at 348.
constexpr int kTachBase = 316;

}  // namespace

// The rows together cover bytes 0 to 771 with no gap and no overlap, and encoding relies on this
// to fill a whole record. Engine and tachometer rows interleave: N2 of the third engine lies at
// 112 + 4 + 2 * 40 = 196, between that engine's N1 and Epr. The one-byte AutoBrake at 84 puts the
// fields after it on odd offsets, so they must be read by byte copies and not through a float
// pointer.
const DataPointField DataPointFields[] = {
    {"Latitude", 0, FieldType::Double, 1, 8, TW_VALUE(Latitude)},
    {"Longitude", 8, FieldType::Double, 1, 8, TW_VALUE(Longitude)},
    {"Altitude", 16, FieldType::Double, 1, 8, TW_VALUE(Altitude)},
    {"ReservedDouble", 24, FieldType::Double, 1, 8, TW_VALUE(ReservedDouble)},
    {"AltitudeAgl", 32, FieldType::Double, 1, 8, TW_VALUE(AltitudeAgl)},
    {"Pitch", 40, FieldType::Float, 1, 4, TW_VALUE(Pitch)},
    {"Roll", 44, FieldType::Float, 1, 4, TW_VALUE(Roll)},
    {"Heading", 48, FieldType::Float, 1, 4, TW_VALUE(Heading)},
    {"Aileron", 52, FieldType::Float, 1, 4, TW_VALUE(Aileron)},
    {"Elevator", 56, FieldType::Float, 1, 4, TW_VALUE(Elevator)},
    {"Rudder", 60, FieldType::Float, 1, 4, TW_VALUE(Rudder)},
    {"Airspeed", 64, FieldType::Float, 1, 4, TW_VALUE(Airspeed)},
    {"Vvi", 68, FieldType::Float, 1, 4, TW_VALUE(Vvi)},
    {"Flaps", 72, FieldType::Float, 1, 4, TW_VALUE(Flaps)},
    {"LandingGear", 76, FieldType::Float, 1, 4, TW_VALUE(LandingGear)},
    {"LandingLight", 80, FieldType::Float, 1, 4, TW_VALUE(LandingLight)},
    {"AutoBrake", 84, FieldType::UInt8, 1, 1, TW_VALUE(AutoBrake)},
    {"LeftBrake", 85, FieldType::Float, 1, 4, TW_VALUE(LeftBrake)},
    {"RightBrake", 89, FieldType::Float, 1, 4, TW_VALUE(RightBrake)},
    {"SpoilerArm", 93, FieldType::Int32, 1, 4, TW_VALUE(SpoilerArm)},
    {"SpoilerCtrl", 97, FieldType::Float, 1, 4, TW_VALUE(SpoilerCtrl)},
    {"LeftSpoiler", 101, FieldType::Float, 1, 4, TW_VALUE(LeftSpoiler)},
    {"RightSpoiler", 105, FieldType::Float, 1, 4, TW_VALUE(RightSpoiler)},
    {"EngineType", 109, FieldType::UInt8, 1, 1, TW_VALUE(EngineType)},
    {"EngineCount", 110, FieldType::Int16, 1, 2, TW_VALUE(EngineCount)},
    {"N1", kEngineBase + 0, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].N1)},
    {"N2", kEngineBase + 4, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].N2)},
    {"Epr", kEngineBase + 8, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].Epr)},
    {"Itt", kEngineBase + 12, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].Itt)},
    {"Thrust", kEngineBase + 16, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].Thrust)},
    {"FuelFlow", kEngineBase + 20, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].FuelFlow)},
    {"Egt", kEngineBase + 24, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].Egt)},
    {"Throttle", kEngineBase + 28, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].Throttle)},
    {"OilTemp", kEngineBase + 32, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].OilTemp)},
    {"OilPress", kEngineBase + 36, FieldType::Float, EngineSlots, kEngineBlock, TW_VALUE(Engine[0].OilPress)},
    {"Alpha", 272, FieldType::Float, 1, 4, TW_VALUE(Alpha)},
    {"ElevatorTrim", 276, FieldType::Float, 1, 4, TW_VALUE(ElevatorTrim)},
    {"FlapRatio", 280, FieldType::Float, 1, 4, TW_VALUE(FlapRatio)},
    {"NormalForce", 284, FieldType::Float, 4, 4, TW_VALUE(NormalForce)},
    {"PropAxialForce", 300, FieldType::Float, 1, 4, TW_VALUE(PropAxialForce)},
    {"AeroNormalForce", 304, FieldType::Float, 1, 4, TW_VALUE(AeroNormalForce)},
    {"AeroAxialForce", 308, FieldType::Float, 1, 4, TW_VALUE(AeroAxialForce)},
    {"IndicatedAirspeed", 312, FieldType::Float, 1, 4, TW_VALUE(IndicatedAirspeed)},
    {"EngineSpeed", kTachBase + 0, FieldType::Float, EngineSlots, 8, TW_VALUE(Tach[0].EngineSpeed)},
    {"PropSpeed", kTachBase + 4, FieldType::Float, EngineSlots, 8, TW_VALUE(Tach[0].PropSpeed)},
    {"Cht", 348, FieldType::Float, 4, 4, TW_VALUE(Cht)},
    {"BatteryAmps", 364, FieldType::Float, 4, 4, TW_VALUE(BatteryAmps)},
    {"BatteryVolts", 380, FieldType::Float, 4, 4, TW_VALUE(BatteryVolts)},
    {"GeneratorAmps", 396, FieldType::Float, 4, 4, TW_VALUE(GeneratorAmps)},
    {"ManifoldPressure", 412, FieldType::Float, 4, 4, TW_VALUE(ManifoldPressure)},
    {"Mixture", 428, FieldType::Float, 4, 4, TW_VALUE(Mixture)},
    {"Torque", 444, FieldType::Float, 4, 4, TW_VALUE(Torque)},
    {"EngineHeat", 460, FieldType::Float, 4, 4, TW_VALUE(EngineHeat)},
    {"CowlFlaps", 476, FieldType::Float, 4, 4, TW_VALUE(CowlFlaps)},
    {"PropPitch", 492, FieldType::Float, 4, 4, TW_VALUE(PropPitch)},
    {"GeneratorOn", 508, FieldType::Int32, 4, 4, TW_VALUE(GeneratorOn)},
    {"InverterOn", 524, FieldType::Int32, 2, 4, TW_VALUE(InverterOn)},
    {"IgnitersOn", 532, FieldType::Int32, 4, 4, TW_VALUE(IgnitersOn)},
    {"FuelPumpOn", 548, FieldType::Int32, 4, 4, TW_VALUE(FuelPumpOn)},
    // The 36 single int32 switches run from 564 to 707 in member order.
    {"PitotHeatOn", 564, FieldType::Int32, 1, 4, TW_VALUE(PitotHeatOn)},
    {"AntiIceOn", 568, FieldType::Int32, 1, 4, TW_VALUE(AntiIceOn)},
    {"AntiIcePropHeat", 572, FieldType::Int32, 1, 4, TW_VALUE(AntiIcePropHeat)},
    {"BatteryOn", 576, FieldType::Int32, 1, 4, TW_VALUE(BatteryOn)},
    {"AvionicsOn", 580, FieldType::Int32, 1, 4, TW_VALUE(AvionicsOn)},
    {"BeaconLightsOn", 584, FieldType::Int32, 1, 4, TW_VALUE(BeaconLightsOn)},
    {"NavLightsOn", 588, FieldType::Int32, 1, 4, TW_VALUE(NavLightsOn)},
    {"StrobeLightsOn", 592, FieldType::Int32, 1, 4, TW_VALUE(StrobeLightsOn)},
    {"TaxiLightOn", 596, FieldType::Int32, 1, 4, TW_VALUE(TaxiLightOn)},
    {"FuelTankSelector", 600, FieldType::Int32, 1, 4, TW_VALUE(FuelTankSelector)},
    {"AutoFeatherMode", 604, FieldType::Int32, 1, 4, TW_VALUE(AutoFeatherMode)},
    {"YawDamperOn", 608, FieldType::Int32, 1, 4, TW_VALUE(YawDamperOn)},
    {"PropSyncOn", 612, FieldType::Int32, 1, 4, TW_VALUE(PropSyncOn)},
    {"HsiSelector", 616, FieldType::Int32, 1, 4, TW_VALUE(HsiSelector)},
    {"RmiSelector", 620, FieldType::Int32, 1, 4, TW_VALUE(RmiSelector)},
    {"RmiLeftVorAdfSelector", 624, FieldType::Int32, 1, 4, TW_VALUE(RmiLeftVorAdfSelector)},
    {"RmiRightVorAdfSelector", 628, FieldType::Int32, 1, 4, TW_VALUE(RmiRightVorAdfSelector)},
    {"EfisDme1Selector", 632, FieldType::Int32, 1, 4, TW_VALUE(EfisDme1Selector)},
    {"EfisDme2Selector", 636, FieldType::Int32, 1, 4, TW_VALUE(EfisDme2Selector)},
    {"ParachuteOn", 640, FieldType::Int32, 1, 4, TW_VALUE(ParachuteOn)},
    {"JatoOn", 644, FieldType::Int32, 1, 4, TW_VALUE(JatoOn)},
    {"ArrestingGear", 648, FieldType::Int32, 1, 4, TW_VALUE(ArrestingGear)},
    {"DumpingFuel", 652, FieldType::Int32, 1, 4, TW_VALUE(DumpingFuel)},
    {"EfisMapMode", 656, FieldType::Int32, 1, 4, TW_VALUE(EfisMapMode)},
    {"EfisMapRangeSelector", 660, FieldType::Int32, 1, 4, TW_VALUE(EfisMapRangeSelector)},
    {"EcamMode", 664, FieldType::Int32, 1, 4, TW_VALUE(EcamMode)},
    {"EfisShowsWeather", 668, FieldType::Int32, 1, 4, TW_VALUE(EfisShowsWeather)},
    {"EfisShowsTcas", 672, FieldType::Int32, 1, 4, TW_VALUE(EfisShowsTcas)},
    {"EfisShowsAirports", 676, FieldType::Int32, 1, 4, TW_VALUE(EfisShowsAirports)},
    {"EfisShowsWaypoints", 680, FieldType::Int32, 1, 4, TW_VALUE(EfisShowsWaypoints)},
    {"EfisShowsVors", 684, FieldType::Int32, 1, 4, TW_VALUE(EfisShowsVors)},
    {"EfisShowsNdbs", 688, FieldType::Int32, 1, 4, TW_VALUE(EfisShowsNdbs)},
    {"ApuSwitch", 692, FieldType::Int32, 1, 4, TW_VALUE(ApuSwitch)},
    {"ApuRunning", 696, FieldType::Int32, 1, 4, TW_VALUE(ApuRunning)},
    {"BleedAirOn", 700, FieldType::Int32, 1, 4, TW_VALUE(BleedAirOn)},
    {"BleedAirMode", 704, FieldType::Int32, 1, 4, TW_VALUE(BleedAirMode)},
    {"FixedMass", 708, FieldType::Float, 1, 4, TW_VALUE(FixedMass)},
    {"FuelMass1", 712, FieldType::Float, 1, 4, TW_VALUE(FuelMass1)},
    {"FuelMass2", 716, FieldType::Float, 1, 4, TW_VALUE(FuelMass2)},
    {"FuelMass3", 720, FieldType::Float, 1, 4, TW_VALUE(FuelMass3)},
    {"JettisonMass", 724, FieldType::Float, 1, 4, TW_VALUE(JettisonMass)},
    {"HPath", 728, FieldType::Float, 1, 4, TW_VALUE(HPath)},
    {"VPath", 732, FieldType::Float, 1, 4, TW_VALUE(VPath)},
    {"MachNumber", 736, FieldType::Float, 1, 4, TW_VALUE(MachNumber)},
    {"GroundSpeed", 740, FieldType::Float, 1, 4, TW_VALUE(GroundSpeed)},
    {"MagneticVariation", 744, FieldType::Float, 1, 4, TW_VALUE(MagneticVariation)},
    {"IndicatedHeight", 748, FieldType::Float, 1, 4, TW_VALUE(IndicatedHeight)},
    {"HorizonPitch", 752, FieldType::Float, 1, 4, TW_VALUE(HorizonPitch)},
    {"HorizonRoll", 756, FieldType::Float, 1, 4, TW_VALUE(HorizonRoll)},
    {"OverOuterMarker", 760, FieldType::Float, 1, 4, TW_VALUE(OverOuterMarker)},
    {"OverMiddleMarker", 764, FieldType::Float, 1, 4, TW_VALUE(OverMiddleMarker)},
    {"OverInnerMarker", 768, FieldType::Float, 1, 4, TW_VALUE(OverInnerMarker)},
};

#undef TW_VALUE

// Computed here because the header declares the array without a bound, so sizeof works only where
// the rows are visible.
const int DataPointFieldCount = static_cast<int>(sizeof(DataPointFields) / sizeof(DataPointFields[0]));

// The size holds for the record and for the matching member of DataPointValues alike, since copies
// use one length for both sides.
int FieldTypeSize(FieldType type) {
    switch (type) {
    case FieldType::Double: return 8;
    case FieldType::Float:
    case FieldType::Int32: return 4;
    case FieldType::Int16: return 2;
    case FieldType::UInt8: return 1;
    }
    // Reached only for a value outside the enumeration; a size of 0 makes a copy of such a field
    // move nothing.
    return 0;
}

// Counts array elements, not rows: the N1 row adds 4, the InverterOn row 2 and the Latitude row 1.
int CountDataPointScalars() {
    int count = 0;
    for (int i = 0; i < DataPointFieldCount; ++i) count += DataPointFields[i].Count;
    return count;
}

// Linear search with an exact, case-sensitive match; name must not be null. The result points into
// the static table, so it stays valid for the whole run and is not to be freed.
const DataPointField *FindDataPointField(const char *name) {
    for (int i = 0; i < DataPointFieldCount; ++i)
        if (std::strcmp(DataPointFields[i].Name, name) == 0) return &DataPointFields[i];
    return nullptr;
}

// Byte copies in both directions: the record is little-endian, as are the
// hosts the simulator runs on.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are read on little-endian hosts");

namespace {

// A stretch of bytes that lies contiguous both in the record and in
// DataPointValues: the layout's fields merged where they follow each other
// in both, so that a decode is a few block copies, not 190 small ones.
struct CopyRun {
    int Offset;               // first byte in the record
    std::size_t ValueOffset;  // first byte in DataPointValues
    int Length;               // bytes
};

// Every scalar of the layout in record order, then merged where both sides follow on.
std::vector<CopyRun> MergeLayoutIntoRuns() {
    std::vector<CopyRun> scalars;
    for (int i = 0; i < DataPointFieldCount; ++i) {
        const DataPointField &field = DataPointFields[i];
        // One stride steps through both sides, which holds only while an array member is spaced in
        // DataPointValues exactly as it is in the record.
        for (int k = 0; k < field.Count; ++k)
            scalars.push_back({field.Offset + k * field.Stride,
                               field.ValueOffset + static_cast<std::size_t>(k * field.Stride),
                               FieldTypeSize(field.Type)});
    }
    // The table lists all four N1 values (112, 152, 192, 232) before the first N2 at 116. Sorting
    // by record offset brings neighbours together, without which the engine blocks could not
    // merge.
    std::sort(scalars.begin(), scalars.end(), [](const CopyRun &a, const CopyRun &b) { return a.Offset < b.Offset; });
    std::vector<CopyRun> merged;
    for (const CopyRun &scalar : scalars) {
        // Fetched afresh for each scalar, because push_back may move the vector's elements and
        // leave an older pointer dangling.
        CopyRun *last = merged.empty() ? nullptr : &merged.back();
        // Both sides must follow on, as compiler padding can split what the record keeps together.
        // AutoBrake ends at byte 85 on both sides, but LeftBrake starts at 85 in the record and,
        // aligned to 4, at 88 in the struct, so a new run begins there.
        if (last != nullptr && last->Offset + last->Length == scalar.Offset &&
            last->ValueOffset + static_cast<std::size_t>(last->Length) == scalar.ValueOffset)
            last->Length += scalar.Length;
        else
            merged.push_back(scalar);
    }
    // With 8-byte doubles and 4-byte floats naturally aligned, three runs remain: 85 bytes from
    // record offset 0 to struct offset 0, 25 from 85 to 88, and 662 from 110 to 114. Their lengths
    // add up to 772.
    return merged;
}

// The function-local static is built once, on the first call, and the language makes that
// initialisation thread-safe. Later calls only read it.
const std::vector<CopyRun> &LayoutRuns() {
    static const std::vector<CopyRun> runs = MergeLayoutIntoRuns();
    return runs;
}

}  // namespace

// Needs 772 readable bytes at record, with no alignment demanded. Padding bytes in values are left
// as they were, so comparing two decoded structs with memcmp can report a difference where all
// members agree.
void DecodeDataPoint(const unsigned char *record, DataPointValues &values) {
    auto *out = reinterpret_cast<unsigned char *>(&values);
    for (const CopyRun &run : LayoutRuns())
        std::memcpy(out + run.ValueOffset, record + run.Offset, static_cast<std::size_t>(run.Length));
}

// Needs room for 772 bytes at record. Every one of them is overwritten, so the buffer need not be
// cleared first, and struct padding never reaches the record.
void EncodeDataPoint(const DataPointValues &values, unsigned char *record) {
    const auto *in = reinterpret_cast<const unsigned char *>(&values);
    for (int i = 0; i < DataPointFieldCount; ++i) {
        const DataPointField &field = DataPointFields[i];
        const int size = FieldTypeSize(field.Type);
        for (int k = 0; k < field.Count; ++k)
            std::memcpy(record + field.Offset + k * field.Stride, in + field.ValueOffset + k * field.Stride, size);
    }
}

}  // namespace tarnwick
