#include "data/safe_output.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "data/file_system.h"

namespace tarnwick {

namespace {

// ---- Paths the signal cleanup removes ----------------------------------

constexpr int RegisteredPathSlots = 32;
constexpr std::size_t RegisteredPathBytes = 4096 + TemporaryNameExtra + 1;
enum SlotState { SlotFree = 0, SlotFilling = 1, SlotHeld = 2 };

struct RegisteredPath {
    std::atomic<int> State{SlotFree};
    char Path[RegisteredPathBytes];
};
RegisteredPath RegisteredPaths[RegisteredPathSlots];

extern "C" void RemoveTemporariesAndEnd(int signal) {
    RemoveRegisteredPathsNow();
    EndBySignal(signal);
}

}  // namespace

SafeOutput::SafeOutput(const std::string &target, const OutputRules &rules) : target_(target), rules_(rules) {
    if (rules.DashIsStandardOutput && target == "-") {
        toStandardOutput_ = true;
        target_ = "standard output";
        MakeStandardOutputBinary();
        stream_ = stdout;
        std::setvbuf(stream_, nullptr, _IOFBF, 1 << 20);  // nothing is written to it yet
        return;
    }
    if (target.empty()) {
        Fail("no output file named");
        return;
    }
    const std::string refusal = ExamineTarget(target_, rules_.Force, &facts_);
    if (!refusal.empty()) {
        Fail(refusal);
        return;
    }
    stream_ = CreateTemporaryFileBeside(target.c_str(), &temporary_);
    if (stream_ == nullptr) {
        Fail("cannot write " + target_ + ": " + std::strerror(errno));
        return;
    }
    std::setvbuf(stream_, nullptr, _IOFBF, 1 << 20);
    registration_ = RemoveOnSignal(temporary_);
}

SafeOutput::~SafeOutput() {
    if (!committed_) Discard();
}

bool SafeOutput::Fail(const std::string &why) {
    if (error_.empty()) error_ = why;
    return false;
}

void SafeOutput::Write(const void *data, std::size_t size) {
    if (writeFailed_ || size == 0) return;
    if (stream_ == nullptr || std::fwrite(data, 1, size, stream_) != size) writeFailed_ = true;
}

void SafeOutput::WriteMapped(const unsigned char *bytes, std::size_t size) {
    if (writeFailed_ || size == 0) return;
    if (stream_ == nullptr || !WriteMappedBytes(stream_, bytes, size)) writeFailed_ = true;
}

// Flushes and closes the temporary file with the target's permission bits.
bool SafeOutput::CloseTemporary() {
    if (stream_ == nullptr) return !writeFailed_;
    std::FILE *file = stream_;
    stream_ = nullptr;
    const std::string failure = FinishTemporaryFile(file, rules_.SyncToDisk, facts_);
    if (!writeFailed_ && failure.empty()) return true;
    return Fail("cannot write " + target_ + ": " + (writeFailed_ ? std::string("a write failed") : failure));
}

bool SafeOutput::PlaceTemporary() {
    const std::string refusal = MoveIntoPlace(temporary_, target_, facts_);
    return refusal.empty() || Fail(refusal);
}

void SafeOutput::CloseForWriter() {
    if (toStandardOutput_) return;
    if (CloseTemporary()) closedForWriter_ = true;
}

bool SafeOutput::Commit() {
    if (!error_.empty()) return false;
    if (toStandardOutput_) {
        committed_ = true;
        if (writeFailed_ || std::fflush(stdout) != 0) return Fail("cannot write standard output");
        return true;
    }
    if (!IsOpen()) return Fail("cannot write " + target_);
    if (!CloseTemporary() || !PlaceTemporary()) {
        Discard();
        return false;
    }
    ForgetOnSignal(registration_);
    registration_ = -1;
    committed_ = true;
    return true;
}

void SafeOutput::Discard() {
    if (toStandardOutput_) return;
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    closedForWriter_ = false;
    if (!temporary_.empty()) RemovePathNow(temporary_.c_str());
    ForgetOnSignal(registration_);
    registration_ = -1;
}

void RemoveTemporaryFilesOnSignals() { HandleEndingSignals(RemoveTemporariesAndEnd); }

int RemoveOnSignal(const std::string &path) {
    if (path.size() >= RegisteredPathBytes) return -1;
    for (int slot = 0; slot < RegisteredPathSlots; ++slot) {
        int expected = SlotFree;
        if (!RegisteredPaths[slot].State.compare_exchange_strong(expected, SlotFilling)) continue;
        std::memcpy(RegisteredPaths[slot].Path, path.c_str(), path.size() + 1);
        RegisteredPaths[slot].State = SlotHeld;
        return slot;
    }
    return -1;
}

void ForgetOnSignal(int slot) {
    if (slot < 0 || slot >= RegisteredPathSlots) return;
    RegisteredPaths[slot].State = SlotFree;
}

void RemoveRegisteredPathsNow() {
    // Files first; a folder goes once what was in it has gone, in a later round.
    for (int round = 0; round < 8; ++round)
        for (int slot = RegisteredPathSlots - 1; slot >= 0; --slot)
            if (RegisteredPaths[slot].State.load() == SlotHeld) RemovePathNow(RegisteredPaths[slot].Path);
}

}  // namespace tarnwick
