// The one way outputs are written, directly: the file appears whole or not
// at all, under any folder name (UTF-8 paths become the system's wide
// characters on Windows), and an existing file is replaced only when it may be.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "data/file_system.h"
#include "data/safe_output.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class SafeOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // A folder name with letters beyond ASCII, as a user's folder may have.
        root_ = fs::temp_directory_path() /
                fs::u8path("tarnwick-test-" + std::to_string(seed()) + " Vols d\xC3\xA9t\xC3\xA9");
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // The UTF-8 path of a name in the folder, as the plug-in and the tools hold paths.
    std::string Path(const std::string &name) const { return (root_ / fs::u8path(name)).u8string(); }
    std::string Read(const std::string &name) const {
        std::FILE *file = OpenForReading(Path(name).c_str());
        if (file == nullptr) return "(cannot open)";
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }
    std::size_t Entries() const {
        std::size_t count = 0;
        for (auto it = fs::directory_iterator(root_); it != fs::directory_iterator(); ++it) ++count;
        return count;
    }

    fs::path root_;
};

bool WriteWhole(const std::string &path, const std::string &text, const OutputRules &rules = {}) {
    SafeOutput out(path, rules);
    out.Write(text.data(), text.size());
    return out.Commit();
}

TEST_F(SafeOutputTest, WritesAndReplacesUnderAFolderNameWithAccents) {
    const std::string target = Path("r\xC3\xA9sum\xC3\xA9.frd");
    EXPECT_EQ(PathExists(target.c_str()), 0);
    ASSERT_TRUE(WriteWhole(target, "first"));
    EXPECT_EQ(PathExists(target.c_str()), 1);
    EXPECT_EQ(Read("r\xC3\xA9sum\xC3\xA9.frd"), "first");
    ASSERT_TRUE(WriteWhole(target, "second"));
    EXPECT_EQ(Read("r\xC3\xA9sum\xC3\xA9.frd"), "second");
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
}

TEST_F(SafeOutputTest, AnUncommittedOutputLeavesNothing) {
    {
        SafeOutput out(Path("never.frd"), OutputRules{});
        ASSERT_TRUE(out.IsOpen());
        out.Write("partial", 7);
    }
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(SafeOutputTest, AFolderIsRefusedAndAReadOnlyFileOnlyReplacedWhenForced) {
    fs::create_directories(root_ / "folder.frd");
    SafeOutput folder(Path("folder.frd"), OutputRules{});
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_NE(folder.Error().find("is not a regular file: not replaced"), std::string::npos) << folder.Error();

    ASSERT_TRUE(WriteWhole(Path("kept.frd"), "old"));
    fs::permissions(root_ / "kept.frd", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(WriteWhole(Path("kept.frd"), "new"));
    EXPECT_EQ(Read("kept.frd"), "old");
    OutputRules forced;
    forced.Force = true;
    EXPECT_TRUE(WriteWhole(Path("kept.frd"), "new", forced));
    EXPECT_EQ(Read("kept.frd"), "new");
    fs::permissions(root_ / "kept.frd", fs::perms::owner_all);
}

TEST_F(SafeOutputTest, ATargetMadeMeanwhileIsNotOverwritten) {
    SafeOutput late(Path("out.frd"), OutputRules{});
    ASSERT_TRUE(late.IsOpen());
    ASSERT_TRUE(WriteWhole(Path("out.frd"), "first"));
    late.Write("second", 6);
    EXPECT_FALSE(late.Commit());
    EXPECT_NE(late.Error().find("was replaced by another program while this one wrote it"), std::string::npos)
        << late.Error();
    EXPECT_EQ(Read("out.frd"), "first");
    EXPECT_EQ(Entries(), 1u);
}

// Pages a mapped file lost after the length was checked fail the write
// instead of raising a signal; the target is then not made.
TEST_F(SafeOutputTest, BytesOfAMappedFileThatWasCutShortFailTheOutput) {
    const std::string source = Path("source.frd");
    const std::string whole(1 << 20, 'x');
    ASSERT_TRUE(WriteWhole(source, whole));
    MappedFile mapped;
    ASSERT_EQ(MapFileForReading(source.c_str(), &mapped), MapResult::Mapped);
    ASSERT_EQ(mapped.Length, static_cast<std::int64_t>(whole.size()));
    std::error_code refused;
    fs::resize_file(fs::u8path(source), 4096, refused);
    if (refused) {
        UnmapFile(&mapped);
        GTEST_SKIP() << "the system does not shorten a mapped file";
    }
    EXPECT_EQ(CurrentLengthOf(mapped), 4096);

    const std::string target = Path("segment.xtd");
    SafeOutput out(target, {});
    out.WriteMapped(mapped.Bytes, static_cast<std::size_t>(mapped.Length));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(PathExists(target.c_str()), 0);
    UnmapFile(&mapped);
    EXPECT_EQ(Entries(), 1u);
}

}  // namespace
}  // namespace tarnwick
