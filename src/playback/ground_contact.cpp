#include "playback/ground_contact.h"

#include <XPLMDataAccess.h>
#include <XPLMGraphics.h>
#include <XPLMScenery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>
#include <vector>

#include "base/conversions.h"
#include "data/data_file_store.h"
#include "host/host_facts.h"
#include "host/simulator_log.h"
#include "playback/ground_fit.h"

namespace tarnwick {

namespace {

constexpr int kGearSlots = 10;
// The ground's rise is taken this far ahead along the aircraft's path.
constexpr double kLookAheadSeconds = 1.0;
// Without any measure, a light aircraft's reference point stands about this high.
constexpr double kUnmeasuredWheelsMetres = 1.0;

double WheelsMetres = kUnmeasuredWheelsMetres;
RecordedGround Recorded;
XPLMProbeRef Probe = nullptr;
// The last ground a probe found; NaN before the first.
double LastGroundMetres = std::numeric_limits<double>::quiet_NaN();
double LastGroundRate = 0.0;
XPLMDataRef HeightAboveGround = nullptr;

XPLMDataRef Find(const char *name) { return XPLMFindDataRef(name); }

// The gear's lowest contact point below the reference point, metres; 0 for none.
double GearGeometryMetres() {
    float tires[kGearSlots] = {};
    const int count = XPLMGetDatavf(Find("sim/flightmodel/parts/tire_y_no_deflection"), tires, 0, kGearSlots);
    double lowest = 0.0;
    for (int i = 0; i < count && i < kGearSlots; ++i)
        if (std::isfinite(tires[i])) lowest = std::min(lowest, static_cast<double>(tires[i]));
    return -lowest;
}

void LogWheels(const char *source) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "the aircraft stands %.2f m above its wheels (%s); near the ground the altitude is fitted to the simulator's",
        WheelsMetres, source);
    WriteLogLine(line);
}

// The recorded height above the ground at the playback time, and its rate.
struct HeightNow {
    double Metres, Rate;
};

HeightNow Between(const std::vector<float> &heights, int index, double fraction) {
    const int count = static_cast<int>(heights.size());
    if (index < 0 || index >= count) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    const int next = std::min(index + 1, count - 1);
    const double from = heights[static_cast<std::size_t>(index)];
    const double to = heights[static_cast<std::size_t>(next)];
    return {from + (to - from) * fraction, (to - from) * RecordsPerSecond};
}

// The recorded height above the ground of the frame's altitude on the
// curve through the records: above the recorded ground, which runs straight
// from record to record (so the height keeps the curve's smoothness).
HeightNow HeightOnCurve(const SimulatorFrame &frame, const RecordsAround &records, int index, double fraction) {
    const int count = static_cast<int>(Recorded.HeightMetres.size());
    if (index < 0 || index >= count) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    const int next = std::min(index + 1, count - 1);
    const double heightFrom = Recorded.HeightMetres[static_cast<std::size_t>(index)];
    const double heightTo = Recorded.HeightMetres[static_cast<std::size_t>(next)];
    // Between two records on the ground it stays on the ground.
    if (heightFrom == 0.0 && heightTo == 0.0) return {0.0, 0.0};
    const double from = records.From->Altitude * MetresPerFoot - heightFrom;
    const double to = records.To->Altitude * MetresPerFoot - heightTo;
    const double ground = from + (to - from) * fraction;
    return {frame.Position.ElevationMetres - ground, frame.Velocity.Up - (to - from) * RecordsPerSecond};
}

// The ground's elevation under a local point, from the frame's own: the
// probe answers in local metres.
bool ProbeGroundAt(double x, double y, double z, double elevation, double *groundMetres) {
    if (Probe == nullptr) Probe = XPLMCreateProbe(xplm_ProbeY);
    if (Probe == nullptr) return false;
    XPLMProbeInfo_t info{};
    info.structSize = static_cast<int>(sizeof info);
    if (XPLMProbeTerrainXYZ(Probe, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), &info) !=
        xplm_ProbeHitTerrain)
        return false;
    *groundMetres = elevation - (y - static_cast<double>(info.locationY));
    return true;
}

