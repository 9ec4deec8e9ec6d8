#pragma once
// The simulator's datarefs: typed values and arrays, found by name through
// opaque handles.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "handle_table.h"
#include "simhost/driver.h"

namespace simhost {

// The types a dataref can be read and written as (a dataref may have several,
// e.g. position values that are both float and double).
enum TypeBits : int {
    kIntType = 1,
    kFloatType = 2,
    kDoubleType = 4,
    kFloatArrayType = 8,
    kIntArrayType = 16,
    // Published but not reachable through the typed calls the host offers.
    kByteArrayType = 32,
};

// What the simulator's list says of a dataref that is going away.
enum class DatarefStatus { Current, Deprecated, Replaced };

struct Dataref {
    std::string name;
    int types = 0;
    double scalar = 0;  // int, float and double values
    std::vector<float> floats;
    std::vector<int> ints;
    bool writable = true;
    std::uint64_t writes = 0;  // plug-in writes that changed it: the model sets back only what was written
    DroppedWrite *droppedReadOnly = nullptr, *droppedWrongType = nullptr;  // the host's count of dropped writes
    DatarefStatus status = DatarefStatus::Current;
    std::string successor;  // the dataref a deprecated or replaced one points to, or ""

    bool Has(int type) const { return (types & type) != 0; }
    int ArraySize() const;
    // Stores a scalar as the dataref's own type holds it (float precision,
    // int truncation).
    void StoreScalar(double value);
};

int TypeBitsOf(DatarefType type);
// The number of elements of [offset, offset + count) inside an array of size
// elements; none for a negative offset or count.
int ClippedCount(int size, int offset, int count);
// double to int without undefined behaviour for values out of range.
int SaturatingInt(double value);

class DatarefStore {
public:
    DatarefStore();

    // Adds a dataref, or gives an existing one a new type and zero values
    // (its handles stay valid).
    void Add(const std::string &name, int types, int arraySize);
    // Adds a dataref as the simulator's list publishes it.
    Dataref &Publish(const std::string &name, int types, int arraySize, bool writable, DatarefStatus status,
                     const std::string &successor);
    void Remove(const std::string &name);
    void *Find(const std::string &name) const;
    Dataref *ByName(const std::string &name) const;
    std::size_t Count() const { return byName_.size(); }
    Dataref *ByHandle(const void *handle) const { return table_.Find(handle); }
    // The name a removed dataref had under this handle, or "".
    std::string RemovedName(const void *handle) const;

private:
    HandleTable<Dataref> table_;
    std::unordered_map<std::string, void *> byName_;
    std::unordered_map<const void *, std::string> removed_;
};

// Fills the store with every dataref the legacy host publishes at start.
void AddStandardDatarefs(DatarefStore &store);
// Fills the store with the datarefs of a published table (tab-separated:
// name, type, writable, unit, status, successor; '#' starts a comment line).
void AddPublishedDatarefs(DatarefStore &store, const char *table);
// The plausible starting values of an aircraft on the ground, for the
// datarefs the store has.
void SetStartValues(DatarefStore &store);

}  // namespace simhost
