/*
 * Models the terrain as a sloping plane with an optional step, counts the use of terrain probes,
 * and measures the aircraft's wheels against the ground. GroundWatch looks up its datarefs in
 * Configure and works through those pointers afterwards; each may be null if the store lacks the
 * dataref. Placing the aircraft adds the standing height to the terrain, and watching it subtracts
 * the same height again, so the standing height must be set before either for the wheels to come
 * out at zero.
 */
#include "ground.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace simhost {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kEarthRadiusMetres = 6378137.0;
// The wheels this close to the terrain stand on it (onground_any).
constexpr double kOnGroundWithinMetres = 0.1;
// Gears the host's aircraft has: nose and two mains.
constexpr int kGears = 3;
constexpr float kTireRadiusMetres = 0.2f;

// A missing dataref or an empty array counts as off, and of an array only the first element
// decides.
bool IsOn(const Dataref *override) {
    if (override == nullptr) return false;
    if (override->Has(kIntArrayType)) return !override->ints.empty() && override->ints[0] != 0;
    return override->scalar != 0;
}

double Value(const Dataref *ref) { return ref != nullptr ? ref->scalar : 0.0; }

std::string Metres(double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", metres);
    return text;
}

// Writes no further than the array reaches, and leaves a missing dataref or one of another type
// alone.
void SetFirst(Dataref *ref, int count, float value) {
    if (ref == nullptr || !ref->Has(kFloatArrayType)) return;
    for (int i = 0; i < count && i < static_cast<int>(ref->floats.size()); ++i)
        ref->floats[static_cast<std::size_t>(i)] = value;
}

}  // namespace

double TerrainModel::ElevationAt(double latitude, double longitude) const {
    // Degrees become metres on a flat plane around the terrain's origin: 0.001 degrees north is
    // about 111.3 m. East is shortened by the cosine of the origin's latitude, not the point's,
    // which keeps the surface a true plane.
    const double north = (latitude - terrain_.Latitude) * kRadiansPerDegree * kEarthRadiusMetres;
    const double east = (longitude - terrain_.Longitude) * kRadiansPerDegree * kEarthRadiusMetres *
                        std::cos(terrain_.Latitude * kRadiansPerDegree);
    const double bearing = terrain_.BearingDegrees * kRadiansPerDegree;
    // The distance from the origin in the bearing's direction, negative behind it. At bearing 90
    // it equals east; 500 m along a slope of 0.02 adds 10 m.
    const double along = east * std::sin(bearing) + north * std::cos(bearing);
    double metres = terrain_.Metres + terrain_.Slope * along;
    // The step begins exactly at StepAtMetres and holds for everything beyond it.
    if (terrain_.StepMetres != 0 && along >= terrain_.StepAtMetres) metres += terrain_.StepMetres;
    return metres;
}

void *ProbeTable::Create() {
    ++use_.Created;
    return probes_.Add(std::make_unique<Probe>());
}

bool ProbeTable::Destroy(void *probe) {
    // An unknown or already destroyed probe returns false and is not counted, so Destroyed never
    // exceeds the probes really removed.
    if (probes_.Find(probe) == nullptr) return false;
    probes_.Remove(probe);
    ++use_.Destroyed;
    return true;
}

void ProbeTable::CountCall(std::uint64_t frame) {
    ++use_.Calls;
    if (frame != frame_) {
        frame_ = frame;
        inFrame_ = 0;
    }
    // Three calls in one frame and two in the next give 5 calls with a peak of 3; the count
    // restarts whenever the frame number changes.
    use_.MostInOneFrame = std::max(use_.MostInOneFrame, ++inFrame_);
}

void GroundWatch::Configure(DatarefStore &store) {
    const std::string position = "sim/flightmodel/position/";
    override_ = store.ByName("sim/operation/override/override_planepath");
    heightAboveGround_ = store.ByName(position + "y_agl");
    onGround_ = store.ByName("sim/flightmodel/failures/onground_any");
    latitude_ = store.ByName(position + "latitude");
    longitude_ = store.ByName(position + "longitude");
    latRef_ = store.ByName(position + "lat_ref");
    lonRef_ = store.ByName(position + "lon_ref");
    const char *const axes[] = {"local_x", "local_y", "local_z"};
    for (int axis = 0; axis < 3; ++axis) position_[axis] = store.ByName(position + axes[axis]);
    tires_ = store.ByName("sim/flightmodel/parts/tire_y_no_deflection");
    gearY_ = store.ByName("sim/aircraft/parts/acf_gear_ynodef");
    tireRadius_ = store.ByName("sim/flightmodel2/gear/tire_radius_mtrs");
    // The gear arrays are written here as well as in SetStandingHeight, so the order of the two
    // calls does not matter.
    WriteGearGeometry();
}

