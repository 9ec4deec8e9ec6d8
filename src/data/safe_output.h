#pragma once
// The one way every program here writes an output file: beside the target
// under a fresh name nothing had, created exclusively without following a
// link, then put in the target's place whole. The target must be a regular
// file or not exist; a read-only or multiply linked target is replaced only
// when forced; the target's permission bits are kept; a target replaced by
// someone else meanwhile is not overwritten. The temporary file goes on every
// failure, and, once a program asks for it, on SIGINT, SIGTERM and SIGHUP.
#include <cstddef>
#include <cstdio>
#include <string>

#include "data/file_system.h"

namespace tarnwick {

struct OutputRules {
    // Replace a read-only target, or one with several hard links (which then
    // no longer share the new contents).
    bool Force = false;
    // "-" names standard output instead of a file.
    bool DashIsStandardOutput = false;
    // Wait for the file to reach the disk before it takes the target's place
    // (the plug-in does not: a long wait would stall the simulator).
    bool SyncToDisk = true;
};

class SafeOutput {
public:
    // Checks the target and creates the temporary file; IsOpen() tells
    // whether it could, Error() why not.
    SafeOutput(const std::string &target, const OutputRules &rules);
    // Removes the temporary file unless Commit succeeded.
    ~SafeOutput();
    SafeOutput(const SafeOutput &) = delete;
    SafeOutput &operator=(const SafeOutput &) = delete;

    bool IsOpen() const { return stream_ != nullptr || closedForWriter_; }
    // One line: what went wrong, naming the target.
    const std::string &Error() const { return error_; }
    const std::string &Target() const { return target_; }
    bool IsStandardOutput() const { return toStandardOutput_; }

    // The open temporary file (or standard output), for writing.
    std::FILE *Stream() const { return stream_; }
    // Appends bytes; a failure is remembered and reported by Commit.
    void Write(const void *data, std::size_t size);
    // Appends bytes that lie in a mapped file, written without being touched
    // here: a page the file lost meanwhile fails the write (Commit reports it).
    void WriteMapped(const unsigned char *bytes, std::size_t size);
    // The temporary file's path, for a writer that opens files by name:
    // call CloseForWriter first, then write there.
    const std::string &TemporaryPath() const { return temporary_; }
    void CloseForWriter();

    // Flushes and closes the temporary file and puts it in the target's
    // place; false with Error() set, the target then left as it was.
    bool Commit();

private:
    bool CloseTemporary();
    void NoteWriteFailure();
    bool PlaceTemporary();
    bool Fail(const std::string &why);
    void Discard();

    std::string target_, temporary_, error_;
    OutputRules rules_;
    std::FILE *stream_ = nullptr;
    bool toStandardOutput_ = false;
    bool closedForWriter_ = false;
    bool writeFailed_ = false;
    int writeError_ = 0;  // errno of the failed write, 0 when it did not say
    bool committed_ = false;
    // What the target was when the output began.
    TargetFacts facts_;
    int registration_ = -1;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every open output's temporary file
// (and each path given to RemoveOnSignal) before the program ends by the
// signal as it would have without; and makes a write past a file-size limit
// fail (instead of SIGXFSZ ending the program) so that the output is
// discarded whole. For programs, never the plug-in.
void RemoveTemporaryFilesOnSignals();

// Paths the signal cleanup removes (files, and empty folders), any number.
// Returns a slot for ForgetOnSignal, -1 for a path longer than any the
// platform opens.
int RemoveOnSignal(const std::string &path);
void ForgetOnSignal(int slot);
// Removes every registered path now: safe inside a signal handler.
void RemoveRegisteredPathsNow();

}  // namespace tarnwick
