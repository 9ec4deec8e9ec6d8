#pragma once
// The simulator's datarefs: typed values and arrays, found by name through
// opaque handles.
#include <map>
#include <memory>
#include <string>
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
};

struct Dataref {
    std::string name;
    int types = 0;
    double scalar = 0;  // int, float and double values
    std::vector<float> floats;
    std::vector<int> ints;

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
    void Remove(const std::string &name);
    void *Find(const std::string &name) const;
    Dataref *ByName(const std::string &name) const;
    Dataref *ByHandle(const void *handle) const { return table_.Find(handle); }
    // The name a removed dataref had under this handle, or "".
    std::string RemovedName(const void *handle) const;

private:
    HandleTable<Dataref> table_;
    std::map<std::string, void *> byName_;
    std::map<const void *, std::string> removed_;
};

// Fills the store with every dataref the host publishes at start.
void AddStandardDatarefs(DatarefStore &store);

}  // namespace simhost
