/*
 * Builds the partial path by appending ".part" to the full name, so flight.png is made as
 * flight.png.part in the same folder. Commit renames it, and without a successful Commit the
 * destructor deletes it.
 */
#include "output_file.h"

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace tarnwick_play {

OutputFile::OutputFile(fs::path finalPath) : final_(std::move(finalPath)) {
    partial_ = final_;
    partial_ += ".part";
}

OutputFile::~OutputFile() {
    if (committed_) return;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove(partial_, ignored);
}

void OutputFile::Commit() {
    std::error_code error;
    fs::rename(partial_, final_, error);
    if (error) throw std::runtime_error("cannot write " + final_.string() + ": " + error.message());
    // Reached only after a successful rename, so a failed Commit still leaves the partial file to
    // the destructor.
    committed_ = true;
}

}  // namespace tarnwick_play
