#pragma once
// An output file written beside its target and renamed into place when
// complete, so a failure never leaves a half-written file behind.
#include <cstddef>
#include <cstdio>
#include <string>

namespace frd {

class AtomicFile {
public:
    // Creates the temporary file; throws Failure when it cannot.
    explicit AtomicFile(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void Write(const void *data, std::size_t size);
    // Closes the file and moves it over the target; throws Failure.
    void Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    std::FILE *file_ = nullptr;
    bool failed_ = false;
    bool committed_ = false;
};

}  // namespace frd
