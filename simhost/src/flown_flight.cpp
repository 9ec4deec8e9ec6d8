/*
 * Plays a keyed flight into datarefs. Fly checks the flight and resolves its names to pointers
 * once; Step then maps a simulator time to a place between two keys and writes each target's
 * interpolated value. Keys are evenly spaced and hold one value per target in the same order, so a
 * target's index is also its column in each key. The pointers are not owned: Forget must be called
 * before a dataref goes away, or Step would write through a dangling one.
 */
#include "flown_flight.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace simhost {
namespace {

// Wraps into -180 up to but not including 180. fmod keeps the sign of its argument, hence the
// added turn: 350 gives 530, 170, then -10, and -190 gives -10, 350, then 170.
double ShortWay(double degrees) {
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped - 180.0;
}

// Catmull-Rom between p1 and p2 (u from 0 to 1), with the keys p0 and p3 beside.
double CatmullRom(double p0, double p1, double p2, double p3, double u) {
    // At u = 0 this is exactly p1 and at u = 1 exactly p2, so the curve passes through the keys;
    // p0 and p3 only shape the slope there.
    return 0.5 * (2.0 * p1 + (p2 - p0) * u + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * u * u +
                  (3.0 * (p1 - p2) + p3 - p0) * u * u * u);
}

// Headings stay in 0 to 360 when both keys do, other angles in -180 to 180.
double WrapLike(double angle, double from, double to) {
    if (from >= 0.0 && to >= 0.0) return angle - 360.0 * std::floor(angle / 360.0);
    return angle < -180.0 || angle >= 180.0 ? ShortWay(angle) : angle;
}

// The value `fraction` of the way from key p1 to p2, with p0 and p3 the keys beside them.
double Between(double p0, double p1, double p2, double p3, double fraction, FlownMotion motion) {
    switch (motion) {
    case FlownMotion::Smooth: return CatmullRom(p0, p1, p2, p3, fraction);
    case FlownMotion::Degrees: {
        // Unwrapped around p1, so that the curve turns the short way.
        const double a = p1 + ShortWay(p0 - p1), c = p1 + ShortWay(p2 - p1), d = c + ShortWay(p3 - p2);
        // From 350 to 10, with 330 and 30 beside them, the keys unwrap to 330, 350, 370 and 390.
        // Halfway the curve is at 360, which wraps to 0 instead of swinging back through 180.
        return WrapLike(CatmullRom(a, p1, c, d, fraction), p1, p2);
    }
    case FlownMotion::Step: break;
    }
    // A stepping value holds the earlier key until the next is reached.
    return p1;
}

// A time this close to a key counts as at the key: the clock is a float.
constexpr double kSameTime = 1e-4;

}  // namespace

// Everything is checked before a member changes, so a flight refused with an exception leaves the
// one before it in place.
void FlownFlightModel::Fly(FlownFlight flight, DatarefStore &store) {
    std::vector<Target> targets;
    for (const FlownDataref &flown : flight.Datarefs) {
        Dataref *ref = store.ByName(flown.Name);
        if (ref == nullptr) throw std::invalid_argument("FlyFlight: no dataref \"" + flown.Name + "\"");
        const bool array = ref->Has(kFloatArrayType | kIntArrayType);
        // Array datarefs need an element within their size, and scalars need a negative element.
        const bool fits = array ? flown.Element >= 0 && flown.Element < ref->ArraySize() : flown.Element < 0;
        if (!fits) throw std::invalid_argument("FlyFlight: \"" + flown.Name + "\" has no such element");
        targets.push_back({ref, flown.Element, flown.Motion});
    }
    for (const std::vector<double> &key : flight.Keys)
        if (key.size() != targets.size()) throw std::invalid_argument("FlyFlight: a key of the wrong length");
    // Written as a negation so that NaN is refused too; Step divides by this value.
    if (!(flight.KeySeconds > 0.0)) throw std::invalid_argument("FlyFlight: keys must lie apart");
    targets_ = std::move(targets);
    keys_ = std::move(flight.Keys);
    start_ = flight.StartSeconds;
    keySeconds_ = flight.KeySeconds;
    touched_.clear();
    // A dataref with several flown elements is listed once.
    for (const Target &target : targets_)
        if (std::find(touched_.begin(), touched_.end(), target.ref) == touched_.end()) touched_.push_back(target.ref);
}

void FlownFlightModel::Set(const Target &target, double value) {
    Dataref &ref = *target.ref;
    if (target.element < 0) {
        ref.StoreScalar(value);
    } else if (ref.Has(kFloatArrayType)) {
        ref.floats[static_cast<std::size_t>(target.element)] = static_cast<float>(value);
    } else {
        ref.ints[static_cast<std::size_t>(target.element)] = SaturatingInt(value);
    }
}

const std::vector<Dataref *> &FlownFlightModel::Step(double seconds) {
    const double position = (seconds - start_) / keySeconds_;
    const double last = static_cast<double>(keys_.size() - 1);
    // Before the start the first key holds, and after the end the last one does. There must be at
    // least one key, which Flying() tells.
    const double clamped = std::min(std::max(position, 0.0), last);
    // With keys 0.04 apart, a time of 0.11999 is position 2.99975. The slack adds 0.0025, so key 3
    // is chosen, and the slightly negative fraction is raised to 0. Without it a stepping value
    // would change a frame late.
    std::size_t key = static_cast<std::size_t>(std::floor(clamped + kSameTime / keySeconds_));
    key = std::min(key, keys_.size() - 1);
    const std::size_t next = std::min(key + 1, keys_.size() - 1);
    // At either end the missing neighbour is replaced by the end key itself.
    const std::size_t before = key > 0 ? key - 1 : key, after = std::min(next + 1, keys_.size() - 1);
    const double fraction = std::max(0.0, clamped - static_cast<double>(key));
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].ref != nullptr)
            Set(targets_[i], Between(keys_[before][i], keys_[key][i], keys_[next][i], keys_[after][i], fraction,
                                     targets_[i].motion));
    return touched_;
}

void FlownFlightModel::Forget(const Dataref &ref) {
    // The target is emptied, not erased, because its index must go on matching its column in the
    // keys.
    for (Target &target : targets_)
        if (target.ref == &ref) target.ref = nullptr;
    touched_.erase(std::remove(touched_.begin(), touched_.end(), &ref), touched_.end());
}

}  // namespace simhost
