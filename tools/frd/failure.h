#pragma once
// The two ways a command fails: bad input or a failed operation (exit 1),
// and a command line that does not make sense (exit 2).
#include <stdexcept>
#include <string>

namespace frd {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace frd
