#pragma once
// The two ways a command fails: bad input or a failed operation (exit 1),
// and a command line that does not make sense (exit 2).
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnwick::frd {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Input text quoted in a message: in quotes, cut short when long.
inline std::string Quoted(std::string_view text, std::size_t longest = 40) {
    if (text.size() <= longest) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, longest)) + "...\"";
}

}  // namespace tarnwick::frd
