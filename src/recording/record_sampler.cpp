/*
 * Turns frames that arrive at uneven times into records on a fixed grid of steps. AddFrame keeps
 * the last frame and the number of the next step, and has BlendRecords mix the two frames for each
 * step that a new frame reaches. BlendRecords walks the field table, asks BlendOf how a field
 * moves and writes the mix into a copy of one frame. Frames have to come in order of time; an
 * earlier one drops the kept state.
 */
#include "recording/record_sampler.h"

#include <cmath>
#include <cstring>

#include "base/conversions.h"

namespace tarnwick {

namespace {

// How a field's values lie between two frames.
enum class Blend { Straight, Turn180, Turn360, Discrete };

struct FieldBlend {
    const char *Name;
    Blend How;
};

// The float fields that step rather than move, and the angles; every other
// float and double moves in a straight line, every integer field steps.
const FieldBlend FieldBlends[] = {
    {"Flaps", Blend::Discrete},
    {"LandingGear", Blend::Discrete},
    {"LandingLight", Blend::Discrete},
    {"OverOuterMarker", Blend::Discrete},
    {"OverMiddleMarker", Blend::Discrete},
    {"OverInnerMarker", Blend::Discrete},
    {"Longitude", Blend::Turn180},
    {"Pitch", Blend::Turn180},
    {"Roll", Blend::Turn180},
    {"MagneticVariation", Blend::Turn180},
    {"HorizonPitch", Blend::Turn180},
    {"HorizonRoll", Blend::Turn180},
    {"Heading", Blend::Turn360},
    {"HPath", Blend::Turn360},
};

// The type is checked first, so an integer field steps even if its name is in the table.
Blend BlendOf(const DataPointField &field) {
    if (field.Type != FieldType::Double && field.Type != FieldType::Float) return Blend::Discrete;
    for (const FieldBlend &blend : FieldBlends)
        if (std::strcmp(blend.Name, field.Name) == 0) return blend.How;
    return Blend::Straight;
}

// A Turn360 angle from 350 to 10 differs by -340, which is 20 the short way, so halfway gives 360,
// folded to 0. A Turn180 angle from 170 to -170 gives 185 at three quarters, folded to -175.
double Between(double from, double to, double fraction, Blend how) {
    if (how == Blend::Straight) return from + (to - from) * fraction;
    const double angle = from + ShortWayDegrees(to - from) * fraction;
    if (how == Blend::Turn360) return angle < 0.0 ? angle + 360.0 : (angle >= 360.0 ? angle - 360.0 : angle);
    return angle < -180.0 || angle >= 180.0 ? ShortWayDegrees(angle) : angle;
}

template <typename T>
void BlendScalar(const unsigned char *from, const unsigned char *to, unsigned char *out, double fraction, Blend how) {
    // Fields are reached by byte offset, so values are copied out and in; reading them through a
    // cast pointer would depend on alignment.
    T a, b;
    std::memcpy(&a, from, sizeof a);
    std::memcpy(&b, to, sizeof b);
    const T value = static_cast<T>(Between(a, b, fraction, how));
    std::memcpy(out, &value, sizeof value);
}

// A frame time this close to a step counts as at the step: the simulator's
// time is a float.
constexpr double kSameTime = 1e-4;

}  // namespace

DataPointValues BlendRecords(const DataPointValues &earlier, const DataPointValues &later, double fraction,
                             DiscreteFrom discrete) {
    DataPointValues out = discrete == DiscreteFrom::Later ? later : earlier;
    const auto *from = reinterpret_cast<const unsigned char *>(&earlier);
    const auto *to = reinterpret_cast<const unsigned char *>(&later);
    auto *into = reinterpret_cast<unsigned char *>(&out);
    for (int f = 0; f < DataPointFieldCount; ++f) {
        const DataPointField &field = DataPointFields[f];
        const Blend how = BlendOf(field);
        // The copy already holds the discrete fields of the chosen frame.
        if (how == Blend::Discrete) continue;
        for (int i = 0; i < field.Count; ++i) {
            const std::size_t at = field.ValueOffset + static_cast<std::size_t>(field.Stride) * i;
            if (field.Type == FieldType::Double)
                BlendScalar<double>(from + at, to + at, into + at, fraction, how);
            else
                BlendScalar<float>(from + at, to + at, into + at, fraction, how);
        }
    }
    return out;
}

void RecordSampler::Reset() {
    hasFrame_ = false;
    started_ = false;
}

void RecordSampler::Interrupt() { Reset(); }

void RecordSampler::AddFrame(double seconds, const DataPointValues &values, std::vector<DataPointValues> &out) {
    if (hasFrame_ && seconds < frameSeconds_) Reset();
    if (!started_) {
        // The first step at or after this frame; one at the frame is the frame.
        nextStep_ = static_cast<long long>(std::ceil((seconds - kSameTime) / Step));
        started_ = true;
        if (std::fabs(nextStep_ * Step - seconds) <= kSameTime) {
            out.push_back(values);
            ++nextStep_;
        }
    } else {
        // With steps of 0.04 s, frames at 10.01 and 10.05 s take in step 251, at 10.04 s, with a
        // fraction of 0.03 / 0.04 = 0.75. A slow frame can pass several steps and appends a record
        // for each.
        for (double at = nextStep_ * Step; at <= seconds + kSameTime; at = ++nextStep_ * Step) {
            const double span = seconds - frameSeconds_;
            double fraction = span > 0.0 ? (at - frameSeconds_) / span : 1.0;
            // kSameTime lets a step lie just after the new frame, where the fraction would exceed
            // 1 and overshoot its values.
            fraction = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
            out.push_back(BlendRecords(frame_, values, fraction, DiscreteFrom::Later));
        }
    }
    frame_ = values;
    frameSeconds_ = seconds;
    hasFrame_ = true;
}

}  // namespace tarnwick
