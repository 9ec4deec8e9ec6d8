/*
 * Sorts a subcommand's words into flags, options with values and positionals, then hands them out
 * on request. The constructor rejects unknown options at once, while missing, repeated or
 * malformed values surface only when a getter asks for them. Positional and RemainingPositionals
 * advance a shared position, so the order of calls matters, and Finish belongs after the last of
 * them.
 */
#include "cli.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/printable.h"
#include "failure.h"

namespace tarnwick::frd {

Arguments::Arguments(std::vector<std::string> args, std::vector<std::string> valueOptions,
                     std::vector<std::string> flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help_ = true;
        } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            flags_.push_back(arg);
        } else if (std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end()) {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            // Takes the next word whatever it looks like, so a value may start with a dash, as in
            // a negative number.
            options_.emplace_back(arg, args[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else {
            // A lone "-" also lands here, since the option test above needs more than one
            // character.
            positional_.push_back(arg);
        }
    }
}

std::string Arguments::Positional(const char *what) {
    if (nextPositional_ >= positional_.size()) throw UsageError(std::string("missing ") + what);
    return positional_[nextPositional_++];
}

bool Arguments::Flag(const std::string &name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::vector<std::string> Arguments::RemainingPositionals() {
    // Copies from the first untaken word to the end; the result is empty when none are left, which
    // is not an error here.
    std::vector<std::string> rest(positional_.begin() + static_cast<std::ptrdiff_t>(nextPositional_),
                                  positional_.end());
    nextPositional_ = positional_.size();
    return rest;
}

std::optional<std::string> Arguments::Option(const std::string &name) const {
    std::optional<std::string> value;
    // Searches to the end instead of stopping at the first match, so that a repeated option is
    // noticed.
    for (const auto &[key, given] : options_)
        if (key == name) {
            if (value) throw UsageError(name + " given twice");
            value = given;
        }
    return value;
}

std::string Arguments::RequiredOption(const std::string &name) const {
    const std::optional<std::string> value = Option(name);
    if (!value) throw UsageError("missing " + name);
    return *value;
}

std::int64_t Arguments::Number(const std::string &name, std::int64_t fallback) const {
    const std::optional<std::string> text = Option(name);
    if (!text) return fallback;
    std::int64_t value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "500" passes, "5k" stops at the k and is refused. A number too large for 64 bits sets ec.
    if (result.ec != std::errc() || result.ptr != text->data() + text->size())
        throw UsageError(name + " needs a whole number, not \"" + *text + "\"");
    return value;
}

void Arguments::Finish() const {
    // Looks at positionals only, so it can run before the options are read.
    if (nextPositional_ < positional_.size()) throw UsageError("unexpected argument " + positional_[nextPositional_]);
}

void Warn(const std::string &text) {
    // Escaping control characters keeps a line break inside a file name from splitting the
    // warning.
    std::fprintf(stderr, "frd: warning: %s\n", tarnwick::tools::Printable(text).c_str());
}

}  // namespace tarnwick::frd
