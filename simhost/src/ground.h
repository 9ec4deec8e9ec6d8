#pragma once
// The ground of the X-Plane profiles: the terrain under the aircraft (flat,
// sloping, or a step between two runways), the terrain probes plug-ins ask
// it through, and the watch on the aircraft's wheels against it that
// reports "below the ground" and "floating on the ground".
#include <cstdint>
#include <memory>

#include "dataref_store.h"
#include "diagnostics.h"
#include "handle_table.h"
#include "local_frame.h"
#include "simhost/driver.h"

namespace simhost {

class TerrainModel {
public:
    void Set(const Terrain &terrain) {
        terrain_ = terrain;
        ++version_;
    }
    const Terrain &Get() const { return terrain_; }
    // Metres above sea level at a point.
    double ElevationAt(double latitude, double longitude) const;
    // Changes with every Set: what was derived from the terrain is stale.
    std::uint64_t Version() const { return version_; }

private:
    Terrain terrain_;
    std::uint64_t version_ = 0;
};

// Probe objects and what plug-ins did with them.
class ProbeTable {
public:
    ProbeTable() : probes_(0x7e770000) {}
    void *Create();
    // False for a handle the table never gave out or gave out and took back.
    bool Destroy(void *probe);
    bool IsLive(void *probe) const { return probes_.Find(probe) != nullptr; }
    // One probe call in this frame.
    void CountCall(std::uint64_t frame);
    const ProbeUse &Use() const { return use_; }

private:
    struct Probe {};
    HandleTable<Probe> probes_;
    ProbeUse use_;
    std::uint64_t frame_ = UINT64_MAX;
    int inFrame_ = 0;
};

// Watches the wheels of the user's aircraft against the terrain after each
// frame's model step, while a plug-in holds its flight path and in the frame
// it hands it back.
class GroundWatch {
public:
    void Configure(DatarefStore &store);
    void Watch(Diagnostics &diagnostics);
    void SetRecordRolls(bool rolls) { rolls_ = rolls; }
    double StandingHeight() const { return standing_; }
    // Sets the aircraft's standing height and gear geometry to match it.
    void SetStandingHeight(double metres);
    // Puts the aircraft at rest on its wheels at this point.
    void PlaceOnGround(const TerrainModel &terrain, double latitude, double longitude);
    const GroundContact &Contact() const { return contact_; }

private:
    void WriteGearGeometry();

    Dataref *override_ = nullptr, *heightAboveGround_ = nullptr, *onGround_ = nullptr;
    Dataref *latitude_ = nullptr, *longitude_ = nullptr;
    Dataref *latRef_ = nullptr, *lonRef_ = nullptr, *position_[3] = {};
    Dataref *tires_ = nullptr, *gearY_ = nullptr, *tireRadius_ = nullptr;
    double standing_ = kStandingHeightMetres;
    bool rolls_ = false;
    bool heldLastFrame_ = false;
    bool belowSeen_ = false, floatingSeen_ = false;
    int floatingRun_ = 0;  // frames one after the other the wheels floated while the recording rolls
    GroundContact contact_;
};

// Everything of the ground in one host.
struct Ground {
    TerrainModel terrain;
    ProbeTable probes;
    GroundWatch watch;
    bool probesMiss = false;
};

}  // namespace simhost
