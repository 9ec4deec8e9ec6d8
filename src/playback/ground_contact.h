#pragma once
// The simulator's ground under the played aircraft, from X-Plane 11 on: how
// high the aircraft's reference point stands above its wheels, what the
// loaded recording says of its own ground, and the terrain probe that fits
// each frame's altitude to the simulator's ground near it (ground_fit.h).
#include "playback/simulator_frame.h"

namespace tarnwick {

// Takes the reference point's height above the wheels from the simulator:
// its y_agl while onground_any says the aircraft stands on its wheels, else
// the gear geometry; writes the choice to Log.txt. At Run and at an aircraft load.
void MeasureWheelsHeight();
// Reads the loaded file's heights above the ground (or finds them).
void NoteRecordedGround();
// Fits the altitude and climb of a frame placed between the records
// around (From at index, To the next) a fraction of the way to the simulator's ground: at
// most two probes, none above the blend height.
void FitFrameToGround(SimulatorFrame &frame, const RecordsAround &records, int index, double fraction);
// Destroys the terrain probe.
void ReleaseGroundProbe();

}  // namespace tarnwick
