// The driver's view of datarefs and diagnostics.
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "host.h"

namespace simhost {
namespace {

// Throws for an unknown name, so a misspelt dataref stops the driver's call instead of reading as
// 0; HasDataref is the way to ask without an exception.
Dataref &Known(const std::string &name, const char *function) {
    Dataref *ref = TheHost().datarefs.ByName(name);
    if (ref == nullptr) throw std::invalid_argument(std::string(function) + ": no dataref \"" + name + "\"");
    return *ref;
}

Dataref &KnownArray(const std::string &name, int type, const char *function) {
    Dataref &ref = Known(name, function);
    if (!ref.Has(type))
        throw std::invalid_argument(std::string(function) + ": \"" + name + "\" is not that kind of array");
    return ref;
}

// Never resizes the dataref: three values into an array of eight replace the first three and leave
// five as they were, and ten values lose their last two.
template <typename T>
void Overwrite(std::vector<T> &array, const std::vector<T> &values) {
    const std::size_t count = std::min(array.size(), values.size());
    std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), array.begin());
}

}  // namespace

void AddDataref(const std::string &name, DatarefType type, int arraySize) {
    Host &host = TheHost();
    host.datarefs.Add(name, TypeBitsOf(type), arraySize);
    // The new dataref is looked up again by name because the model is given the stored object.
    host.model.TookSimulatorValue(*host.datarefs.ByName(name));
}

// The model and the clock must forget the dataref while the reference to it is still valid, so
// both calls come before Remove. An unknown name skips them.
void RemoveDataref(const std::string &name) {
    Host &host = TheHost();
    if (const Dataref *ref = host.datarefs.ByName(name)) {
        host.model.Forget(*ref);
        host.clock.Forget(*ref);
    }
    host.datarefs.Remove(name);
}

// Goes through SetDatarefNumber, so the model hears of the change too, and it throws if the host
// has no such dataref.
void SetPaused(bool paused) { SetDatarefNumber("sim/time/paused", paused ? 1 : 0); }

void SetInReplay(bool inReplay) { SetDatarefNumber("sim/time/is_in_replay", inReplay ? 1 : 0); }

bool HasDataref(const std::string &name) { return TheHost().datarefs.ByName(name) != nullptr; }
std::size_t DatarefCount() { return TheHost().datarefs.Count(); }

int DatarefArraySize(const std::string &name) { return Known(name, "DatarefArraySize").ArraySize(); }

// Asks for every bit of the type, not just one: if a type maps to bits 2 and 4, a dataref with
// only 2 gives 2 against 6, so false.
bool DatarefHasType(const std::string &name, DatarefType type) {
    return (Known(name, "DatarefHasType").types & TypeBitsOf(type)) == TypeBitsOf(type);
}

// One double, scalar, serves the int, float and double types alike, so the caller needn't know
// which the dataref has.
double GetDatarefNumber(const std::string &name) {
    Dataref &ref = Known(name, "GetDatarefNumber");
    if (!ref.Has(kIntType | kFloatType | kDoubleType))
        throw std::invalid_argument("GetDatarefNumber: \"" + name + "\" is an array");
    return ref.scalar;
}

// Returns a copy, so later changes to the dataref don't show in it.
std::vector<float> GetDatarefFloats(const std::string &name) {
    return KnownArray(name, kFloatArrayType, "GetDatarefFloats").floats;
}

std::vector<int> GetDatarefInts(const std::string &name) {
    return KnownArray(name, kIntArrayType, "GetDatarefInts").ints;
}

void SetDatarefNumber(const std::string &name, double value) {
    Dataref &ref = Known(name, "SetDatarefNumber");
    if (!ref.Has(kIntType | kFloatType | kDoubleType))
        throw std::invalid_argument("SetDatarefNumber: \"" + name + "\" is an array");
    ref.StoreScalar(value);
    // Told after the store, so the model finds the new value in the dataref; the array setters
    // keep the same order.
    TheHost().model.TookSimulatorValue(ref);
}

void SetDatarefFloats(const std::string &name, const std::vector<float> &values) {
    Dataref &ref = KnownArray(name, kFloatArrayType, "SetDatarefFloats");
    Overwrite(ref.floats, values);
    TheHost().model.TookSimulatorValue(ref);
}

void SetDatarefInts(const std::string &name, const std::vector<int> &values) {
    Dataref &ref = KnownArray(name, kIntArrayType, "SetDatarefInts");
    Overwrite(ref.ints, values);
    TheHost().model.TookSimulatorValue(ref);
}

// The flight is taken by value and moved on, which leaves the caller's own copy alone.
void FlyFlight(FlownFlight flight) { TheHost().model.Fly(std::move(flight), TheHost().datarefs); }

// These lists are returned by value, so they are snapshots: ask again after more plug-in calls.
std::vector<std::string> DatarefLookups() { return TheHost().diagnostics.Lookups(); }
std::vector<std::string> UnknownDatarefLookups() { return TheHost().diagnostics.UnknownLookups(); }
std::vector<std::string> TypeMismatches() { return TheHost().diagnostics.TypeMismatches(); }
std::vector<DroppedWrite> DroppedWrites() { return TheHost().diagnostics.DroppedWrites(); }
std::vector<std::string> DeprecatedLookups() { return TheHost().diagnostics.DeprecatedLookups(); }

// The functions here reach the host through TheHost(), not HostFor, so they don't record
// themselves as calls.
void RecordCalls(bool on) { TheHost().diagnostics.SetRecording(on); }
std::vector<HostCall> RecordedCalls() { return TheHost().diagnostics.Calls(); }
void ClearRecordedCalls() { TheHost().diagnostics.ClearCalls(); }

std::vector<std::string> Faults() { return TheHost().diagnostics.Faults(); }
std::size_t FaultCount() { return TheHost().diagnostics.Faults().size(); }
std::uint64_t DatarefWriteCount() { return TheHost().diagnostics.Writes(); }

}  // namespace simhost
