#pragma once
// The 772-byte little-endian record of one recorded instant, and the decoded
// values of one record. Records are kept as byte images; fields are read by
// byte copies at their offsets, driven by one table of the layout.
#include <cstddef>
#include <cstdint>

namespace tarnwick {

constexpr int DataPointSize = 772;
constexpr int EngineSlots = 4;

struct DataPoint {
    unsigned char Bytes[DataPointSize];
};
static_assert(sizeof(DataPoint) == DataPointSize, "a record is 772 bytes");

struct EngineGauges {
    float N1, N2, Epr, Itt, Thrust, FuelFlow, Egt, Throttle, OilTemp, OilPress;
};

struct TachPair {
    float EngineSpeed, PropSpeed;
};

// One member per record field, with the field's name and type.
struct DataPointValues {
    double Latitude, Longitude, Altitude, ReservedDouble, AltitudeAgl;
    float Pitch, Roll, Heading, Aileron, Elevator, Rudder, Airspeed, Vvi, Flaps, LandingGear, LandingLight;
    std::uint8_t AutoBrake;
    float LeftBrake, RightBrake;
    std::int32_t SpoilerArm;
    float SpoilerCtrl, LeftSpoiler, RightSpoiler;
    std::uint8_t EngineType;
    std::int16_t EngineCount;
    EngineGauges Engine[EngineSlots];
    float Alpha, ElevatorTrim, FlapRatio;
    float NormalForce[4];
    float PropAxialForce, AeroNormalForce, AeroAxialForce, IndicatedAirspeed;
    TachPair Tach[EngineSlots];
    float Cht[4], BatteryAmps[4], BatteryVolts[4], GeneratorAmps[4], ManifoldPressure[4], Mixture[4],
        Torque[4], EngineHeat[4], CowlFlaps[4], PropPitch[4];
    std::int32_t GeneratorOn[4], InverterOn[2], IgnitersOn[4], FuelPumpOn[4];
    std::int32_t PitotHeatOn, AntiIceOn, AntiIcePropHeat, BatteryOn, AvionicsOn, BeaconLightsOn, NavLightsOn,
        StrobeLightsOn, TaxiLightOn, FuelTankSelector, AutoFeatherMode, YawDamperOn, PropSyncOn, HsiSelector,
        RmiSelector, RmiLeftVorAdfSelector, RmiRightVorAdfSelector, EfisDme1Selector, EfisDme2Selector,
        ParachuteOn, JatoOn, ArrestingGear, DumpingFuel, EfisMapMode, EfisMapRangeSelector, EcamMode,
        EfisShowsWeather, EfisShowsTcas, EfisShowsAirports, EfisShowsWaypoints, EfisShowsVors, EfisShowsNdbs,
        ApuSwitch, ApuRunning, BleedAirOn, BleedAirMode;
    float FixedMass, FuelMass1, FuelMass2, FuelMass3, JettisonMass;
    float HPath, VPath, MachNumber, GroundSpeed, MagneticVariation, IndicatedHeight, HorizonPitch, HorizonRoll,
        OverOuterMarker, OverMiddleMarker, OverInnerMarker;
};

enum class FieldType { Double, Float, Int32, Int16, UInt8 };

// Size in bytes of one value of a field type.
int FieldTypeSize(FieldType type);

// One row of the layout: `Count` values of `Type`, the first at byte
// `Offset` of the record, each next one `Stride` bytes further on; in
// DataPointValues the first lies at `ValueOffset`, with the same stride.
struct DataPointField {
    const char *Name;
    int Offset;
    FieldType Type;
    int Count;
    int Stride;
    std::size_t ValueOffset;
};

extern const DataPointField DataPointFields[];
extern const int DataPointFieldCount;
// Number of scalar values in a record (190).
int CountDataPointScalars();

// The field of that name, or null.
const DataPointField *FindDataPointField(const char *name);

// Decodes every field of a 772-byte record image into values.
void DecodeDataPoint(const unsigned char *record, DataPointValues &values);
// Encodes values into a 772-byte record image (the inverse of decoding).
void EncodeDataPoint(const DataPointValues &values, unsigned char *record);

}  // namespace tarnwick
