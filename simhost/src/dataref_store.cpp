/*
 * Keeps named values behind opaque handles. A handle table owns the values, one map leads from
 * name to handle and another remembers the names of removed handles. A lookup by name goes through
 * the handle first, so both routes reach the same object. Publishing builds on adding, which
 * creates an entry or resets one in place under its old handle.
 */
#include "dataref_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace simhost {

int Dataref::ArraySize() const {
    if (Has(kFloatArrayType)) return static_cast<int>(floats.size());
    if (Has(kIntArrayType)) return static_cast<int>(ints.size());
    return 1;
}

// The widest scalar type wins: a value that is both float and double keeps full double precision.
// With no scalar type, nothing is stored.
void Dataref::StoreScalar(double value) {
    if (Has(kDoubleType)) {
        scalar = value;
    } else if (Has(kFloatType)) {
        scalar = static_cast<double>(static_cast<float>(value));
    } else if (Has(kIntType)) {
        scalar = SaturatingInt(value);
    }
}

int TypeBitsOf(DatarefType type) {
    switch (type) {
    case DatarefType::Int: return kIntType;
    case DatarefType::Float: return kFloatType;
    case DatarefType::Double: return kDoubleType;
    case DatarefType::FloatArray: return kFloatArrayType;
    case DatarefType::IntArray: return kIntArrayType;
    case DatarefType::FloatAndDouble: return kFloatType | kDoubleType;
    }
    return 0;
}

// With size 10, offset 8 and count 5 the result is 2. Subtracting the offset from the size avoids
// the overflow that offset + count could have.
int ClippedCount(int size, int offset, int count) {
    if (offset < 0 || count < 0 || offset >= size) return 0;
    return std::min(count, size - offset);
}

int SaturatingInt(double value) {
    if (std::isnan(value)) return 0;
    // The range is tested before the cast, because casting an out-of-range double to int is
    // undefined. In-range values truncate toward zero, so -2.7 gives -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

DatarefStore::DatarefStore() : table_(0x0da70000) {}

void DatarefStore::Add(const std::string &name, int types, int arraySize) {
    Dataref *ref = ByName(name);
    if (ref == nullptr) {
        auto made = std::make_unique<Dataref>();
        ref = made.get();
        byName_[name] = table_.Add(std::move(made));
    }
    // A negative size becomes 0 here; cast directly, it would turn into a huge unsigned length.
    const auto size = static_cast<std::size_t>(std::max(arraySize, 0));
    ref->name = name;
    ref->types = types;
    ref->scalar = 0;
    ref->floats.assign((types & kFloatArrayType) ? size : 0, 0.0f);
    ref->ints.assign((types & kIntArrayType) ? size : 0, 0);
}

Dataref &DatarefStore::Publish(const std::string &name, int types, int arraySize, bool writable, DatarefStatus status,
                               const std::string &successor) {
    Add(name, types, arraySize);
    Dataref &ref = *ByName(name);
    ref.writable = writable;
    ref.status = status;
    ref.successor = successor;
    return ref;
}

void DatarefStore::Remove(const std::string &name) {
    auto found = byName_.find(name);
    if (found == byName_.end()) return;
    // The name is saved first, since erasing the map entry ends the life of the handle stored in
    // it.
    removed_[found->second] = name;
    table_.Remove(found->second);
    byName_.erase(found);
}

void *DatarefStore::Find(const std::string &name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

Dataref *DatarefStore::ByName(const std::string &name) const { return table_.Find(Find(name)); }

std::string DatarefStore::RemovedName(const void *handle) const {
    auto found = removed_.find(handle);
    return found == removed_.end() ? std::string() : found->second;
}

}  // namespace simhost
