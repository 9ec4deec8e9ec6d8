// Host facts, the directory listing and the local coordinate frame.
#include <XPLMGraphics.h>
#include <XPLMMenus.h>
#include <XPLMUtilities.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

namespace fs = std::filesystem;

// The driver sets the values and the plug-in calls read them back. XPLMGetVersions must also
// accept null for each output.
TEST(HostFacts, SystemPathAndVersionsAreWhatTheDriverSet) {
    simhost::SetSystemPath("/sim/X-Plane 11");
    simhost::SetVersions(11550, 400);
    char path[512];
    XPLMGetSystemPath(path);
    // A path given without its final separator gets the system's own.
    EXPECT_EQ(std::string(path), std::string("/sim/X-Plane 11") + static_cast<char>(fs::path::preferred_separator));
    int xplane = 0, xplm = 0;
    XPLMHostApplicationID host = 0;
    XPLMGetVersions(&xplane, &xplm, &host);
    EXPECT_EQ(xplane, 11550);
    EXPECT_EQ(xplm, 400);
    EXPECT_EQ(host, xplm_Host_XPlane);
    XPLMGetVersions(nullptr, nullptr, nullptr);
}

TEST(HostFacts, ATooLongSystemPathIsCutToTheBuffer) {
    // This path has 602 characters. The copy keeps 511 and a terminator, which fills 512 bytes.
    simhost::SetSystemPath("/" + std::string(600, 'p') + "/");
    // The buffer is larger than those 512 bytes and filled with a marker, so a write past the
    // limit shows up at index 512 instead of damaging other memory.
    std::vector<char> buffer(600, '#');
    XPLMGetSystemPath(buffer.data());
    EXPECT_EQ(std::strlen(buffer.data()), 511u);
    EXPECT_EQ(buffer[512], '#');
    EXPECT_EQ(simhost::Faults().size(), 1u);
}

TEST(HostFacts, DebugStringsGoToTheLog) {
    XPLMDebugString("one\n");
    XPLMDebugString("two\n");
    EXPECT_EQ(simhost::DebugLog(), "one\ntwo\n");
}

// Each test gets its own temporary folder with three files and one subfolder, removed again
// afterwards.
class DirectoryContents : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder_ = (fs::temp_directory_path() / ("simhost-dir-" + std::to_string(random()))).string();
        // create_directory returns false when the folder already exists, so a name clash stops the
        // test before it works on someone else's files.
        ASSERT_TRUE(fs::create_directory(folder_));
        // The names are created out of order, so a sorted listing can't come from creation order
        // alone. Each stream is a temporary and closes its file at the end of the statement.
        for (const char *name : {"b.frd", "a.frd", "ccc.xtd"}) std::ofstream(folder_ + "/" + name) << "x";
        fs::create_directory(folder_ + "/sub");
    }
    void TearDown() override { fs::remove_all(folder_); }

    struct Listing {
        int result, total, returned;
        std::vector<std::string> names;
    };

    // Calls the listing with exactly the room asked for, but allocates a little more behind both
    // buffers. The spare pointer and the '#' bytes must survive, or the call wrote past its
    // limits.
    Listing List(int first, int nameRoom, int indexRoom) {
        std::vector<char> names(static_cast<std::size_t>(nameRoom) + 8, '#');
        std::vector<char *> indices(static_cast<std::size_t>(indexRoom) + 1, nullptr);
        Listing listing{};
        listing.result = XPLMGetDirectoryContents(folder_.c_str(), first, names.data(), nameRoom, indices.data(),
                                                  indexRoom, &listing.total, &listing.returned);
        // The indices point into the local names buffer, so the strings are copied out before it
        // goes away. Only the returned entries are read.
        for (int i = 0; i < listing.returned; ++i) listing.names.push_back(indices[static_cast<std::size_t>(i)]);
        EXPECT_EQ(indices[static_cast<std::size_t>(indexRoom)], nullptr);
        EXPECT_EQ(names[static_cast<std::size_t>(nameRoom)], '#');
        return listing;
    }

    std::string folder_;
};

TEST_F(DirectoryContents, ListsEveryEntrySortedWhenAllFit) {
    const Listing listing = List(0, 4096, 4096);
    EXPECT_EQ(listing.result, 1);
    EXPECT_EQ(listing.total, 4);
    EXPECT_EQ(listing.returned, 4);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"a.frd", "b.frd", "ccc.xtd", "sub"}));
}