void GroundWatch::SetStandingHeight(double metres) {
    standing_ = metres;
    WriteGearGeometry();
}

// The wheels' contact points with the struts uncompressed, below the
// reference point; the gear attach points a tyre's radius above them.
void GroundWatch::WriteGearGeometry() {
    // Negative because the contact points lie below the reference point; strut travel is added
    // since an unloaded strut hangs lower than a standing one.
    const auto contact = static_cast<float>(-(standing_ + kStrutTravelMetres));
    SetFirst(tires_, kGears, contact);
    SetFirst(gearY_, kGears, contact + kTireRadiusMetres);
    SetFirst(tireRadius_, kGears, kTireRadiusMetres);
}

void GroundWatch::PlaceOnGround(const TerrainModel &terrain, double latitude, double longitude) {
    const ReferencePoint reference{Value(latRef_), Value(lonRef_)};
    const LocalPoint local =
        LocalFromWorld(reference, {latitude, longitude, terrain.ElevationAt(latitude, longitude) + standing_});
    const double values[] = {local.x, local.y, local.z};
    for (int axis = 0; axis < 3; ++axis)
        if (position_[axis] != nullptr) position_[axis]->StoreScalar(values[axis]);
    // Set at once, so the flag is right before the next Watch works it out from the height.
    if (onGround_ != nullptr) onGround_->StoreScalar(1);
}

void GroundWatch::Watch(Diagnostics &diagnostics) {
    const double wheels = Value(heightAboveGround_) - standing_;
    // The flag follows the height on every call, also while the position is not overridden and the
    // checks below are skipped.
    if (onGround_ != nullptr) onGround_->StoreScalar(wheels <= kOnGroundWithinMetres ? 1 : 0);
    const bool held = IsOn(override_);
    // The first frame after the override is released is still watched.
    const bool watched = held || heldLastFrame_;
    heldLastFrame_ = held;
    // A position that is no number is nowhere: nothing to hold against the terrain.
    if (!watched || heightAboveGround_ == nullptr || !std::isfinite(wheels)) return;
    // The first watched frame sets the minimum outright, so the initial value is not mistaken for
    // a measurement.
    contact_.LowestWheelsMetres = contact_.WatchedFrames == 0 ? wheels : std::min(contact_.LowestWheelsMetres, wheels);
    ++contact_.WatchedFrames;
    if (wheels < -kGroundToleranceMetres) {
        ++contact_.FramesBelow;
        // The fault is reported once, while FramesBelow goes on counting.
        if (!belowSeen_)
            diagnostics.Fault("below the ground: the wheels " + Metres(-wheels) + " m under the terrain at latitude " +
                              std::to_string(Value(latitude_)) + ", longitude " + std::to_string(Value(longitude_)));
        belowSeen_ = true;
    }
    if (!rolls_) {
        floatingRun_ = 0;
        return;
    }
    ++contact_.RollingFrames;
    // The absolute value makes wheels sunk into the terrain count as a gap too.
    contact_.LargestRollingGapMetres = std::max(contact_.LargestRollingGapMetres, std::fabs(wheels));
    // One frame within tolerance ends the run, so short hops are not counted. A run of
    // kFloatingFrames + 2 frames adds 3 to FramesFloating, as counting begins when the limit is
    // reached.
    floatingRun_ = wheels > kGroundToleranceMetres ? floatingRun_ + 1 : 0;
    if (floatingRun_ >= kFloatingFrames) {
        ++contact_.FramesFloating;
        if (!floatingSeen_)
            diagnostics.Fault("floating on the ground: the wheels " + Metres(wheels) +
                              " m above the terrain while the recording rolls");
        floatingSeen_ = true;
    }
}

}  // namespace simhost
