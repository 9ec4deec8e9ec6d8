// XPLMDataAccess: every get and set accepts a null handle; a junk handle or a
// type the dataref does not have is noticed and does nothing.
#include <XPLMDataAccess.h>

#include <string>
#include <utility>
#include <vector>

#include "host.h"

namespace simhost {
namespace {

const char *TypeName(int type) {
    switch (type) {
    case kIntType: return "int";
    case kFloatType: return "float";
    case kDoubleType: return "double";
    case kFloatArrayType: return "float array";
    default: return "int array";
    }
}

// Records the call and returns the dataref to work on, or null when there is
// nothing to do (null handle, junk handle, wrong type).
Dataref *Access(HostCall call, XPLMDataRef handle, int type) {
    Host &host = TheHost();
    Dataref *ref = host.datarefs.ByHandle(handle);
    const std::string function = call.Function;
    // Names are copied only into a call that is kept: playback makes over a hundred calls a tick.
    if (host.diagnostics.Recording()) {
        if (ref != nullptr) {
            call.Dataref = ref->name;
        } else if (handle != nullptr) {
            call.Dataref = "<junk>";
        }
        host.diagnostics.Record(std::move(call));
    }
    if (handle == nullptr) return nullptr;
    if (ref == nullptr) {
        const std::string removed = host.datarefs.RemovedName(handle);
        host.diagnostics.Fault(function + ": " +
                               (removed.empty() ? "junk dataref handle " + HandleText(handle)
                                                : "handle of the removed dataref \"" + removed + "\""));
        return nullptr;
    }
    if (!ref->Has(type)) {
        host.diagnostics.TypeMismatch(function + " " + ref->name + " (not " + TypeName(type) + ")");
        return nullptr;
    }
    return ref;
}

HostCall Call(const char *function, std::vector<double> values = {}, int offset = 0, int count = 0) {
    HostCall call;
    call.Function = function;
    call.Values = std::move(values);
    call.Offset = offset;
    call.Count = count;
    return call;
}

template <typename T>
int GetArray(const char *function, XPLMDataRef handle, int type, std::vector<T> Dataref::*values, T *out,
             int offset, int max) {
    Dataref *ref = Access(Call(function, {}, offset, max), handle, type);
    if (ref == nullptr) return 0;
    const std::vector<T> &array = ref->*values;
    if (out == nullptr) return static_cast<int>(array.size());
    const int count = ClippedCount(static_cast<int>(array.size()), offset, max);
    for (int i = 0; i < count; ++i) out[i] = array[static_cast<std::size_t>(offset + i)];
    return count;
}

template <typename T>
void SetArray(const char *function, XPLMDataRef handle, int type, std::vector<T> Dataref::*values, const T *in,
              int offset, int count) {
    Host &host = TheHost();
    host.diagnostics.CountWrite();
    Dataref *live = host.datarefs.ByHandle(handle);
    int taken = 0;
    std::vector<double> written;
    if (live != nullptr && live->Has(type)) {
        taken = ClippedCount(static_cast<int>((live->*values).size()), offset, count);
        if (in == nullptr && taken > 0) {
            host.diagnostics.Fault(std::string(function) + ": null values for " + live->name);
            taken = 0;
        }
        if (host.diagnostics.Recording())
            for (int i = 0; i < taken; ++i) written.push_back(static_cast<double>(in[i]));
    }
    Dataref *ref = Access(Call(function, std::move(written), offset, count), handle, type);
    if (ref == nullptr) return;
    for (int i = 0; i < taken; ++i) (ref->*values)[static_cast<std::size_t>(offset + i)] = in[i];
}

}  // namespace
}  // namespace simhost

using namespace simhost;

XPLMDataRef XPLMFindDataRef(const char *inDataRefName) {
    Host &host = TheHost();
    HostCall call = Call("XPLMFindDataRef");
    call.Dataref = inDataRefName != nullptr ? inDataRefName : "";  // the name looked up, known or not
    host.diagnostics.Record(std::move(call));
    if (inDataRefName == nullptr) {
        host.diagnostics.Fault("XPLMFindDataRef: null name");
        return nullptr;
    }
    void *handle = host.datarefs.Find(inDataRefName);
    host.diagnostics.Lookup(inDataRefName, handle != nullptr);
    return handle;
}

int XPLMGetDatai(XPLMDataRef inDataRef) {
    Dataref *ref = Access(Call("XPLMGetDatai"), inDataRef, kIntType);
    return ref != nullptr ? SaturatingInt(ref->scalar) : 0;
}

void XPLMSetDatai(XPLMDataRef inDataRef, int inValue) {
    TheHost().diagnostics.CountWrite();
    if (Dataref *ref = Access(Call("XPLMSetDatai", {static_cast<double>(inValue)}), inDataRef, kIntType))
        ref->scalar = inValue;
}

float XPLMGetDataf(XPLMDataRef inDataRef) {
    Dataref *ref = Access(Call("XPLMGetDataf"), inDataRef, kFloatType);
    return ref != nullptr ? static_cast<float>(ref->scalar) : 0.0f;
}

void XPLMSetDataf(XPLMDataRef inDataRef, float inValue) {
    TheHost().diagnostics.CountWrite();
    if (Dataref *ref = Access(Call("XPLMSetDataf", {static_cast<double>(inValue)}), inDataRef, kFloatType))
        ref->scalar = static_cast<double>(inValue);
}

double XPLMGetDatad(XPLMDataRef inDataRef) {
    Dataref *ref = Access(Call("XPLMGetDatad"), inDataRef, kDoubleType);
    return ref != nullptr ? ref->scalar : 0.0;
}

void XPLMSetDatad(XPLMDataRef inDataRef, double inValue) {
    TheHost().diagnostics.CountWrite();
    if (Dataref *ref = Access(Call("XPLMSetDatad", {inValue}), inDataRef, kDoubleType)) ref->scalar = inValue;
}

int XPLMGetDatavi(XPLMDataRef inDataRef, int *outValues, int inOffset, int inMax) {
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
