#pragma once
// Decoding of the current record and its conversion for the simulator.
#include "data/data_point.h"

namespace tarnwick {

extern DataPointValues CurrentValues;
extern double TargetAltitude;
extern float RollCommand;
extern float PitchCommand;
extern float YawCommand;
extern float FlapDetentRatio;

void LoadCurrentDataPoint();
void ApplyCurrentDataPoint();
float GetFlapDetentRatio(float flaps);
double GetGroundElevation();

}  // namespace tarnwick
