// Datarefs through the C ABI: the published catalogue with its types, null
// and junk handles, array clipping, the call record and lookups.
#include <XPLMDataAccess.h>
#include <XPLMUtilities.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

using simhost::DatarefType;

// The size is 1 for single values and the element count for arrays.
struct Published {
    const char *name;
    DatarefType type;
    int size;
};

// One or more of every kind the simulator publishes, and the odd names.
const Published kPublished[] = {
    {"sim/flightmodel/position/local_x", DatarefType::FloatAndDouble, 1},
    {"sim/flightmodel/position/elevation", DatarefType::FloatAndDouble, 1},
    {"sim/flightmodel/position/latitude", DatarefType::FloatAndDouble, 1},
    {"sim/flightmodel/position/lat_ref", DatarefType::Float, 1},
    {"sim/flightmodel/position/psi", DatarefType::Float, 1},
    {"sim/joystick/FC_hdng", DatarefType::Float, 1},
    {"sim/flightmodel/misc/h_ind", DatarefType::Float, 1},
    {"sim/cockpit/switches/auto_brake_settings", DatarefType::Int, 1},
    {"sim/cockpit/misc/over_inner_marker", DatarefType::Int, 1},
    {"sim/weather/barometer_current_inhg", DatarefType::Float, 1},
    {"sim/flightmodel/parts/nrml_force", DatarefType::FloatArray, 73},
    {"sim/aircraft/weight/m_jettison", DatarefType::Float, 1},
    {"sim/operation/override/override_planepath", DatarefType::IntArray, 20},
    {"sim/operation/override/override_joystick_roll", DatarefType::Int, 1},
    {"sim/flightmodel/engine/POINT_thrust", DatarefType::FloatArray, 8},
    {"sim/flightmodel/engine/ENGN_N1_", DatarefType::FloatArray, 8},
    {"sim/flightmodel/engine/POINT_pitch_deg", DatarefType::FloatArray, 8},
    {"sim/aircraft/parts/acf_gear_deploy", DatarefType::FloatArray, 10},
    {"sim/cockpit/switches/gear_handle_status", DatarefType::Int, 1},
    {"sim/cockpit/electrical/landing_lights_on", DatarefType::Int, 1},
    {"sim/cockpit/switches/EFIFS_shows_weather", DatarefType::Int, 1},
    {"sim/cockpit/pressure/bleed_air_mode", DatarefType::Int, 1},
    {"sim/cockpit/electrical/generator_on", DatarefType::IntArray, 8},
    {"sim/cockpit/engine/inverter_on", DatarefType::IntArray, 2},
    {"sim/cockpit/engine/fuel_pump_on", DatarefType::IntArray, 8},
    {"sim/graphics/colors/menu_hilite_rgb", DatarefType::FloatArray, 3},
    {"sim/graphics/colors/list_text_rgb", DatarefType::FloatArray, 3},
    {"sim/graphics/misc/cockpit_light_level_g", DatarefType::Float, 1},
};

