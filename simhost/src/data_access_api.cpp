// XPLMDataAccess: every get and set accepts a null handle; a junk handle or a
// type the dataref does not have is noticed and does nothing. In the X-Plane
// profiles a write to a read-only dataref, or of the wrong type, is dropped
// as the simulator drops it, and a look-up of a deprecated dataref is logged.
#include <XPLMDataAccess.h>

#include <string>
#include <utility>
#include <vector>

#include "host.h"

namespace simhost {
namespace {

// Used only to word messages; a type without a case of its own reads as "int array".
const char *TypeName(int type) {
    switch (type) {
    case kIntType: return "int";
    case kFloatType: return "float";
    case kDoubleType: return "double";
    case kFloatArrayType: return "float array";
    default: return "int array";
    }
}

enum class Access { Read, Write };

// Playback makes hundreds of calls a frame: a call is built only when the
// record is on.
void RecordCall(Host &host, const char *function, XPLMDataRef handle, const Dataref *ref,
                std::vector<double> values = {}, int offset = 0, int count = 0) {
    HostCall call;
    call.Function = function;
    // A known dataref is recorded by name and an unknown handle as "<junk>"; for a null handle the
    // name is left unset.
    if (ref != nullptr) {
        call.Dataref = ref->name;
    } else if (handle != nullptr) {
        call.Dataref = "<junk>";
    }
    call.Values = std::move(values);
    call.Offset = offset;
    call.Count = count;
    host.diagnostics.Record(std::move(call));
}

void Drop(Host &host, const Dataref &ref, DroppedWrite *&count, const char *reason) {
    // count refers to the pointer kept in the dataref itself, one for each reason. The first drop
    // fetches the record and later ones only add to it, so the record must stay at its address as
    // long as the dataref points to it.
    if (count == nullptr) count = host.diagnostics.DropWrite(ref.name, reason);
    ++count->Count;
}

// Why there is nothing to do: a junk handle, a wrong type, a write the
// simulator drops. Kept out of the path every good call takes.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
Dataref *
Refuse(Host &host, const char *function, XPLMDataRef handle, Dataref *ref, int type, Access access) {
    // The order of the tests decides the reason given: a write of the wrong type to a read-only
    // dataref counts as a wrong type, not as read-only.
    if (ref == nullptr) {
        // Tells a handle that was once valid from one that was not, so that the fault can name the
        // removed dataref.
        const std::string removed = host.datarefs.RemovedName(handle);
        host.diagnostics.Fault(std::string(function) + ": " +
                               (removed.empty() ? "junk dataref handle " + HandleText(handle)
                                                : "handle of the removed dataref \"" + removed + "\""));
    } else if (!ref->Has(type)) {
        host.diagnostics.TypeMismatch(std::string(function) + " " + ref->name + " (not " + TypeName(type) + ")");
        // The mismatch is reported for reads and writes alike, but only a write in a strict
        // profile is also counted as dropped.
        if (access == Access::Write && host.Strict()) Drop(host, *ref, ref->droppedWrongType, kWrongType);
    } else {
        // Only writes get here, because Target lets a read of the right type through.
        Drop(host, *ref, ref->droppedReadOnly, kReadOnly);
    }
    return nullptr;
}

// The dataref to work on, or null when there is nothing to do (null handle,
// junk handle, wrong type, a write the simulator drops).
inline Dataref *Target(Host &host, const char *function, XPLMDataRef handle, int type, Access access) {
    // A null handle is accepted silently: no fault, and nothing counted as dropped.
    if (handle == nullptr) return nullptr;
    Dataref *ref = host.datarefs.ByHandle(handle);
    // One condition covers all good calls, so they avoid the message building in Refuse.
    if (ref != nullptr && ref->Has(type) && (access == Access::Read || ref->writable)) return ref;
    return Refuse(host, function, handle, ref, type, access);
}

inline Dataref *Reading(const char *function, XPLMDataRef handle, int type) {
    Host &host = TheHost();
    // Recorded before Target judges the handle, so refused reads appear in the record too.
    if (host.diagnostics.Recording()) RecordCall(host, function, handle, host.datarefs.ByHandle(handle));
    return Target(host, function, handle, type, Access::Read);
}

inline Dataref *Writing(const char *function, XPLMDataRef handle, int type, double value) {
    Host &host = TheHost();
    // Counts attempts: a write that Target then refuses is included.
    host.diagnostics.CountWrite();
    if (host.diagnostics.Recording()) RecordCall(host, function, handle, host.datarefs.ByHandle(handle), {value});
    return Target(host, function, handle, type, Access::Write);
}

// The member pointer picks which of the dataref's vectors to read and must fit the type passed
// with it, since only the type is checked.
template <typename T>
int GetArray(const char *function, XPLMDataRef handle, int type, std::vector<T> Dataref::*values, T *out, int offset,
             int max) {
    Host &host = TheHost();
    if (host.diagnostics.Recording())
        RecordCall(host, function, handle, host.datarefs.ByHandle(handle), {}, offset, max);
    Dataref *ref = Target(host, function, handle, type, Access::Read);
    if (ref == nullptr) return 0;
    const std::vector<T> &array = ref->*values;
    // A null buffer asks for the array's length; offset and max play no part in the answer.
    if (out == nullptr) return static_cast<int>(array.size());
    // Limits the copy to elements that exist: with 8 elements and an offset of 6, only 6 and 7 can
    // be read. The return value is the number copied, not the length.
    const int count = ClippedCount(static_cast<int>(array.size()), offset, max);
    for (int i = 0; i < count; ++i) out[i] = array[static_cast<std::size_t>(offset + i)];
    return count;
}

// Works like GetArray in the other direction, but must know how many elements it will take before
// it can record the call.
template <typename T>
void SetArray(const char *function, XPLMDataRef handle, int type, std::vector<T> Dataref::*values, const T *in,
              int offset, int count) {
    Host &host = TheHost();
    host.diagnostics.CountWrite();
    Dataref *ref = Target(host, function, handle, type, Access::Write);
    // Elements beyond the published length are cut off.
    int taken = ref != nullptr ? ClippedCount(static_cast<int>((ref->*values).size()), offset, count) : 0;
    // Null values are a fault only if something would have been written. Setting taken to 0 also
    // keeps the loops below from reading through the null pointer.
    if (in == nullptr && taken > 0) {
        host.diagnostics.Fault(std::string(function) + ": null values for " + ref->name);
        taken = 0;
    }
    // The record holds only the values taken, but the offset and count as the caller gave them.
    // With 8 elements, an offset of 6 and a count of 4 it shows two values and a count of 4.
    if (host.diagnostics.Recording()) {
        std::vector<double> written;
        for (int i = 0; i < taken; ++i) written.push_back(static_cast<double>(in[i]));
        RecordCall(host, function, handle, host.datarefs.ByHandle(handle), std::move(written), offset, count);
    }
    // A refused dataref also has taken at 0, so past this line ref is not null.
    if (taken == 0) return;
    // Goes up once for each call, however many elements it sets.
    ++ref->writes;
    T *to = (ref->*values).data() + offset;
    for (int i = 0; i < taken; ++i) to[i] = in[i];
}

// Int, float and double datarefs share one double, so a value set through one type can be read
// through another the dataref also has.
void Store(Dataref &ref, double value) {
    ref.scalar = value;
    ++ref.writes;
}

// The line X-Plane writes to its log when a plug-in looks up a dataref that
// is going away.
std::string DeprecationWarning(const Host &host, const Dataref &ref) {
    std::string line = "WARNING: " + PluginNameForLog(host) + " looked up the " +
                       (ref.status == DatarefStatus::Replaced ? "replaced" : "deprecated") + " dataref " + ref.name;
    // The hint appears only when a successor is known; the line break is added in either case.
    if (!ref.successor.empty()) line += "; use " + ref.successor + " instead";
    return line + "\n";
}

}  // namespace

// Unlike XPLMFindDataRef, this leaves no trace in the record, the look-up list or the log.
XPLMDataRef DriverDataref(const std::string &name) { return TheHost().datarefs.Find(name); }

// Reads past the type check and the call record, and gives 0 for an unknown handle.
double ReadNumber(XPLMDataRef dataref) {
    const Dataref *ref = TheHost().datarefs.ByHandle(dataref);
    return ref != nullptr ? ref->scalar : 0.0;
}

// Copies from the first element on and returns the number copied. A null buffer gives 0 here, not
// the length as in GetArray.
int ReadFloats(XPLMDataRef dataref, float *out, int max) {
    const Dataref *ref = TheHost().datarefs.ByHandle(dataref);
    if (ref == nullptr || out == nullptr) return 0;
    const int count = ClippedCount(static_cast<int>(ref->floats.size()), 0, max);
    for (int i = 0; i < count; ++i) out[i] = ref->floats[static_cast<std::size_t>(i)];
    return count;
}

}  // namespace simhost

