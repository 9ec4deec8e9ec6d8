#pragma once
// The one table from the columns of a G1000 data log to the record's fields,
// with the units the record holds.
#include <string>

#include "resampler.h"

namespace tarnwick::frd {

struct G1000Mapping {
    const char *Field;   // record column; '#' stands for the engine number
    const char *Source;  // log column; '#' is the engine number, "A|B" takes the first present,
                         // a trailing '*' means the mean of the numbered columns ("E1 CHT1".."E1 CHT6")
    const char *Extra;   // a second log column the value needs, or null
    bool ExtraOptional;  // a missing Extra column counts as 0
    const char *Unit;    // unit of the record's value
    double (*Convert)(double source, double extra);
    Interpolation Kind;
};

extern const G1000Mapping kG1000Mappings[];
extern const int kG1000MappingCount;

// Engines a log can describe ("E1 ..", "E2 ..").
constexpr int kLogEngines = 2;

// The table as text, for `frd import-g1000 --help`.
std::string DescribeG1000Mapping();

}  // namespace tarnwick::frd
