/*
 * Draws random 64-bit names until one can be created as a new folder, keeps that path for the
 * object's life and deletes the tree in the destructor.
 */
#include "process/temporary_folder.h"

#include <cstdint>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tarnwick::test {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    const fs::path temporary = fs::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "tarnwick-test-" << std::hex << random();
        const fs::path candidate = temporary / name.str();
        // False means the name is already taken, so another is drawn; true proves that this object
        // made the folder it will later delete.
        if (fs::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no free folder name in " + temporary.string());
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

}  // namespace tarnwick::test