// Each row makes exactly one call of the wrong type, besides those that fit. That is what lets the
// total at the end be compared with the number of rows, so a new case must keep to one mismatch.
TEST(PublishedDatarefs, HaveTheirTypeAndSizeAndRefuseOtherTypes) {
    for (const Published &ref : kPublished) {
        SCOPED_TRACE(ref.name);
        XPLMDataRef handle = XPLMFindDataRef(ref.name);
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(simhost::DatarefHasType(ref.name, ref.type));
        EXPECT_EQ(simhost::DatarefArraySize(ref.name), ref.size);
        switch (ref.type) {
        case DatarefType::Int:
            XPLMSetDatai(handle, 3);
            EXPECT_EQ(XPLMGetDatai(handle), 3);
            // The stored 3 isn't converted: a read of the wrong type gives 0 and is recorded as a
            // mismatch.
            EXPECT_EQ(XPLMGetDataf(handle), 0.0f);
            break;
        case DatarefType::Float:
            XPLMSetDataf(handle, 2.5f);
            EXPECT_EQ(XPLMGetDataf(handle), 2.5f);
            // A plain float doesn't answer to double either, which sets it apart from the
            // FloatAndDouble rows.
            EXPECT_EQ(XPLMGetDatad(handle), 0.0);
            break;
        case DatarefType::FloatAndDouble:
            XPLMSetDatad(handle, 1234567.123456789);
            // The double comes back with all its digits, so the value can't have been kept as a
            // float. The float read below gets the same number rounded to float, and the int read
            // is the mismatch.
            EXPECT_EQ(XPLMGetDatad(handle), 1234567.123456789);
            EXPECT_EQ(XPLMGetDataf(handle), 1234567.123456789f);
            EXPECT_EQ(XPLMGetDatai(handle), 0);
            break;
        case DatarefType::FloatArray:
            // A null buffer asks for the array's size and copies nothing.
            EXPECT_EQ(XPLMGetDatavf(handle, nullptr, 0, 0), ref.size);
            EXPECT_EQ(XPLMGetDatavi(handle, nullptr, 0, 0), 0);
            break;
        case DatarefType::IntArray:
            EXPECT_EQ(XPLMGetDatavi(handle, nullptr, 0, 0), ref.size);
            // Reading an array as a single value is a mismatch too, not a read of its first
            // element.
            EXPECT_EQ(XPLMGetDataf(handle), 0.0f);
            break;
        // No row has this type; the case completes the switch. A row that used it would need a
        // mismatching call here to keep the total right.
        case DatarefType::Double: break;
        }
    }
    // The exact total also requires that no mismatches are left over when the test starts.
    EXPECT_EQ(simhost::TypeMismatches().size(), std::size(kPublished));
    EXPECT_TRUE(simhost::UnknownDatarefLookups().empty());
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST(PublishedDatarefs, TypeMismatchesNameTheCallAndTheDataref) {
    XPLMDataRef theta = XPLMFindDataRef("sim/flightmodel/position/theta");
    XPLMSetDataf(theta, 4.0f);
    // The dataref is a float, so this write must be refused. The 4 from the call before has to
    // survive it.
    XPLMSetDatai(theta, 9);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/theta"), 4.0);
    ASSERT_EQ(simhost::TypeMismatches().size(), 1u);
    // A substring search, so the entry may hold more text than the call and the name.
    EXPECT_NE(simhost::TypeMismatches()[0].find("XPLMSetDatai sim/flightmodel/position/theta"), std::string::npos);
}

TEST(NullHandles, GetsReturnZeroAndSetsDoNothing) {
    float floats[4] = {1, 2, 3, 4};
    int ints[4] = {1, 2, 3, 4};
    XPLMSetDatai(nullptr, 1);
    XPLMSetDataf(nullptr, 1.0f);
    XPLMSetDatad(nullptr, 1.0);
    XPLMSetDatavf(nullptr, floats, 0, 4);
    XPLMSetDatavi(nullptr, ints, 0, 4);
    EXPECT_EQ(XPLMGetDatai(nullptr), 0);
    EXPECT_EQ(XPLMGetDataf(nullptr), 0.0f);
    EXPECT_EQ(XPLMGetDatad(nullptr), 0.0);
    // A null handle returns a count of 0 and leaves the buffer alone, which the check on the last
    // element confirms.
    EXPECT_EQ(XPLMGetDatavf(nullptr, floats, 0, 4), 0);
    EXPECT_EQ(XPLMGetDatavi(nullptr, nullptr, 0, 4), 0);
    EXPECT_FLOAT_EQ(floats[3], 4.0f);
    // Null handles are neither faults nor mismatches, unlike the junk handles tested further down.
    EXPECT_TRUE(simhost::Faults().empty());
    EXPECT_TRUE(simhost::TypeMismatches().empty());
}

// The copied field is the expected element count for an array of 8. Offset 6 with count 5 leaves 8
// - 6 = 2, and offset 8 leaves none. A negative offset or count copies nothing at all, so -1 with
// 3 gives 0, not 2.
struct ClipCase {
    int offset, count, copied;
};

// An 8-element array.
const ClipCase kClipCases[] = {
    {0, 8, 8}, {0, 100, 8}, {6, 5, 2}, {7, 1, 1}, {8, 1, 0}, {-1, 3, 0}, {2, -1, 0}, {0, 0, 0},
};

TEST(ArrayAccess, ReadsAndWritesAreClippedToTheArray) {
    const char *name = "sim/flightmodel/engine/ENGN_thro";
    XPLMDataRef handle = XPLMFindDataRef(name);
    for (const ClipCase &clip : kClipCases) {
        SCOPED_TRACE(testing::Message() << "offset " << clip.offset << " count " << clip.count);
        const std::vector<float> before = {1, 2, 3, 4, 5, 6, 7, 8};
        // Refilled for each case, so a write from the case before can't hide or cause a
        // difference.
        simhost::SetDatarefFloats(name, before);
        // Buffers as big as the call claims; a guard value past what may be touched.
        std::vector<float> values(static_cast<std::size_t>(std::max(clip.count, 0)) + 1, -5.0f);
        XPLMSetDatavf(handle, values.data(), clip.offset, clip.count);
        std::vector<float> expected = before;
        // For offset 6 and 2 copied, elements 6 and 7 become -5 and the rest keep their values.
        // With 0 copied the loop doesn't run, so a negative offset is never used as an index.
        for (int i = 0; i < clip.copied; ++i) expected[static_cast<std::size_t>(clip.offset + i)] = -5.0f;
        EXPECT_EQ(simhost::GetDatarefFloats(name), expected);

        // One element longer than the count asked for, so there is an untouched element to check
        // even when everything is copied: 8 copied leaves index 8 of 9.
        std::vector<float> out(values.size(), 99.0f);
        EXPECT_EQ(XPLMGetDatavf(handle, out.data(), clip.offset, clip.count), clip.copied);
        // The element just after the copied ones must still hold the filler, which shows that the
        // read stopped where its return value says.
        EXPECT_EQ(out[static_cast<std::size_t>(clip.copied)], 99.0f);
    }
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST(ArrayAccess, IntArraysCopyTheRangeAskedFor) {
    XPLMDataRef handle = XPLMFindDataRef("sim/operation/override/override_planepath");
    int on[8] = {1, 0, 0, 0, 0, 0, 0, 1};
    XPLMSetDatavi(handle, on, 0, 8);
    int out[3] = {};
    // Elements 6, 7 and 8 are read: two from the write above, of which the last is 1, and one
    // beyond it that was never set.
    EXPECT_EQ(XPLMGetDatavi(handle, out, 6, 3), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);
    // Writing 8 elements into an array of 20 doesn't shorten it.
    EXPECT_EQ(simhost::GetDatarefInts("sim/operation/override/override_planepath").size(), 20u);
}

// The record holds calls made between the two RecordCalls switches, in order. Gets, null handles
// and failed lookups are included, not just writes that took effect.
TEST(CallRecord, HoldsEveryHostCallWithTheDatarefAndValuesWritten) {
    XPLMDataRef thrust = XPLMFindDataRef("sim/flightmodel/engine/POINT_thrust");
    XPLMDataRef pitch = XPLMFindDataRef("sim/flightmodel/position/theta");
    XPLMSetDataf(pitch, 1.0f);  // before recording: not listed
    simhost::RecordCalls(true);
    float values[3] = {10, 20, 30};
    // The array has 8 elements, so from offset 6 only 10 and 20 fit. The record keeps the count as
    // asked, 3, but lists the two values that were written.
    XPLMSetDatavf(thrust, values, 6, 3);
    XPLMSetDataf(pitch, 7.5f);
    XPLMGetDataf(nullptr);
    XPLMDebugString("hello\n");
    XPLMFindDataRef("sim/nothing");
    simhost::RecordCalls(false);
    // Made after recording stopped, so it must not appear as a sixth entry.
    XPLMSetDataf(pitch, 2.0f);

    const std::vector<simhost::HostCall> calls = simhost::RecordedCalls();
    // An assertion rather than an expectation, because the checks below index into the list and
    // must not run on a shorter one.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Function, "XPLMSetDatavf");
    EXPECT_EQ(calls[0].Dataref, "sim/flightmodel/engine/POINT_thrust");
    EXPECT_EQ(calls[0].Offset, 6);
    EXPECT_EQ(calls[0].Count, 3);
    EXPECT_EQ(calls[0].Values, (std::vector<double>{10, 20}));  // the third lies past the end
    EXPECT_EQ(calls[1].Function, "XPLMSetDataf");
    EXPECT_EQ(calls[1].Values, std::vector<double>{7.5});
    EXPECT_EQ(calls[2].Function, "XPLMGetDataf");
    // A null handle has no dataref to name, so the entry is kept with an empty name.
    EXPECT_EQ(calls[2].Dataref, "");
    EXPECT_EQ(calls[3].Function, "XPLMDebugString");
    EXPECT_EQ(calls[4].Function, "XPLMFindDataRef");
    EXPECT_EQ(calls[4].Dataref, "sim/nothing");  // the name looked up, known or not

    // Switching recording off keeps the entries; they go when cleared.
    simhost::ClearRecordedCalls();
    EXPECT_TRUE(simhost::RecordedCalls().empty());
}

TEST(Lookups, UnknownNamesGiveNullAndAreListedInOrder) {
    EXPECT_EQ(XPLMFindDataRef("sim/nothing/b"), nullptr);
    EXPECT_NE(XPLMFindDataRef("sim/flightmodel/position/phi"), nullptr);
    EXPECT_EQ(XPLMFindDataRef("sim/nothing/a"), nullptr);
    EXPECT_EQ(XPLMFindDataRef("sim/nothing/b"), nullptr);
    // The published name is spelled EFIFS, as in the table above, so this spelling must count as
    // unknown.
    EXPECT_EQ(XPLMFindDataRef("sim/cockpit/switches/EFIS_shows_weather"), nullptr);
    // Repeated names are listed each time, so the second lookup of b appears again after a.
    EXPECT_EQ(simhost::UnknownDatarefLookups(),
              (std::vector<std::string>{"sim/nothing/b", "sim/nothing/a", "sim/nothing/b",
                                        "sim/cockpit/switches/EFIS_shows_weather"}));
    // This list holds known and unknown names alike: four failed lookups and the one that
    // succeeded, which stands second.
    EXPECT_EQ(simhost::DatarefLookups().size(), 5u);
    EXPECT_EQ(simhost::DatarefLookups()[1], "sim/flightmodel/position/phi");
}

TEST(Faults, JunkHandlesAreReportedAndNeverUsed) {
    int local = 5;
    // A non-null pointer that never came from a lookup. It points to a real int, so a write
    // through it would show up as a change to local.
    XPLMDataRef junk = &local;
    float out[2] = {3, 3};
    XPLMSetDatai(junk, 7);
    EXPECT_EQ(XPLMGetDatai(junk), 0);
    EXPECT_EQ(XPLMGetDatavf(junk, out, 0, 2), 0);
    XPLMSetDatavf(junk, out, 0, 2);
    EXPECT_EQ(local, 5);
    EXPECT_EQ(out[0], 3.0f);
    // One fault for each of the four calls, gets as well as sets.
    ASSERT_EQ(simhost::Faults().size(), 4u);
    EXPECT_NE(simhost::Faults()[0].find("XPLMSetDatai: junk dataref handle"), std::string::npos);
}

TEST(Faults, HandlesOfARemovedDatarefAreJunkAndLaterLookupsGiveNull) {
    const char *name = "sim/cockpit/misc/over_outer_marker";
    // Looked up while the dataref still exists, so the handle is valid at first and turns to junk
    // with the removal.
    XPLMDataRef handle = XPLMFindDataRef(name);
    simhost::RemoveDataref(name);
    EXPECT_FALSE(simhost::HasDataref(name));
    XPLMSetDatai(handle, 1);
    EXPECT_EQ(XPLMGetDatai(handle), 0);
    // One fault for the set and one for the get. The text still has the removed dataref's name, so
    // a stale handle can be traced to its source.
    ASSERT_EQ(simhost::Faults().size(), 2u);
    EXPECT_NE(simhost::Faults()[0].find(name), std::string::npos);
    EXPECT_EQ(XPLMFindDataRef(name), nullptr);
    // The first lookup succeeded, so the name is listed once, for the lookup after the removal.
    EXPECT_EQ(simhost::UnknownDatarefLookups(), std::vector<std::string>{name});
}

TEST(Driver, AddsAndSetsDatarefsByTheirOwnType) {
    simhost::AddDataref("test/count", DatarefType::Int);
    simhost::AddDataref("test/levels", DatarefType::FloatArray, 4);
    simhost::SetDatarefNumber("test/count", 7.9);
    // The driver takes a double, and the int dataref keeps 7 of 7.9: the fraction is cut off, not
    // rounded to 8.
    EXPECT_EQ(XPLMGetDatai(XPLMFindDataRef("test/count")), 7);
    simhost::SetDatarefFloats("test/levels", {0.5f, 0.25f});
    // Two values given to an array of 4 fill the first two elements, and the others read as 0.
    EXPECT_EQ(simhost::GetDatarefFloats("test/levels"), (std::vector<float>{0.5f, 0.25f, 0, 0}));
    simhost::SetDatarefNumber("sim/flightmodel/position/psi", 0.1);
    // The dataref stores a float, so 0.1 comes back as the nearest float widened to double, which
    // differs from the double 0.1.
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/position/psi"), static_cast<double>(0.1f));
    // The driver's getters throw where the C calls return 0: for an unknown name, for an array
    // read as a number and for a float array read as ints.
    EXPECT_THROW(simhost::GetDatarefNumber("test/none"), std::invalid_argument);
    EXPECT_THROW(simhost::GetDatarefNumber("test/levels"), std::invalid_argument);
    EXPECT_THROW(simhost::GetDatarefInts("test/levels"), std::invalid_argument);
}

}  // namespace

namespace {

// The write count goes up once for every set call, recorded or not and null
// handles included, and never for a get.
TEST(DatarefWriteCount, CountsEverySetAndNoGet) {
    XPLMDataRef pitch = XPLMFindDataRef("sim/flightmodel/position/theta");
    XPLMDataRef n1 = XPLMFindDataRef("sim/flightmodel/engine/ENGN_N1_");
    // The test compares against a starting value, so writes counted earlier don't matter.
    const std::uint64_t before = simhost::DatarefWriteCount();
    float values[8] = {};
    XPLMSetDataf(pitch, 1.0f);
    XPLMSetDatavf(n1, values, 0, 8);
    XPLMSetDatai(nullptr, 1);
    XPLMSetDatad(nullptr, 1.0);
    XPLMGetDataf(pitch);
    XPLMGetDatavf(n1, values, 0, 8);
    // Two sets on real handles and two on null make 4. The array write adds one, not one for each
    // of its 8 values.
    EXPECT_EQ(simhost::DatarefWriteCount() - before, 4u);
}

}  // namespace
