#pragma once
// The 772-byte little-endian record of one recorded instant, and the decoded
// values of one record. Records are kept as byte images; fields are read by
// byte copies at their offsets, driven by one table of the layout.
#include <cstddef>
#include <cstdint>

namespace tarnwick {

constexpr int DataPointSize = 772;  // bytes in one record
constexpr int EngineSlots = 4;      // engines a record holds gauges for

// One record as its bytes, in file order.
struct DataPoint {
    unsigned char Bytes[DataPointSize];
};
static_assert(sizeof(DataPoint) == DataPointSize, "a record is 772 bytes");

// One engine's gauges, in record order; the simulator's scales are applied
// only when a frame is made (playback/simulator_frame.h).
struct EngineGauges {
    float N1, N2;    // fan and core speed, percent
    float Epr;       // engine pressure ratio
    float Itt;       // inter-turbine temperature, as recorded (750 is the simulator's full scale)
    float Thrust;    // thrust, as recorded (a quarter of what the simulator takes)
    float FuelFlow;  // fuel flow, as recorded (12000 is full scale)
    float Egt;       // exhaust gas temperature, as recorded (600 is full scale)
    float Throttle;  // throttle, ratio (negative for reverse)
    float OilTemp;   // oil temperature, as recorded (150 is full scale)
    float OilPress;  // oil pressure, as recorded (300 is full scale)
};

// One engine's tachometers.
struct TachPair {
    float EngineSpeed, PropSpeed;  // radians a second
};

// One member per record field, with the field's name and type, in record
// order; values are in the unit of the dataref they are written to unless named.
struct DataPointValues {
    double Latitude, Longitude;       // degrees
    double Altitude;                  // above sea level, feet
    double ReservedDouble;            // unused: decoded, neither shown nor written
    double AltitudeAgl;               // above the ground, feet
    float Pitch, Roll, Heading;       // attitude, degrees
    float Aileron, Elevator, Rudder;  // control deflections, degrees
    float Airspeed, Vvi;              // airspeed and vertical speed, in their datarefs' units
    float Flaps;                      // flap detent, a whole number of the detent table
    float LandingGear;                // gear handle and deployment, ratio
    float LandingLight;               // landing light switch
    std::uint8_t AutoBrake;           // one more than the simulator's auto-brake setting
    float LeftBrake, RightBrake;      // ratio
    std::int32_t SpoilerArm;          // non-zero: speed brake armed
    float SpoilerCtrl;                // speed brake, ratio
    float LeftSpoiler, RightSpoiler;  // spoiler deflections, degrees up
    std::uint8_t EngineType;
    std::int16_t EngineCount;
    EngineGauges Engine[EngineSlots];
    float Alpha;                    // angle of attack, degrees
    float ElevatorTrim, FlapRatio;  // ratio
    float NormalForce[4];           // per-part normal force, the simulator's elements 8, 9, 16, 17
    float PropAxialForce, AeroNormalForce, AeroAxialForce;  // in their datarefs' units
    float IndicatedAirspeed;                                // in its dataref's unit
    TachPair Tach[EngineSlots];
    // Per engine, engine 1 first, each in its dataref's unit.
    float Cht[4], BatteryAmps[4], BatteryVolts[4], GeneratorAmps[4], ManifoldPressure[4], Mixture[4], Torque[4],
        EngineHeat[4], CowlFlaps[4], PropPitch[4];
    std::int32_t GeneratorOn[4], InverterOn[2], IgnitersOn[4], FuelPumpOn[4];  // switches
    // The 36 single switches and selectors, in record order.
    std::int32_t PitotHeatOn, AntiIceOn, AntiIcePropHeat, BatteryOn, AvionicsOn, BeaconLightsOn, NavLightsOn,
        StrobeLightsOn, TaxiLightOn, FuelTankSelector, AutoFeatherMode, YawDamperOn, PropSyncOn, HsiSelector,
        RmiSelector, RmiLeftVorAdfSelector, RmiRightVorAdfSelector, EfisDme1Selector, EfisDme2Selector, ParachuteOn,
        JatoOn, ArrestingGear, DumpingFuel, EfisMapMode, EfisMapRangeSelector, EcamMode, EfisShowsWeather,
        EfisShowsTcas, EfisShowsAirports, EfisShowsWaypoints, EfisShowsVors, EfisShowsNdbs, ApuSwitch, ApuRunning,
        BleedAirOn, BleedAirMode;
    float FixedMass, FuelMass1, FuelMass2, FuelMass3, JettisonMass;  // weights, in their datarefs' units
    float HPath, VPath;                                              // flight path, degrees
    float MachNumber, GroundSpeed;                                   // Mach; ground speed in its dataref's unit
    float MagneticVariation;                                         // degrees
    float IndicatedHeight;                                           // indicated altitude, as recorded
    float HorizonPitch, HorizonRoll;                                 // artificial horizon, degrees
    float OverOuterMarker, OverMiddleMarker, OverInnerMarker;        // marker lights, whole numbers
};

// The types a record field holds, little-endian.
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

// The layout, in record order, and the number of its rows.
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
