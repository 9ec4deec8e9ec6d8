#pragma once
// Writes the converted current data point into the simulator's datarefs.

namespace tarnwick {

void SetEngineAndPositionData();
void SetControlAndInstrumentData();
// 1 hands the aircraft to the plug-in, 0 gives it back to the simulator.
void SetOverrides(int on);
// Sets the gear deployment elements of this simulator version's window to
// ratio, keeping the simulator's values in the rest of the array.
void SetGearDeployment(float ratio);
// Puts the gear handle down and the gear out, as the aircraft is handed back.
void LowerGear();

}  // namespace tarnwick
