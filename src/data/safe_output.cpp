#include "data/safe_output.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "data/file_system.h"

namespace tarnwick {

namespace {

// ---- Paths the signal cleanup removes ----------------------------------

// Any number of paths: a few in slots of their own, the rest in nodes of a
// list that only ever grows, so that the signal handler walks them without
// a lock while the program adds to them. A node once in the list is never
// freed, only marked free for the next path; a program with few outputs at
// once (the plug-in, with one) never allocates one.
constexpr std::size_t RegisteredPathBytes = 4096 + TemporaryNameExtra + 1;
constexpr int FixedPathSlots = 32;
// A slot goes from free to filling to held and back to free. Filling keeps other threads from
// claiming the slot and the signal handler from reading a half-copied path.
enum SlotState { SlotFree = 0, SlotFilling = 1, SlotHeld = 2 };

struct RegisteredPath {
    std::atomic<int> State{SlotFree};
    int Slot = 0;                    // of a node: what RemoveOnSignal returned for it
    RegisteredPath *Next = nullptr;  // set before the node joins the list, never changed after
    char Path[RegisteredPathBytes];
};
RegisteredPath FixedPaths[FixedPathSlots];
std::atomic<RegisteredPath *> MorePaths{nullptr};
std::atomic<int> MorePathCount{0};

// Calls visit(path, slot) for every slot and node, the newest nodes first.
template <typename Visit>
void ForEachRegisteredPath(Visit visit) {
    for (RegisteredPath *at = MorePaths.load(); at != nullptr; at = at->Next) visit(*at, at->Slot);
    for (int slot = FixedPathSlots - 1; slot >= 0; --slot) visit(FixedPaths[slot], slot);
}

// A free slot or node, taken (SlotFilling), and its slot number; a new node
// when none is free.
RegisteredPath &TakeRegisteredPath(int *slot) {
    RegisteredPath *taken = nullptr;
    ForEachRegisteredPath([&](RegisteredPath &path, int number) {
        int expected = SlotFree;
        if (taken == nullptr && path.State.compare_exchange_strong(expected, SlotFilling)) {
            taken = &path;
            *slot = number;
        }
    });
    if (taken != nullptr) return *taken;
    RegisteredPath *node = new RegisteredPath;
    node->State = SlotFilling;
    node->Slot = *slot = FixedPathSlots + MorePathCount++;
    node->Next = MorePaths.load();
    while (!MorePaths.compare_exchange_weak(node->Next, node)) {
    }
    return *node;
}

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
    errno = 0;
    if (stream_ == nullptr || std::fwrite(data, 1, size, stream_) != size) NoteWriteFailure();
}

// A write failed: what the system said (a full disk, a file-size limit).
void SafeOutput::NoteWriteFailure() {
    writeFailed_ = true;
    writeError_ = errno;
}

void SafeOutput::WriteMapped(const unsigned char *bytes, std::size_t size) {
    if (writeFailed_ || size == 0) return;
    errno = 0;
    if (stream_ == nullptr || !WriteMappedBytes(stream_, bytes, size)) NoteWriteFailure();
}

// Flushes and closes the temporary file with the target's permission bits.
bool SafeOutput::CloseTemporary() {
    if (stream_ == nullptr) return !writeFailed_;
    std::FILE *file = stream_;
    stream_ = nullptr;
    const std::string failure = FinishTemporaryFile(file, rules_.SyncToDisk, facts_);
    if (!writeFailed_ && failure.empty()) return true;
    if (!writeFailed_) return Fail("cannot write " + target_ + ": " + failure);
    return Fail("cannot write " + target_ + ": a write failed" +
                (writeError_ != 0 ? " (" + std::string(std::strerror(writeError_)) + ")" : std::string()));
}

bool SafeOutput::PlaceTemporary() {
    const std::string refusal = MoveIntoPlace(temporary_, target_, facts_);
    return refusal.empty() || Fail(refusal);
}

void SafeOutput::CloseForWriter() {
    if (toStandardOutput_) return;
    // The flag keeps IsOpen true although the stream is gone; without it Commit would refuse the
    // output.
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
    int slot = -1;
    RegisteredPath &taken = TakeRegisteredPath(&slot);
    std::memcpy(taken.Path, path.c_str(), path.size() + 1);
    taken.State = SlotHeld;
    return slot;
}

void ForgetOnSignal(int slot) {
    ForEachRegisteredPath([slot](RegisteredPath &path, int number) {
        if (number == slot && path.State.load() == SlotHeld) path.State = SlotFree;
    });
}

void RemoveRegisteredPathsNow() {
    // Files first; a folder goes once what was in it has gone, in a later
    // round. The newest paths come first: a folder's files before the folder.
    for (int round = 0; round < 8; ++round)
        ForEachRegisteredPath([](RegisteredPath &path, int) {
            if (path.State.load() == SlotHeld) RemovePathNow(path.Path);
        });
}

}  // namespace tarnwick
