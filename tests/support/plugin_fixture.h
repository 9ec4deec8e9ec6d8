#pragma once
// A fresh simulated host with the real plug-in binary loaded into it. Each
// test runs in its own process, so the host and the plug-in start clean.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/driver.h"
#include "support/control_window_driver.h"

namespace tarnwick::test {

// A simulator folder of its own in a temporary directory, holding
// Resources/plugins/Tarnwick/ and Output/preferences/. In the X-Plane
// profiles the plug-in is loaded from Resources/plugins/Tarnwick/64/, where
// users install it; the seed's simulator loads it from the build.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the plug-in (call it in a test after changing host facts such as
    // the version); SetUp does not load it when LoadOnSetUp() is false.
    void LoadPlugin();
    virtual bool LoadOnSetUp() const { return true; }
    // The simulator the host is (the seed's own unless a test says otherwise).
    virtual simhost::Profile HostProfile() const { return simhost::Profile::Legacy; }
    virtual int FramesPerSecond() const { return simhost::kDefaultFramesPerSecond; }

    // The simulator's folder and the plug-in's own folder, both ending with '/'.
    const std::string &SystemPath() const { return systemPath_; }
    const std::string &PluginFolder() const { return pluginFolder_; }

    // Writes a file into the plug-in folder.
    void WriteFile(const std::string &name, const std::vector<unsigned char> &bytes);
    std::vector<unsigned char> ReadFile(const std::string &name) const;
    bool FileExists(const std::string &name) const;

    // Picks "Tarnwick" > item.
    void PickMenu(const std::string &item);

    bool loaded_ = false;

private:
    std::string systemPath_;
    std::string pluginFolder_;
};

// Records of the file format, built byte by byte at explicit offsets.
class RecordBuilder {
public:
    explicit RecordBuilder(int count);
    RecordBuilder &Double(int record, int offset, double value);
    RecordBuilder &Float(int record, int offset, float value);
    RecordBuilder &Int32(int record, int offset, std::int32_t value);
    RecordBuilder &Int16(int record, int offset, std::int16_t value);
    RecordBuilder &UInt8(int record, int offset, std::uint8_t value);
    const std::vector<unsigned char> &Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace tarnwick::test
