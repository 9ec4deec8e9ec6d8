/*
 * Ties each record field to the log column it comes from and to a small function that turns the
 * logged number into the record's unit. The functions share one two-argument signature, so every
 * table row can hold a plain pointer whether or not its value needs a second column. The help text
 * is built from the same rows, but the unit text and the conversion are separate entries: change
 * one and the other must follow.
 */
#include "formats/g1000_mapping.h"

#include <cmath>

#include "track.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

double Same(double v, double) { return v; }
// The sum is not wrapped here: a heading of 355 with a variation of 10 gives 365. East variation
// is positive, so a west one lowers the result.
double PlusVariation(double magnetic, double variation) { return magnetic + variation; }
double MetresPerSecondFromKnots(double kt, double) { return kt * kMetresPerSecondPerKnot; }
double MetresPerSecondFromFeetPerMinute(double fpm, double) { return fpm * kMetresPerSecondPerFootPerMinute; }
double RadiansPerSecondFromRpm(double rpm, double) { return rpm * kRadiansPerSecondPerRpm; }
double CelsiusFromF(double f, double) { return CelsiusFromFahrenheit(f); }
// 392 degrees F is 200 degrees C, which over the full scale of 300 named in the table gives about
// 0.667.
double ChtRatioFromF(double f, double) { return CelsiusFromFahrenheit(f) / kChtFullScaleCelsius; }
double NewtonMetresFromFootPounds(double ftlb, double) { return ftlb * kNewtonMetresPerFootPound; }
double KilogramsFromGallons(double gal, double) { return gal * kKilogramsPerUsGallonOfAvgas; }
// At 6.0 lb a gallon, 10 gal/h is about 27.2 kg/h or 0.00756 kg/s, and times 12000 the record
// holds about 90.7.
double RecordFuelFlowFromGph(double gph, double) {
    return gph * kKilogramsPerUsGallonOfAvgas / 3600.0 * kRecordFuelFlowPerKilogramPerSecond;
}
// True airspeed over the speed of sound at the outside air temperature.
double MachFromTasAndOat(double tasKnots, double oatCelsius) {
    // The divisor below is the speed of sound in knots: at 15 degrees C it is about 661.5, so 120
    // knots true gives Mach 0.18.
    const double kelvin = oatCelsius + 273.15;
    // A temperature at or below absolute zero gives Mach 0 instead of a division by zero or the
    // root of a negative number.
    return kelvin > 0.0 ? tasKnots / (38.967854 * std::sqrt(kelvin)) : 0.0;
}

constexpr Interpolation L = Interpolation::Linear;

}  // namespace

// Where a source lists several columns their order is the preference: Altitude falls back from
// AltMSL to AltInd, then AltB. Longitude, Heading and HPath wrap around, so they name an angular
// interpolation instead of L.
const G1000Mapping kG1000Mappings[] = {
    {"Latitude", "Latitude", nullptr, false, "degrees", Same, L},
    {"Longitude", "Longitude", nullptr, false, "degrees", Same, Interpolation::Degrees180},
    {"Altitude", "AltMSL|AltInd|AltB", nullptr, false, "feet above mean sea level", Same, L},
    {"IndicatedHeight", "AltInd|AltB", nullptr, false, "feet (barometric, indicated)", Same, L},
    {"Pitch", "Pitch", nullptr, false, "degrees, nose up", Same, L},
    {"Roll", "Roll", nullptr, false, "degrees, right wing down", Same, L},
    {"HorizonPitch", "Pitch", nullptr, false, "degrees", Same, L},
    {"HorizonRoll", "Roll", nullptr, false, "degrees", Same, L},
    {"Heading", "HDG", "MagVar", true, "degrees true (HDG + MagVar)", PlusVariation, Interpolation::Degrees360},
    {"HPath", "TRK", "MagVar", true, "degrees true (TRK + MagVar)", PlusVariation, Interpolation::Degrees360},
    {"MagneticVariation", "MagVar", nullptr, false, "degrees, east positive", Same, L},
    {"Airspeed", "IAS", nullptr, false, "knots indicated", Same, L},
    {"IndicatedAirspeed", "IAS", nullptr, false, "knots indicated", Same, L},
    {"GroundSpeed", "GndSpd", nullptr, false, "metres per second", MetresPerSecondFromKnots, L},
    {"Vvi", "VSpd", nullptr, false, "metres per second", MetresPerSecondFromFeetPerMinute, L},
    {"MachNumber", "TAS", "OAT", false, "Mach (TAS over the speed of sound at OAT)", MachFromTasAndOat, L},
    {"Engine#.EngineSpeed", "E# RPM", nullptr, false, "radians per second", RadiansPerSecondFromRpm, L},
    {"Engine#.PropSpeed", "E# RPM", nullptr, false, "radians per second (direct drive)", RadiansPerSecondFromRpm, L},
    {"Engine#.ManifoldPressure", "E# MAP", nullptr, false, "inHg", Same, L},
    {"Engine#.FuelFlow", "E# FFlow", nullptr, false, "kg/s x 12000 (avgas, 6.0 lb/gal)", RecordFuelFlowFromGph, L},
    {"Engine#.OilTemp", "E# OilT", nullptr, false, "degrees C", CelsiusFromF, L},
    {"Engine#.OilPress", "E# OilP", nullptr, false, "psi", Same, L},
    {"Engine#.Egt", "E# EGT*", nullptr, false, "degrees C (mean of the cylinders)", CelsiusFromF, L},
    {"Engine#.Cht", "E# CHT*", nullptr, false, "ratio of 300 degrees C (mean of the cylinders)", ChtRatioFromF, L},
    {"Engine#.Itt", "E# ITT", nullptr, false, "degrees C", Same, L},
    {"Engine#.N1", "E# NG", nullptr, false, "percent", Same, L},
    {"Engine#.Torque", "E# Torq", nullptr, false, "newton metres", NewtonMetresFromFootPounds, L},
    {"Engine1.BatteryVolts", "volt1", nullptr, false, "volts", Same, L},
    {"Engine1.BatteryAmps", "amp1", nullptr, false, "amperes", Same, L},
    {"FuelMass1", "FQtyL", nullptr, false, "kilograms (avgas, 6.0 lb/gal)", KilogramsFromGallons, L},
    {"FuelMass2", "FQtyR", nullptr, false, "kilograms (avgas, 6.0 lb/gal)", KilogramsFromGallons, L},
};
// The header declares the array without a size, so other files need this count to walk it.
const int kG1000MappingCount = static_cast<int>(sizeof kG1000Mappings / sizeof kG1000Mappings[0]);

std::string DescribeG1000Mapping() {
    std::string text = "Record field <- log column: unit in the record\n";
    for (const G1000Mapping &m : kG1000Mappings) {
        text += "  " + std::string(m.Field) + " <- " + m.Source;
        // Extra is tested for null before it is appended. The Heading row reads "Heading <- HDG
        // and MagVar (0 if absent): degrees true (HDG + MagVar)".
        if (m.Extra != nullptr) text += std::string(" and ") + m.Extra + (m.ExtraOptional ? " (0 if absent)" : "");
        text += ": " + std::string(m.Unit) + "\n";
    }
    text += "('#' is the engine number, 1 or 2; an empty cell holds the row before's value.)\n";
    return text + DescribeNeutralValues();
}

}  // namespace tarnwick::frd
