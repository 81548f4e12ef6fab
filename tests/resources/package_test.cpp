// The package resolves bare file names only, so a name from data cannot leave the folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/resources/package.h"
#include "fixtures.h"

namespace {

TEST(ResourcesPackage, OnlyBareNamesReachFiles) {
    fixtures::TempDir dir;
    // The nested file really exists, so its refusal below comes from the separator in the name and
    // not from a missing file.
    std::filesystem::create_directory(dir.file("inner"));
    dir.write("inner/secret.txt", "hidden");
    dir.write("strings.plist", "<plist/>");
    eng::Package package;
    package.setRoot(dir.path());

    std::string text;
    EXPECT_EQ(package.path("strings.plist"), dir.file("strings.plist"));
    EXPECT_TRUE(package.exists("strings.plist"));
    ASSERT_TRUE(package.read("strings.plist", text));
    EXPECT_EQ(text, "<plist/>");

    // The last name is 15 bytes long: the 13 of strings.plist, a zero byte and an x. A C file call
    // would stop at the zero and open the real file, so the whole string has to be checked.
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../strings.plist", "inner/secret.txt", "inner\\secret.txt",
                                  "/etc/passwd", std::string("strings.plist\0x", 15)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(package.path(bad), "");
        EXPECT_FALSE(package.exists(bad));
        EXPECT_FALSE(package.read(bad, text));
    }
    // These two names are bare and pass the name rule; they fail because of what is on the disk.
    EXPECT_FALSE(package.exists("absent.png"));
    EXPECT_FALSE(package.read("inner", text)) << "a folder is not a file";
}

}  // namespace
