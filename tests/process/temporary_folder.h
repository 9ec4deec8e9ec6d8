#pragma once
// A fresh folder of a test's own in the system's temporary folder, with a
// random name, removed with everything in it at the end.
#include <filesystem>
#include <string>

namespace tarnwick::test {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::filesystem::path &Root() const { return root_; }
    // The path of `name` inside the folder.
    std::string Path(const std::string &name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

}  // namespace tarnwick::test
