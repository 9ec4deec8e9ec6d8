// The terrain probe API, and the driver's view of the ground.
#include <XPLMScenery.h>

#include <cmath>
#include <string>

#include "host.h"

namespace simhost {
namespace {

// A dataref the store lacks reads as 0, so callers need no null check.
double Value(const Dataref *ref) { return ref != nullptr ? ref->scalar : 0.0; }

// Reads the local frame's origin anew on each call, so a probe uses the reference as it stands
// then. Without the two datarefs the origin is latitude 0, longitude 0.
ReferencePoint LocalReference(Host &host) {
    return {Value(host.datarefs.ByName("sim/flightmodel/position/lat_ref")),
            Value(host.datarefs.ByName("sim/flightmodel/position/lon_ref"))};
}

// Tells the model the aircraft's position is the simulator's own again.
void TakePosition(Host &host) {
    // SimulatorModel adds each frame's movement to its own copy of the position, so a new place
    // has to be handed to it axis by axis; otherwise its next step would write the old place back.
    for (const char *axis : {"local_x", "local_y", "local_z"})
        if (const Dataref *ref = host.datarefs.ByName(std::string("sim/flightmodel/position/") + axis))
            host.model.TookSimulatorValue(*ref);
}

}  // namespace

void SetTerrain(const Terrain &terrain) { TheHost().ground.terrain.Set(terrain); }

void SetTerrainElevation(double metres) {
    // Starts from a default Terrain, so a slope given earlier is replaced along with the height.
    Terrain flat;
    flat.Metres = metres;
    SetTerrain(flat);
}

Terrain CurrentTerrain() { return TheHost().ground.terrain.Get(); }

double TerrainElevationAt(double latitude, double longitude) {
    return TheHost().ground.terrain.ElevationAt(latitude, longitude);
}

void SetStandingHeight(double metres) { TheHost().ground.watch.SetStandingHeight(metres); }
double StandingHeight() { return TheHost().ground.watch.StandingHeight(); }

void PlaceAircraftOnGround(double latitude, double longitude) {
    Host &host = TheHost();
    host.ground.watch.PlaceOnGround(host.ground.terrain, latitude, longitude);
    // Comes after the placing, because the model copies whatever the position datarefs hold at
    // this moment.
    TakePosition(host);
}

void SetRecordRolls(bool rolls) { TheHost().ground.watch.SetRecordRolls(rolls); }
GroundContact GroundContactSoFar() { return TheHost().ground.watch.Contact(); }
ProbeUse ProbeStatistics() { return TheHost().ground.probes.Use(); }
void SetProbesMiss(bool miss) { TheHost().ground.probesMiss = miss; }

}  // namespace simhost

using namespace simhost;

XPLMProbeRef XPLMCreateProbe(XPLMProbeType inProbeType) {
    Host &host = HostFor("XPLMCreateProbe");
    if (inProbeType != xplm_ProbeY) {
        host.diagnostics.Fault("XPLMCreateProbe: unknown probe type " + std::to_string(inProbeType));
        return nullptr;
    }
    return host.ground.probes.Create();
}

void XPLMDestroyProbe(XPLMProbeRef inProbe) {
    Host &host = HostFor("XPLMDestroyProbe");
    if (!host.ground.probes.Destroy(inProbe))
        host.diagnostics.Fault("XPLMDestroyProbe: unknown probe " + HandleText(inProbe));
}

XPLMProbeResult XPLMProbeTerrainXYZ(XPLMProbeRef inProbe, float inX, float inY, float inZ, XPLMProbeInfo_t *outInfo) {
    Host &host = HostFor("XPLMProbeTerrainXYZ");
    if (!host.ground.probes.IsLive(inProbe)) {
        host.diagnostics.Fault("XPLMProbeTerrainXYZ: unknown probe " + HandleText(inProbe));
        return xplm_ProbeError;
    }
    // The caller fills in structSize before the call. It is tested before anything is written, so
    // a null or differently sized result is left untouched.
    if (outInfo == nullptr || outInfo->structSize != static_cast<int>(sizeof(XPLMProbeInfo_t))) {
        host.diagnostics.Fault(
            "XPLMProbeTerrainXYZ: structSize " +
            (outInfo == nullptr ? std::string("of a null result") : std::to_string(outInfo->structSize)) + ", not " +
            std::to_string(sizeof(XPLMProbeInfo_t)));
        return xplm_ProbeError;
    }
    // Counts only calls that passed both checks, a forced miss among them.
    host.ground.probes.CountCall(host.flightLoops.Frames());
    (void)inY;  // the highest surface on the whole vertical line
    // Returns before outInfo is filled, so on a miss the caller's struct keeps what it held.
    if (host.ground.probesMiss) return xplm_ProbeMissed;
    const ReferencePoint reference = LocalReference(host);
    // Finds the latitude and longitude under x and z; the terrain's elevation there is then turned
    // back into a local y.
    const WorldPoint world = WorldFromLocal(reference, {inX, 0.0, inZ});
    const LocalPoint ground = LocalFromWorld(
        reference, {world.latitude, world.longitude, host.ground.terrain.ElevationAt(world.latitude, world.longitude)});
    outInfo->locationX = inX;
    outInfo->locationY = static_cast<float>(ground.y);
    outInfo->locationZ = inZ;
    // A plane's normal: across the slope's rise (east and north), +z south.
    const Terrain &terrain = host.ground.terrain.Get();
    const double bearing = terrain.BearingDegrees * 3.14159265358979323846 / 180.0;
    // The upright normal of a plane rising towards the bearing leans away from the rise; z grows
    // southward, so the north part changes sign. A slope of 0.1 rising due east gives nx -0.1 and
    // nz about 0, and after division by the length 1.005 roughly (-0.0995, 0.995, 0).
    const double nx = -terrain.Slope * std::sin(bearing), nz = terrain.Slope * std::cos(bearing);
    const double length = std::sqrt(nx * nx + 1.0 + nz * nz);
    outInfo->normalX = static_cast<float>(nx / length);
    outInfo->normalY = static_cast<float>(1.0 / length);
    outInfo->normalZ = static_cast<float>(nz / length);
    outInfo->velocityX = outInfo->velocityY = outInfo->velocityZ = 0.0f;
    outInfo->is_wet = 0;
    return xplm_ProbeHitTerrain;
}
