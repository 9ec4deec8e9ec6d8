#pragma once
// The fixed factors between the engine gauges a record holds and what the
// simulator's engine arrays take (mostly a ratio of the gauge's range). The
// plug-in converts by them on the way out; the tools that write records
// convert by the same ones on the way in.
namespace tarnwick {

constexpr double IttDegreesPerRatio = 750.0;      // inter-turbine temperature, degrees C at full scale
constexpr double ThrustWrittenPerRecorded = 4.0;  // the simulator takes four times the recorded thrust
constexpr double FuelFlowPerRatio = 12000.0;      // recorded fuel flow per kilogram a second
constexpr double EgtDegreesPerRatio = 600.0;      // exhaust gas temperature, degrees C at full scale
constexpr double OilTempDegreesPerRatio = 150.0;  // oil temperature, degrees C at full scale
constexpr double OilPressurePsiPerRatio = 300.0;  // oil pressure, psi at full scale
constexpr double ChtDegreesPerRatio = 300.0;      // the record holds head temperatures as a ratio of this, degrees C

}  // namespace tarnwick
