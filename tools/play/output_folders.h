#pragma once
// Where each flight's files go: a folder of its own per flight (two flights
// of one name get two folders), made when the flight's turn comes and held
// against a second run of the tool until this one ends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "options.h"

namespace tarnwick::play {

class OutputFolders {
public:
    explicit OutputFolders(const Options &options);
    ~OutputFolders();
    OutputFolders(const OutputFolders &) = delete;
    OutputFolders &operator=(const OutputFolders &) = delete;

    // The folder of flight `index` (of options.flights), made and locked;
    // throws std::runtime_error when it cannot be made or another run holds it.
    std::filesystem::path Claim(std::size_t index);

private:
    struct Lock;
    std::vector<std::filesystem::path> planned_;
    std::vector<std::unique_ptr<Lock>> held_;
};

}  // namespace tarnwick::play
