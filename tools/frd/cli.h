#pragma once
// The command line of one subcommand: positional arguments and options that
// take a value ("--to 500", "-o out.frd").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::frd {

class Arguments {
public:
    // `valueOptions` lists the options that take a value, `flags` those that
    // stand alone; "--help" and "-h" are always understood.
    Arguments(std::vector<std::string> args, std::vector<std::string> valueOptions,
              std::vector<std::string> flags = {});

    bool WantsHelp() const { return help_; }
    // Whether a flag was given.
    bool Flag(const std::string &name) const;
    // Every positional argument not yet taken.
    std::vector<std::string> RemainingPositionals();
    // The next positional argument; throws UsageError naming `what` if none.
    std::string Positional(const char *what);
    std::optional<std::string> Option(const std::string &name) const;
    std::string RequiredOption(const std::string &name) const;
    // An option's whole number, or `fallback` when it is not given.
    std::int64_t Number(const std::string &name, std::int64_t fallback) const;
    // Throws UsageError when arguments are left over.
    void Finish() const;

private:
    std::vector<std::string> positional_;
    std::size_t nextPositional_ = 0;
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> flags_;
    bool help_ = false;
};

// Warnings go to standard error, one line each.
void Warn(const std::string &text);


}  // namespace tarnwick::frd