using namespace simhost;

XPLMDataRef XPLMFindDataRef(const char *inDataRefName) {
    Host &host = TheHost();
    // Done ahead of the null check, so a look-up with a null name is in the record as well, with
    // an empty name.
    if (host.diagnostics.Recording()) {
        HostCall call;
        call.Function = "XPLMFindDataRef";
        call.Dataref = inDataRefName != nullptr ? inDataRefName : "";  // the name looked up, known or not
        host.diagnostics.Record(std::move(call));
    }
    if (inDataRefName == nullptr) {
        host.diagnostics.Fault("XPLMFindDataRef: null name");
        return nullptr;
    }
    void *handle = host.datarefs.Find(inDataRefName);
    // Misses are noted as well as hits.
    host.diagnostics.Lookup(inDataRefName, handle != nullptr);
    const Dataref *ref = host.datarefs.ByHandle(handle);
    // A deprecated or replaced dataref is only reported; its handle is still returned and works as
    // usual.
    if (ref != nullptr && ref->status != DatarefStatus::Current) {
        host.diagnostics.DeprecatedLookup(ref->name);
        host.diagnostics.Log(DeprecationWarning(host, *ref));
    }
    return handle;
}

int XPLMGetDatai(XPLMDataRef inDataRef) {
    Dataref *ref = Reading("XPLMGetDatai", inDataRef, kIntType);
    // The stored double can lie outside the range of int, where a plain cast would be undefined.
    return ref != nullptr ? SaturatingInt(ref->scalar) : 0;
}

