// The content catalogue: text and number reads of good, odd and malformed files.

#include <gtest/gtest.h>

#include "engine/data/catalogue.h"
#include "engine/resources/package.h"
#include "fixtures.h"

namespace {

// Shared by both tests. Every entry aims at one row of the table in the first test: padded,
// signed, oversized and half-numeric strings, then other element types, escapes and containers.
// The raw string passes entities through untouched, and the XML declaration has to be its very
// first characters.
const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>loading</key>
    <string>加载中…</string>
    <key>game655_right_1</key>
    <string> 3 </string>
    <key>signed</key>
    <string>-12</string>
    <key>plus</key>
    <string>+5</string>
    <key>huge</key>
    <string>99999999999</string>
    <key>words</key>
    <string>12 apples</string>
    <key>hex</key>
    <string>0x10</string>
    <key>lonely sign</key>
    <string>-</string>
    <key>count</key>
    <integer>-40</integer>
    <key>ratio</key>
    <real>0.1</real>
    <key>flag</key>
    <true/>
    <key>entities</key>
    <string>&lt;b&gt; &amp; &#20013;</string>
    <key>cdata</key>
    <string><![CDATA[x < y]]></string>
    <key>group</key>
    <dict><key>inner</key><string>deep</string></dict>
    <key>list</key>
    <array><string>a</string></array>
</dict>
</plist>
)";

TEST(DataCatalogue, TextAndNumberReadsOfEveryValueKind) {
    eng::Catalogue catalogue;
    eng::PlistError err;
    ASSERT_TRUE(catalogue.loadFromText(kCatalogue, "strings.plist", err)) << err.text();
    // Expected number() results: the whole string must be a decimal integer, blanks around it
    // allowed, or the answer is 0. So " 3 " gives 3, but "12 apples" gives 0 rather than 12, and
    // "0x10" gives 0 rather than 16. Too large a value clamps: 99999999999 becomes 2147483647.
    struct Case {
        const char* key;
        std::string text;
        int number;
    } cases[] = {
        {"loading", "加载中…", 0},
        {"game655_right_1", " 3 ", 3},
        {"signed", "-12", -12},
        {"plus", "+5", 5},
        {"huge", "99999999999", 2147483647},
        {"words", "12 apples", 0},
        {"hex", "0x10", 0},
        {"lonely sign", "-", 0},
        {"count", "-40", -40},
        {"ratio", "0.1", 0},
        {"flag", "true", 1},
        {"entities", "<b> & 中", 0},
        {"cdata", "x < y", 0},
        {"group", "", 0},
        {"list", "", 0},
        {"missing", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(catalogue.text(c.key), c.text);
        EXPECT_EQ(catalogue.number(c.key), c.number);
    }
    // "group" and "missing" both read as empty text and 0, so only has() tells them apart.
    EXPECT_TRUE(catalogue.has("group"));
    EXPECT_FALSE(catalogue.has("missing"));
}

TEST(DataCatalogue, AFailedLoadKeepsNothingAndNamesTheLine) {
    eng::Catalogue catalogue;
    eng::PlistError err;
    // Filled first, so that the size of 0 below proves the failed load dropped the old entries.
    ASSERT_TRUE(catalogue.loadFromText(kCatalogue, "strings.plist", err));
    EXPECT_FALSE(catalogue.loadFromText("<plist><dict>\n<key>a</key>\n</dict></plist>", "strings.plist", err));
    EXPECT_EQ(err.text(), "strings.plist:2: <key> \"a\" has no value");
    EXPECT_EQ(catalogue.size(), 0u);
    EXPECT_FALSE(catalogue.loadFromText("<plist><array/></plist>", "strings.plist", err)) << "top level must be a dict";

    fixtures::TempDir dir;
    dir.write("strings.plist", kCatalogue);
    eng::Package package;
    package.setRoot(dir.path());
    // The same object loads again after two failures, which also gives the absent file below
    // something to clear.
    ASSERT_TRUE(catalogue.loadFromPackage(package, "strings.plist", err)) << err.text();
    EXPECT_EQ(catalogue.text("loading"), "加载中…");
    EXPECT_FALSE(catalogue.loadFromPackage(package, "absent.plist", err));
    EXPECT_EQ(err.file, "absent.plist");
    EXPECT_EQ(catalogue.size(), 0u);
}

}  // namespace