// The simulator's ground under the frame and ahead along its path; a
// missed probe keeps the last ground.
void ProbeUnder(const SimulatorFrame &frame) {
    const FramePosition &p = frame.Position;
    double x = 0.0, y = 0.0, z = 0.0;
    XPLMWorldToLocal(p.Latitude, p.Longitude, p.ElevationMetres, &x, &y, &z);
    double here = 0.0, ahead = 0.0;
    if (!ProbeGroundAt(x, y, z, p.ElevationMetres, &here)) return;
    const double dx = frame.Velocity.East * kLookAheadSeconds, dz = frame.Velocity.South * kLookAheadSeconds;
    LastGroundRate = ProbeGroundAt(x + dx, y, z + dz, p.ElevationMetres, &ahead) ? (ahead - here) / kLookAheadSeconds
                                                                                 : 0.0;
    LastGroundMetres = here;
}

}  // namespace

void MeasureWheelsHeight() {
    if (!IsXPlane11OrLater()) return;
    const bool onWheels = XPLMGetDatai(Find("sim/flightmodel/failures/onground_any")) != 0;
    HeightAboveGround = Find("sim/flightmodel/position/y_agl");
    const double standing = XPLMGetDataf(HeightAboveGround);
    if (onWheels && std::isfinite(standing) && standing > 0.0) {
        WheelsMetres = standing;
        LogWheels("its height above the ground, standing on it");
        return;
    }
    const double geometry = GearGeometryMetres();
    if (geometry > 0.0) {
        WheelsMetres = geometry;
        LogWheels("the gear geometry");
        return;
    }
    WheelsMetres = kUnmeasuredWheelsMetres;
    LogWheels("neither standing nor a gear geometry known: a light aircraft's");
}

void NoteRecordedGround() {
    Recorded = RecordedGround{};
    LastGroundMetres = std::numeric_limits<double>::quiet_NaN();
    // The whole file is read where it lies once its last record is known to be there.
    if (!IsXPlane11OrLater() || RecordAt(LastRecordIndex()) == nullptr || RecordAt(0) == nullptr) return;
    Recorded = FindRecordedGround(RecordAt(0), LastRecordIndex() + 1);
}

void FitFrameToGround(SimulatorFrame &frame, const RecordsAround &records, int index, double fraction) {
    const HeightNow height = HeightOnCurve(frame, records, index, fraction);
    const HeightNow blendHeight = Between(Recorded.BlendHeightMetres, index, fraction);
    // Unknown heights go by the simulator's own height of the wheels above its ground.
    const double gate = std::isfinite(height.Metres) ? std::min(height.Metres, blendHeight.Metres)
                                                     : XPLMGetDataf(HeightAboveGround) - WheelsMetres;
    if (!(gate < GroundBlendMetres)) return;
    ProbeUnder(frame);
    if (!std::isfinite(LastGroundMetres)) return;
    GroundFitInput input{};
    input.RecordedMetres = frame.Position.ElevationMetres;
    input.RecordedClimb = frame.Velocity.Up;
    input.HeightMetres = height.Metres;
    input.HeightRate = height.Rate;
    input.BlendHeightMetres = blendHeight.Metres;
    input.BlendHeightRate = blendHeight.Rate;
    input.SimulatorGroundMetres = LastGroundMetres;
    input.SimulatorGroundRate = LastGroundRate;
    input.WheelsMetres = WheelsMetres;
    const GroundFitResult fit = FitToGround(input);
    frame.Position.ElevationMetres = fit.Metres;
    frame.TargetAltitudeFeet = fit.Metres / MetresPerFoot;
    frame.Velocity.Up = static_cast<float>(fit.Climb);
    frame.Slope.ElevationMetres = fit.Climb;
}

void ReleaseGroundProbe() {
    if (Probe != nullptr) XPLMDestroyProbe(Probe);
    Probe = nullptr;
}

}  // namespace tarnwick