void XPLMSetDatai(XPLMDataRef inDataRef, int inValue) {
    if (Dataref *ref = Writing("XPLMSetDatai", inDataRef, kIntType, inValue)) Store(*ref, inValue);
}

float XPLMGetDataf(XPLMDataRef inDataRef) {
    Dataref *ref = Reading("XPLMGetDataf", inDataRef, kFloatType);
    // Rounds to float precision, so a value stored through XPLMSetDatad may come back slightly
    // changed.
    return ref != nullptr ? static_cast<float>(ref->scalar) : 0.0f;
}

void XPLMSetDataf(XPLMDataRef inDataRef, float inValue) {
    // Widening to double is exact, so XPLMGetDataf returns the very float that was set.
    if (Dataref *ref = Writing("XPLMSetDataf", inDataRef, kFloatType, inValue))
        Store(*ref, static_cast<double>(inValue));
}

double XPLMGetDatad(XPLMDataRef inDataRef) {
    Dataref *ref = Reading("XPLMGetDatad", inDataRef, kDoubleType);
    return ref != nullptr ? ref->scalar : 0.0;
}

void XPLMSetDatad(XPLMDataRef inDataRef, double inValue) {
    if (Dataref *ref = Writing("XPLMSetDatad", inDataRef, kDoubleType, inValue)) Store(*ref, inValue);
}

int XPLMGetDatavi(XPLMDataRef inDataRef, int *outValues, int inOffset, int inMax) {
    // The type flag and the member must name the same kind of array; the member also fixes the
    // element type of the template.
    return GetArray("XPLMGetDatavi", inDataRef, kIntArrayType, &Dataref::ints, outValues, inOffset, inMax);
}

void XPLMSetDatavi(XPLMDataRef inDataRef, int *inValues, int inOffset, int inCount) {
    SetArray("XPLMSetDatavi", inDataRef, kIntArrayType, &Dataref::ints, static_cast<const int *>(inValues), inOffset,
             inCount);
}

int XPLMGetDatavf(XPLMDataRef inDataRef, float *outValues, int inOffset, int inMax) {
    return GetArray("XPLMGetDatavf", inDataRef, kFloatArrayType, &Dataref::floats, outValues, inOffset, inMax);
}

void XPLMSetDatavf(XPLMDataRef inDataRef, float *inValues, int inOffset, int inCount) {
    SetArray("XPLMSetDatavf", inDataRef, kFloatArrayType, &Dataref::floats, static_cast<const float *>(inValues),
             inOffset, inCount);
}
