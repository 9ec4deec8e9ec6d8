/*
 * Builds the folder tree that the simulated host takes for the simulator's, under a random name,
 * and copies one flight and the plug-in binary into it. The constructor makes the folders that
 * AddFlight copies into, and InstallPlugin adds its own subfolder. Paths are registered for the
 * signal cleanup before the step that fills them, and the destructor withdraws those registrations
 * before it removes the tree. Failures to make a folder or copy a file surface as
 * std::runtime_error.
 */
#include "simulator_folder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "data/data_file_name.h"
#include "data/safe_output.h"

namespace fs = std::filesystem;

namespace tarnwick::play {
namespace {

// Room for the simulator's path in front: the plug-in builds paths of at most 255 bytes.
constexpr std::size_t kLongestStem = 100;

// Bytes of 0x80 and above fail whether char is signed or not, so each byte of a UTF-8 letter
// counts as unshown.
bool Shows(char c) { return c >= 0x20 && c < 0x7f && c != '/' && c != '\\'; }

}  // namespace

// A name that already fits comes back unchanged; any other is rebuilt from its stem. "Flug ä.txt"
// in UTF-8 becomes "Flug __.frd", as ä takes two bytes.
std::string ListedName(const std::string &fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (tarnwick::IsDataFileName(fileName.c_str()) && dot > 0 && dot <= kLongestStem) {
        bool plain = true;
        for (std::size_t i = 0; i < dot; ++i) plain = plain && Shows(fileName[i]);
        if (plain) return fileName;
    }
    // The stem without its last extension, every unshown character made "_".
    const std::size_t last = fileName.rfind('.');
    // A dot in first place starts no extension, so the whole name is then the stem.
    std::string stem = fileName.substr(0, last == std::string::npos || last == 0 ? fileName.size() : last);
    for (char &c : stem)
        if (!Shows(c)) c = '_';
    // Only single-byte characters are left by now, so the cut cannot split one.
    if (stem.size() > kLongestStem) stem.resize(kLongestStem);
    if (stem.empty()) stem = "flight";
    return stem + ".frd";
}

SimulatorFolder::SimulatorFolder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) throw std::runtime_error("no temporary folder: " + error.message());
    std::random_device entropy;
    std::mt19937_64 random((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = temporary / ("tarnwick-play-" + std::to_string(random() % 1000000000000ULL));
        // A folder that already exists gives false without an error, and the loop draws another
        // name; a real error ends it at once.
        if (fs::create_directory(candidate, error)) {
            root_ = candidate;
            break;
        }
        if (error) throw std::runtime_error("cannot make a folder in " + temporary.string() + ": " + error.message());
    }
    if (root_.empty()) throw std::runtime_error("cannot find a free folder name in " + temporary.string());
    RemoveOnSignal(root_);
    RemoveOnSignal(root_ / "Resources");
    RemoveOnSignal(root_ / "Resources" / "plugins");
    RemoveOnSignal(PluginFolder());
    RemoveOnSignal(root_ / "Output");
    RemoveOnSignal(PreferencesFolder());
    RemoveOnSignal(PreferencesFolder() / "Tarnwick.prf");
    fs::create_directories(PluginFolder(), error);
    if (!error) fs::create_directories(PreferencesFolder(), error);
    // The destructor does not run for an object whose constructor throws, so the tree is removed
    // here.
    if (error) {
        fs::remove_all(root_, error);
        throw std::runtime_error("cannot make the simulated X-Plane folder: " + error.message());
    }
}

void SimulatorFolder::RemoveOnSignal(const fs::path &path) {
    // The qualified name is needed: a plain RemoveOnSignal would call this method again without
    // end. A negative slot is not kept, as there is nothing to forget later.
    const int slot = tarnwick::RemoveOnSignal(path.string());
    if (slot >= 0) onSignal_.push_back(slot);
}

SimulatorFolder::~SimulatorFolder() {
    // Done for a kept folder too, so that its paths do not stay registered after this object is
    // gone.
    for (int slot : onSignal_) tarnwick::ForgetOnSignal(slot);
    if (keep_) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string SimulatorFolder::SystemPath() const {
    std::string path = root_.string();
    // The separator is a wchar_t on Windows, hence the cast.
    path += static_cast<char>(fs::path::preferred_separator);
    return path;
}

fs::path SimulatorFolder::PluginFolder() const { return root_ / "Resources" / "plugins" / "Tarnwick"; }

fs::path SimulatorFolder::PreferencesFolder() const { return root_ / "Output" / "preferences"; }

namespace {

// Copies a file, the system's own error on the first failure ("" when
// whole): a file-size limit, say, says "File too large".
std::string CopyWhole(const fs::path &from, const fs::path &to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return std::strerror(errno);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) return std::strerror(errno);
    char buffer[1 << 16];
    // The last block usually comes up short, which makes read fail with bytes still in the buffer;
    // gcount lets them through. 70000 bytes go out as 65536 and 4464, then a count of 0 ends the
    // loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // Cleared so that an older error is not reported for this write; EIO stands in when the
        // stream fails without setting errno.
        errno = 0;
        if (!out.write(buffer, in.gcount())) return std::strerror(errno != 0 ? errno : EIO);
    }
    // The loop ends alike at the end of the file and on a read error; only bad() tells them apart.
    if (in.bad()) return "it cannot be read";
    errno = 0;
    // The tail may still sit in the stream's buffer, so a full disk can show only here, while the
    // result can still be reported.
    if (!out.flush()) return std::strerror(errno != 0 ? errno : EIO);
    return "";
}

}  // namespace

void SimulatorFolder::AddFlight(const fs::path &flight, const std::string &name) {
    RemoveOnSignal(PluginFolder() / name);
    const std::string why = CopyWhole(flight, PluginFolder() / name);
    if (!why.empty()) {
        std::error_code ignored;
        // A partial copy must not stay in the folder as if it were a flight.
        fs::remove(PluginFolder() / name, ignored);
        throw std::runtime_error("cannot copy it into the simulated X-Plane folder: " + why);
    }
}

fs::path SimulatorFolder::InstallPlugin(const fs::path &binary) {
    const fs::path folder = PluginFolder() / "64";
    const fs::path installed = folder / binary.filename();
    std::error_code error;
    RemoveOnSignal(folder);
    RemoveOnSignal(installed);
    fs::create_directories(folder, error);
    // The copy is tried only when the folder could be made; either failure ends in the same
    // exception.
    const std::string why = error ? error.message() : CopyWhole(binary, installed);
    if (!why.empty()) throw std::runtime_error("cannot install the plug-in into the simulated X-Plane folder: " + why);
    // Copying through streams gives the new file default permissions, so the binary's own are
    // carried over.
    fs::permissions(installed, fs::status(binary, error).permissions(), error);
    return installed;
}

}  // namespace tarnwick::play
