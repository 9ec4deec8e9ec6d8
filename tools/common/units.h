#pragma once
// Units of the tools: between flight logs, X-Plane's flight-data-recorder
// files and the record. The record holds feet for altitudes and otherwise the
// unit of the dataref its field is written to, before the plug-in's own
// scaling of the engine gauges, which comes from the core.
#include "base/conversions.h"
#include "data/engine_scalings.h"

namespace tarnwick::units {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kMetresPerFoot = tarnwick::MetresPerFoot;
constexpr double kFeetPerMetre = 1.0 / kMetresPerFoot;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kKnotsPerMetrePerSecond = 1.0 / kMetresPerSecondPerKnot;
constexpr double kKnotsPerKmh = 1.0 / 1.852;
constexpr double kKnotsPerMph = 1609.344 / 1852.0;
constexpr double kMetresPerSecondPerFootPerMinute = kMetresPerFoot / 60.0;
constexpr double kRadiansPerSecondPerRpm = 2.0 * kPi / 60.0;
constexpr double kNewtonMetresPerFootPound = 1.3558179483314004;
constexpr double kKilogramsPerPound = 0.45359237;
// Aviation gasoline (100LL): 6.0 lb per US gallon.
constexpr double kKilogramsPerUsGallonOfAvgas = 6.0 * kKilogramsPerPound;

// The plug-in's fixed scalings of engine values (it divides the record's
// value by these before writing the dataref, a ratio of the gauge's range).
constexpr double kRecordFuelFlowPerKilogramPerSecond = tarnwick::FuelFlowPerRatio;
// The plug-in writes Cht unscaled into a ratio dataref; the record holds the
// temperature as a ratio of this full scale.
constexpr double kChtFullScaleCelsius = tarnwick::ChtDegreesPerRatio;

// Nominal control travel, degrees, between the record's surface deflections
// and the ratios of an .fdr file.
constexpr double kNominalControlTravelDegrees = 20.0;

inline double CelsiusFromFahrenheit(double f) { return (f - 32.0) * 5.0 / 9.0; }
inline double Degrees(double radians) { return radians * 180.0 / kPi; }
inline double Radians(double degrees) { return degrees * kRadiansPerDegree; }

}  // namespace tarnwick::units
