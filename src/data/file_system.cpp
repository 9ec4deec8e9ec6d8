#include "data/file_system.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "data/file_system_platform.h"

namespace tarnwick {

namespace {

const char TemporarySuffix[] = ".tarnwick-part";
constexpr int TagLength = 6;
static_assert(1 + TagLength + sizeof TemporarySuffix - 1 == TemporaryNameExtra, "the room a temporary name needs");

// The folder a path's last component lies in: "." for a bare name.
std::string FolderOf(const char *path) {
    const std::string text(path);
    std::size_t end = text.size();
    while (end > 0 && !IsSeparator(text[end - 1])) --end;
    if (end == 0) return ".";
    return text.substr(0, end);
}

// Six letters and digits that differ from call to call.
std::string FreshTag() {
    // One sequence for every thread (saves run on a worker beside the main
    // thread), each call taking its own step; no thread-local state, which a
    // plug-in unloaded and loaded again would leave behind in every thread.
    static std::atomic<std::uint64_t> sequence{
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::time(nullptr))};
    std::uint64_t state = sequence.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    state = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9ull;
    state = (state ^ (state >> 27)) * 0x94D049BB133111EBull;
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag;
    for (int i = 0; i < TagLength; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        tag += alphabet[(state >> 33) % (sizeof alphabet - 1)];
    }
    return tag;
}

}  // namespace

// The target's name, then a fresh tag and the suffix; a name so long that
// the whole would pass the platform's longest is cut short first (between
// two UTF-8 characters), so that any name the platform takes can be written.
std::string TemporaryNameBeside(const char *target) {
    std::string name(target);
    std::size_t start = name.size();
    while (start > 0 && !IsSeparator(name[start - 1])) --start;
    const std::size_t room = MaxPlatformNameLength - TemporaryNameExtra;
    if (name.size() - start > room) {
        std::size_t end = start + room;
        while (end > start && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name.resize(end);
    }
    return name + "-" + FreshTag() + TemporarySuffix;
}

int LeavesFolderThroughLinks(const char *path, const char *folder) {
    const std::string inside = ResolvedFolder(folder);
    const std::string landing = ResolvedFolder(FolderOf(path));
    if (inside.empty() || landing.empty()) return 0;
    if (landing.compare(0, inside.size(), inside) != 0) return 1;
    // Below it only at a component boundary: "Tarnwick2" is not below "Tarnwick".
    const bool atBoundary = landing.size() == inside.size() || IsSeparator(inside.back()) ||
                            IsSeparator(landing[inside.size()]);
    return atBoundary ? 0 : 1;
}

std::FILE *CreateTemporaryFileBeside(const char *target, std::string *temporaryPath) {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const std::string candidate = TemporaryNameBeside(target);
        bool taken = false;
        std::FILE *file = CreateExclusively(candidate, &taken);
        if (file != nullptr) {
            *temporaryPath = candidate;
            return file;
        }
        if (!taken) return nullptr;
    }
    return nullptr;
}

}  // namespace tarnwick
