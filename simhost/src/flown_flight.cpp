#include "flown_flight.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace simhost {
namespace {

double ShortWay(double degrees) {
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped - 180.0;
}

double Between(double from, double to, double fraction, FlownMotion motion) {
    switch (motion) {
    case FlownMotion::Straight: return from + (to - from) * fraction;
    case FlownMotion::Degrees: {
        const double angle = from + ShortWay(to - from) * fraction;
        // Headings stay in 0 to 360, other angles in -180 to 180.
        if (from >= 0.0 && to >= 0.0) return angle < 0.0 ? angle + 360.0 : (angle >= 360.0 ? angle - 360.0 : angle);
        return angle < -180.0 || angle >= 180.0 ? ShortWay(angle) : angle;
    }
    case FlownMotion::Step: break;
    }
    return from;
}

// A time this close to a key counts as at the key: the clock is a float.
constexpr double kSameTime = 1e-4;

}  // namespace

void FlownFlightModel::Fly(const FlownFlight &flight, DatarefStore &store) {
    std::vector<Target> targets;
    for (const FlownDataref &flown : flight.Datarefs) {
        Dataref *ref = store.ByName(flown.Name);
        if (ref == nullptr) throw std::invalid_argument("FlyFlight: no dataref \"" + flown.Name + "\"");
        const bool array = ref->Has(kFloatArrayType | kIntArrayType);
        const bool fits = array ? flown.Element >= 0 && flown.Element < ref->ArraySize() : flown.Element < 0;
        if (!fits) throw std::invalid_argument("FlyFlight: \"" + flown.Name + "\" has no such element");
        targets.push_back({ref, flown.Element, flown.Motion});
    }
    for (const std::vector<double> &key : flight.Keys)
        if (key.size() != targets.size()) throw std::invalid_argument("FlyFlight: a key of the wrong length");
    if (!(flight.KeySeconds > 0.0)) throw std::invalid_argument("FlyFlight: keys must lie apart");
    targets_ = std::move(targets);
    keys_ = flight.Keys;
    start_ = flight.StartSeconds;
    keySeconds_ = flight.KeySeconds;
    touched_.clear();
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
    const double clamped = std::min(std::max(position, 0.0), last);
    std::size_t key = static_cast<std::size_t>(std::floor(clamped + kSameTime / keySeconds_));
    key = std::min(key, keys_.size() - 1);
    const std::size_t next = std::min(key + 1, keys_.size() - 1);
    const double fraction = std::max(0.0, clamped - static_cast<double>(key));
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].ref != nullptr)
            Set(targets_[i], Between(keys_[key][i], keys_[next][i], fraction, targets_[i].motion));
    return touched_;
}

void FlownFlightModel::Forget(const Dataref &ref) {
    for (Target &target : targets_)
        if (target.ref == &ref) target.ref = nullptr;
    touched_.erase(std::remove(touched_.begin(), touched_.end(), &ref), touched_.end());
}

}  // namespace simhost
