// The recorder's pure core: a record made into a frame, written through the
// read-back table as a simulator of each kind holds it, and read back comes
// back whole; the sampler's records lie at exact 0.04 s steps between the
// frames around them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/conversions.h"
#include "playback/simulator_frame.h"
#include "recording/readback_datarefs.h"
#include "recording/record_sampler.h"

namespace tarnwick {
namespace {

// Checks the recorder's two halves without a simulator. The first tests fill a record, turn it
// into a frame with MakeFrame, read the frame out as dataref values, drop what the simulator kind
// lacks, and compare the rebuilt record field by field. The later ones feed RecordSampler frames
// from a synthetic flight whose true value is known at any time, so each record can be checked
// against the formula. The limits and readings here must be the same on the way out and back,
// since both conversions scale by them.
constexpr AircraftLimits kLimits = {10.0f, 8.0f, 20.0f, 15.0f, 30.0f};
constexpr HostReadings kReadings = {0.9f, -1.0f, false, 0.0};

// Every scalar of the record distinct, within what the record can hold:
// whole switches and detents, the airspeed written last, no reserved value.
DataPointValues DistinctRecord() {
    DataPointValues r{};
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    int k = 1;
    // k advances once per array element, not once per field, so two swapped elements or engines
    // show up as well as two swapped fields.
    for (int f = 0; f < DataPointFieldCount; ++f) {
        const DataPointField &field = DataPointFields[f];
        for (int i = 0; i < field.Count; ++i, ++k) {
            unsigned char *at = bytes + field.ValueOffset + static_cast<std::size_t>(field.Stride) * i;
            const double value = 1.0 + 0.37 * k;
            // Fields are reached by byte offset, so memcpy stores them without a typed pointer
            // into the record.
            if (field.Type == FieldType::Double) std::memcpy(at, &value, sizeof value);
            if (field.Type == FieldType::Float) {
                const float single = static_cast<float>(value);
                std::memcpy(at, &single, sizeof single);
            }
            if (field.Type == FieldType::Int32) {
                const std::int32_t whole = k;
                std::memcpy(at, &whole, sizeof whole);
            }
        }
    }
    // These assignments must follow the loop, which would otherwise overwrite them with its
    // running values.
    r.ReservedDouble = 0.0;
    r.Airspeed = r.IndicatedAirspeed;
    r.Flaps = 15.0f;
    r.LandingGear = 0.5f;
    r.LandingLight = 1.0f;
    r.AutoBrake = 3;
    r.EngineType = 0;
    r.EngineCount = 2;
    r.SpoilerArm = 0;
    r.OverOuterMarker = 1.0f;
    r.OverMiddleMarker = 0.0f;
    r.OverInnerMarker = 1.0f;
    r.Engine[1].Throttle = -0.25f;  // reverse
    return r;
}

// What a simulator of that kind holds after the frame is written: only the
// table's rows it has reach the read-back.
FrameReadBack ThroughTheSimulator(const FrameReadBack &written, bool xplane12) {
    // Starts zeroed, so a value whose row is skipped below reads back as zero instead of keeping
    // what was written.
    FrameReadBack read{};
    // The two flags are copied by hand because the loop carries over only values that have a table
    // row.
    read.CelsiusTemperatures = written.CelsiusTemperatures;
    read.ArmedSpeedBrakeShown = written.ArmedSpeedBrakeShown;
    for (int r = 0; r < ReadBackDatarefCount; ++r) {
        const ReadBackDataref &row = ReadBackDatarefs[r];
        if (ReadBackName(row, xplane12) == nullptr) continue;
        for (int i = 0; i < row.Count; ++i) SetReadBackValue(read, row, i, ReadBackValue(written, row, i));
    }
    return read;
}

void ExpectSameRecord(const DataPointValues &expected, const DataPointValues &actual) {
    const auto *a = reinterpret_cast<const unsigned char *>(&expected);
    const auto *b = reinterpret_cast<const unsigned char *>(&actual);
    for (int f = 0; f < DataPointFieldCount; ++f) {
        const DataPointField &field = DataPointFields[f];
        for (int i = 0; i < field.Count; ++i) {
            SCOPED_TRACE(std::string(field.Name) + "[" + std::to_string(i) + "]");
            const std::size_t at = field.ValueOffset + static_cast<std::size_t>(field.Stride) * i;
            if (field.Type == FieldType::Double) {
                double x, y;
                std::memcpy(&x, a + at, sizeof x);
                std::memcpy(&y, b + at, sizeof y);
                // The tolerance is relative, so an expected zero must come back as exactly zero.
                EXPECT_NEAR(x, y, 1e-9 * std::fabs(x));
            } else if (field.Type == FieldType::Float) {
                float x, y;
                std::memcpy(&x, a + at, sizeof x);
                std::memcpy(&y, b + at, sizeof y);
                EXPECT_NEAR(x, y, 2e-6f * std::fabs(x));
            } else {
                EXPECT_EQ(0, std::memcmp(a + at, b + at, static_cast<std::size_t>(FieldTypeSize(field.Type))));
            }
        }
    }
}

struct SimulatorKind {
    const char *Name;
    bool XPlane12, XPlane11OrLater;
};

TEST(RecordReadBackTest, EveryFieldComesBackThroughTheSimulatorsDatarefs) {
    const SimulatorKind kinds[] = {{"older", false, false}, {"xp11", false, true}, {"xp12", true, true}};
    for (const SimulatorKind &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        DataPointValues record = DistinctRecord();
        // The expected record is zeroed too, because the skipped rows leave zeros in the
        // read-back.
        if (kind.XPlane12) record.AntiIceOn = record.EfisMapMode = record.BleedAirOn = 0;  // 12 has none of them
        const FrameReadBack written =
            ReadBackOfFrame(MakeFrame(record, kLimits, kReadings), kind.XPlane12, kind.XPlane11OrLater);
        const FrameReadBack read = ThroughTheSimulator(written, kind.XPlane12);
        ExpectSameRecord(record, RecordFromReadBack(read, kLimits, kReadings));
    }
}

TEST(RecordReadBackTest, AnArmedSpeedBrakeAndTheFlapDetentsComeBack) {
    DataPointValues record = DistinctRecord();
    record.SpoilerArm = 1;
    // With the lever at zero, the armed state has to survive by itself.
    record.SpoilerCtrl = 0.0f;
    for (float detent : {0.0f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 25.0f, 30.0f, 40.0f}) {
        record.Flaps = detent;
        const FrameReadBack written = ReadBackOfFrame(MakeFrame(record, kLimits, kReadings), true, true);
        const DataPointValues back = RecordFromReadBack(written, kLimits, kReadings);
        // The comparison is exact although the frame carries flaps as a ratio: 30 degrees travels
        // as 0.75 and must return as 30, not as a value close to it.
        EXPECT_EQ(back.Flaps, detent);
        EXPECT_EQ(back.SpoilerArm, 1);
    }
}

// Latitude and heading are linear in time, so blending two frames should give the formula's value
// at any moment between them. Heading passes north after 3.33 s, and the flaps and battery switch
// at exactly 1 s.
DataPointValues At(double seconds) {
    DataPointValues r{};
    r.Latitude = 47.0 + seconds * 1e-4;
    r.Heading = static_cast<float>(std::fmod(350.0 + 3.0 * seconds, 360.0));
    r.Flaps = seconds < 1.0 ? 0.0f : 10.0f;
    r.BatteryOn = seconds < 1.0 ? 0 : 1;
    return r;
}

// Frames at fps for seconds, from start.
std::vector<DataPointValues> Sample(RecordSampler &sampler, int fps, double start, double seconds) {
    std::vector<DataPointValues> out;
    for (int frame = 0; frame <= static_cast<int>(seconds * fps); ++frame) {
        // Time is computed from the frame number rather than summed, so rounding does not build up
        // over the run.
        const double t = start + static_cast<double>(frame) / fps;
        sampler.AddFrame(static_cast<float>(t), At(t), out);
    }
    return out;
}

TEST(RecordSamplerTest, RecordsLieAtExactStepsOfTheSimulatorsTimeAtAnyFrameRate) {
    // At 20 frames a second a frame lasts 0.05 s, longer than a step, so one interval can hold two
    // records; at 144 most intervals hold none.
    for (int fps : {30, 60, 144, 20}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        RecordSampler sampler;
        const std::vector<DataPointValues> records = Sample(sampler, fps, 0.5, 10.0);
        // Steps 0.52 to 10.48 lie within 0.5 to 10.5 s, which makes 250; one either way is allowed
        // for rounding at the ends.
        ASSERT_NEAR(static_cast<double>(records.size()), 250.0, 1.0);
        for (std::size_t k = 0; k < records.size(); ++k) {
            const double t = 0.52 + 0.04 * static_cast<double>(k);  // the first step at or after 0.5 s
            const DataPointValues expected = At(t);
            ASSERT_NEAR(records[k].Latitude, expected.Latitude, 1e-9) << "record " << k;
            // The difference is taken the short way, so 359.9999 against 0.0001 counts as close.
            ASSERT_NEAR(ShortWayDegrees(records[k].Heading - expected.Heading), 0.0, 1e-3) << "record " << k;
            // Discrete values from the frame at or after the step.
            const double later = std::ceil((t - 1e-4) * fps) / fps;
            // Frames fall on whole multiples of 1/fps, so rounding up finds the later one. At 20
            // frames a second the step at 0.96 s gives 19.198, hence frame 20 at 1.0 s, where the
            // battery is already on. The 1e-4 keeps a step that lies on a frame from rounding up
            // to the next.
            ASSERT_EQ(records[k].BatteryOn, At(later).BatteryOn) << "record " << k;
            ASSERT_EQ(records[k].Flaps, At(later).Flaps) << "record " << k;
        }
    }
}

TEST(RecordSamplerTest, AnInterruptionRecordsNothingUntilTheNextFrame) {
    RecordSampler sampler;
    std::vector<DataPointValues> out;
    for (int frame = 0; frame <= 60; ++frame) sampler.AddFrame(frame / 60.0, At(frame / 60.0), out);
    const std::size_t beforePause = out.size();
    // Without this the steps from 1.04 to 5.96 s would lie between two consecutive frames and
    // could be filled with invented records.
    sampler.Interrupt();
    // Paused for 5 s: the simulator's time ran on, then frames again.
    for (int frame = 360; frame <= 420; ++frame) sampler.AddFrame(frame / 60.0, At(frame / 60.0), out);
    // Steps 0.00 to 1.00 s with both ends counted; the second run, 6.00 to 7.00 s, gives as many.
    EXPECT_EQ(beforePause, 26u);
    EXPECT_EQ(out.size() - beforePause, 26u);
    EXPECT_NEAR(out[beforePause].Latitude, At(6.0).Latitude, 1e-9);
}

TEST(RecordBlendTest, AnglesTurnTheShortWayAndDiscreteFieldsComeFromTheOneNamed) {
    DataPointValues a{}, b{};
    a.Heading = 350.0f;
    b.Heading = 10.0f;
    a.Longitude = 179.0;
    b.Longitude = -179.0;
    a.Roll = -170.0f;
    b.Roll = 170.0f;
    a.LandingGear = 0.0f;
    b.LandingGear = 1.0f;
    const DataPointValues later = BlendRecords(a, b, 0.75, DiscreteFrom::Later);
    // From 350 the short way to 10 is +20, and three quarters of it reaches 365, which wraps to 5.
    // Longitude likewise goes 179 + 1.5 to -179.5, and roll goes -170 - 15 to 175.
    EXPECT_NEAR(later.Heading, 5.0f, 1e-4);
    EXPECT_NEAR(later.Longitude, -179.5, 1e-9);
    EXPECT_NEAR(later.Roll, 175.0f, 1e-4);
    EXPECT_EQ(later.LandingGear, 1.0f);
    // The fraction is nearer to b, yet the gear is a's: the argument decides, not the fraction.
    EXPECT_EQ(BlendRecords(a, b, 0.75, DiscreteFrom::Earlier).LandingGear, 0.0f);
}

}  // namespace
}  // namespace tarnwick
