#pragma once
// Outputs are written under a temporary name beside their place and renamed
// into it when complete, so a reader never sees half a file.
#include <filesystem>
#include <fstream>
#include <string>

namespace tarnwick_play {

class OutputFile {
public:
    explicit OutputFile(std::filesystem::path finalPath);
    ~OutputFile();  // removes the partial file unless committed
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Where to write while the file is being made.
    const std::filesystem::path &PartialPath() const { return partial_; }
    // Renames the finished file into place; throws std::runtime_error on failure.
    void Commit();

private:
    std::filesystem::path final_, partial_;
    bool committed_ = false;
};

}  // namespace tarnwick_play
