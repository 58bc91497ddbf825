// Local copies are replaced whole or not at all.

#include "engine/net/WholeFile.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

TEST(WholeFile, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    test_support::TempDir dir;
    std::string error;
    dir.write("copy.xml", "old");
    ASSERT_TRUE(engine::writeWholeFile(dir.file("copy.xml"), "new text", error)) << error;
    EXPECT_EQ(dir.read("copy.xml"), "new text");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WholeFile, AFailedWriteLeavesTheEarlierCopy) {
    test_support::TempDir dir;
    std::string error;
    // The name is taken by a folder with something in it: the last step, the rename, fails.
    dir.write("copy.xml/kept", "old");
    EXPECT_FALSE(engine::writeWholeFile(dir.file("copy.xml"), "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read("copy.xml/kept"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(engine::writeWholeFile(dir.file("missing/copy.xml"), "new", error));
}

}  // namespace