TEST_F(DirectoryContents, StopsWhenTheNamesOrTheIndicesRunOut) {
    // The third name needs eight more bytes, 20 in all, and is left out whole. The total still
    // counts all four entries, which tells a caller how many there are.
    Listing listing = List(0, 13, 4096);  // "a.frd\0b.frd\0" is 12 bytes: room for two
    EXPECT_EQ(listing.result, 0);
    EXPECT_EQ(listing.total, 4);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"a.frd", "b.frd"}));
    listing = List(0, 4096, 3);
    EXPECT_EQ(listing.result, 0);
    EXPECT_EQ(listing.returned, 3);
    // With no room at all the call must still return normally and write nothing.
    listing = List(0, 0, 0);
    EXPECT_EQ(listing.result, 0);
    EXPECT_EQ(listing.returned, 0);
}

TEST_F(DirectoryContents, SkipsTheFirstOnesAskedAndAcceptsNullOutputs) {
    // Skipping two entries doesn't lower the total, and the result is 1 because everything after
    // them fitted.
    const Listing listing = List(2, 4096, 4096);
    EXPECT_EQ(listing.result, 1);
    EXPECT_EQ(listing.total, 4);
    EXPECT_EQ(listing.names, (std::vector<std::string>{"ccc.xtd", "sub"}));
    char names[64];
    // Without an index array the names alone decide: they take 24 of the 64 bytes. The string
    // comparison stops at the first terminator and so sees only the first name.
    EXPECT_EQ(XPLMGetDirectoryContents(folder_.c_str(), 0, names, sizeof names, nullptr, 0, nullptr, nullptr), 1);
    EXPECT_STREQ(names, "a.frd");
}

TEST_F(DirectoryContents, AFolderThatCannotBeReadListsNothing) {
    char names[64];
    char *indices[4];
    // Starting at -1 shows that the call really writes the zeros on failure.
    int total = -1, returned = -1;
    EXPECT_EQ(
        XPLMGetDirectoryContents((folder_ + "/missing").c_str(), 0, names, sizeof names, indices, 4, &total, &returned),
        0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(returned, 0);
}

TEST(WorldToLocal, IsATangentPlaneAroundTheReferencePoint) {
    simhost::SetDatarefNumber("sim/flightmodel/position/lat_ref", 50.0);
    simhost::SetDatarefNumber("sim/flightmodel/position/lon_ref", 8.0);
    // The outputs start at 1, so a result of 0 has to come from the call.
    double x = 1, y = 1, z = 1;
    XPLMWorldToLocal(50.0, 8.0, 120.0, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 120, 1e-9);
    EXPECT_NEAR(z, 0, 1e-6);
    // A hundredth of a degree of latitude is about 1113 metres. For longitude that shrinks by the
    // cosine of 50 degrees, about 0.643, to roughly 715 metres.
    XPLMWorldToLocal(50.01, 8.01, 0.0, &x, &y, &z);
    EXPECT_GT(x, 700);             // east
    EXPECT_LT(x, 720);             // one hundredth of a degree of longitude at 50 degrees north
    EXPECT_NEAR(z, -1113.2, 1.0);  // north is -z
    XPLMWorldToLocal(50.0, 8.0, 0.0, nullptr, nullptr, nullptr);
}

TEST(Menus, ItemsReturnTheirIndexAndJunkMenusAreFaults) {
    XPLMMenuID plugins = XPLMFindPluginsMenu();
    EXPECT_EQ(XPLMAppendMenuItem(plugins, "First", nullptr, 1), 0);
    EXPECT_EQ(XPLMAppendMenuItem(plugins, "Second", nullptr, 1), 1);
    // The submenu hangs on item 1, "Second", and numbers its own items from 0 again.
    XPLMMenuID sub = XPLMCreateMenu("Second", plugins, 1, nullptr, nullptr);
    EXPECT_EQ(XPLMAppendMenuItem(sub, "Deep", nullptr, 1), 0);
    EXPECT_EQ(simhost::MenuItems({"Second"}), std::vector<std::string>{"Deep"});
    EXPECT_TRUE(simhost::PickMenuItem({"Second", "Deep"}));  // no handler: nothing to call
    // The address of a plain int is no menu, and item 9 doesn't exist in a menu of two. Each call
    // fails with its own error value and adds one fault.
    int junk = 0;
    EXPECT_EQ(XPLMAppendMenuItem(&junk, "Lost", nullptr, 1), -1);
    EXPECT_EQ(XPLMCreateMenu("Lost", plugins, 9, nullptr, nullptr), nullptr);
    EXPECT_EQ(simhost::Faults().size(), 2u);
}

}  // namespace
