#pragma once
// A simulated X-Plane folder of the tool's own in the temporary directory,
// with the plug-in's folder Resources/plugins/Tarnwick/ holding the flight
// and the plug-in's binary (in "64"), and the preferences folder
// Output/preferences/.
// Removed when the object goes, also on failure and on a second interrupt
// (see platform.h), unless kept.
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::play {

// The name under which the file dialog lists a file: one dot, then ".frd".
// Names that do not have that shape (another extension, capitals, more dots,
// characters the list cannot show) get one that does.
std::string ListedName(const std::string &fileName);

class SimulatorFolder {
public:
    SimulatorFolder();  // throws std::runtime_error when it cannot be made
    ~SimulatorFolder();
    SimulatorFolder(const SimulatorFolder &) = delete;
    SimulatorFolder &operator=(const SimulatorFolder &) = delete;

    // The folder the host reports as the simulator's, ending with a separator.
    std::string SystemPath() const;
    std::filesystem::path PluginFolder() const;
    // Where XPLMGetPrefsPath's file lies.
    std::filesystem::path PreferencesFolder() const;
    const std::filesystem::path &Root() const { return root_; }
    // Copies the flight into the plug-in's folder under this name.
    void AddFlight(const std::filesystem::path &flight, const std::string &name);
    // Copies the plug-in's binary into the plug-in folder's "64", where users
    // install it; returns its path there.
    std::filesystem::path InstallPlugin(const std::filesystem::path &binary);
    void Keep() { keep_ = true; }

private:
    void RemoveOnSignal(const std::filesystem::path &path);

    std::filesystem::path root_;
    bool keep_ = false;
    std::vector<int> onSignal_;  // registrations for the signal cleanup
};

}  // namespace tarnwick::play
