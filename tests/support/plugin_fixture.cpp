/*
 * Gives a test its own simulator folder on disk, points the simulated host at it and loads the
 * plug-in, then unloads it and deletes the folder. SetUp fixes the two folder paths that the file
 * helpers and, outside the Legacy profile, LoadPlugin build on, so it must run before them.
 * LoadPlugin sets loaded_ only after a successful load, and TearDown unloads only then.
 * RecordBuilder stands apart: it fills a byte buffer that WriteFile can put on disk.
 */
#include "support/plugin_fixture.h"

#include <XPStandardWidgets.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace tarnwick::test {

namespace fs = std::filesystem;

namespace {

// A new empty folder in the system's temporary folder.
fs::path MakeScratchFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // create_directory returns false for a folder that already exists, so a name in use is
        // never shared: the next attempt draws a new number. After 100 failures the path is empty,
        // which SetUp asserts on.
        const fs::path folder = fs::temp_directory_path() / ("tarnwick-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(folder, error)) return folder;
    }
    return {};
}

}  // namespace

void PluginTest::SetUp() {
    simhost::ResetHost(HostProfile(), FramesPerSecond());
    const fs::path made = MakeScratchFolder();
    ASSERT_FALSE(made.empty());
    // Paths with the system's own separator, as the simulator reports them.
    systemPath_ = (made / "").string();
    // Joining with "" leaves a separator at the end, so the helpers below can append a bare file
    // name.
    pluginFolder_ = (made / "Resources" / "plugins" / "Tarnwick" / "").string();
    fs::create_directories(pluginFolder_);
    simhost::SetSystemPath(systemPath_);
    // The simulator's preferences folder, where plug-ins keep their settings.
    fs::create_directories(fs::path(simhost::PrefsPath()).parent_path());
    if (LoadOnSetUp()) LoadPlugin();
}

void PluginTest::TearDown() {
    if (loaded_) simhost::UnloadPlugin();
    // The plug-in goes first, since Windows does not delete a binary that is still loaded. Errors
    // in the removal are dropped and do not fail the test.
    loaded_ = false;
    std::error_code ignored;
    fs::remove_all(systemPath_, ignored);
}

void PluginTest::LoadPlugin() {
    std::string error;
    // The seed's simulator finds the plug-in folder from the system path.
    if (HostProfile() == simhost::Profile::Legacy) {
        ASSERT_TRUE(simhost::LoadPlugin(TARNWICK_PLUGIN_PATH, &error)) << error;
        loaded_ = true;
        return;
    }
    // Installed as users install it, the binary in the plug-in folder's "64":
    // from X-Plane 11 on the plug-in takes its folder from its binary's path.
    const fs::path built = TARNWICK_PLUGIN_PATH;
    const fs::path installed = fs::path(pluginFolder_) / "64" / built.filename();
    std::error_code copyError;
    fs::create_directories(installed.parent_path(), copyError);
    // copy_file sets copyError anew, but it cannot succeed without the folder, so the one
    // assertion covers both steps.
    fs::copy_file(built, installed, fs::copy_options::overwrite_existing, copyError);
    ASSERT_FALSE(copyError) << copyError.message();
    ASSERT_TRUE(simhost::LoadPlugin(installed.string(), &error)) << error;
    loaded_ = true;
}

void PluginTest::WriteFile(const std::string &name, const std::vector<unsigned char> &bytes) {
    std::ofstream out(pluginFolder_ + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

// A missing file reads as no bytes, just like an empty one; FileExists tells them apart.
std::vector<unsigned char> PluginTest::ReadFile(const std::string &name) const {
    std::ifstream in(pluginFolder_ + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PluginTest::FileExists(const std::string &name) const { return fs::exists(pluginFolder_ + name); }

void PluginTest::PickMenu(const std::string &item) { ASSERT_TRUE(simhost::PickMenuItem({"Tarnwick", item})) << item; }

RecordBuilder::RecordBuilder(int count) : bytes_(static_cast<std::size_t>(count) * 772, 0) {}

namespace {
template <typename T>
void Put(std::vector<unsigned char> &bytes, int record, int offset, T value) {
    // Record 2 at offset 16 starts at byte 2 * 772 + 16 = 1560. Nothing checks the range, so the
    // value must fit inside an existing record. memcpy allows offsets that are not aligned for T.
    std::memcpy(bytes.data() + static_cast<std::size_t>(record) * 772 + offset, &value, sizeof value);
}
}  // namespace

RecordBuilder &RecordBuilder::Double(int record, int offset, double value) {
    Put(bytes_, record, offset, value);
    return *this;
}
RecordBuilder &RecordBuilder::Float(int record, int offset, float value) {
    Put(bytes_, record, offset, value);
    return *this;
}
RecordBuilder &RecordBuilder::Int32(int record, int offset, std::int32_t value) {
    Put(bytes_, record, offset, value);
    return *this;
}
RecordBuilder &RecordBuilder::Int16(int record, int offset, std::int16_t value) {
    Put(bytes_, record, offset, value);
    return *this;
}
RecordBuilder &RecordBuilder::UInt8(int record, int offset, std::uint8_t value) {
    Put(bytes_, record, offset, value);
    return *this;
}

}  // namespace tarnwick::test
