// Property lists: every value type, read back exactly as Python's plistlib writes it, and
// malformed files reported with their line.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/data/plist.h"
#include "fixtures.h"

namespace {

using eng::PlistError;
using eng::PlistValue;
using Type = PlistValue::Type;

// Python writes the file and the parser reads it back, so the expected format comes from plistlib
// itself rather than from hand-written XML.
TEST(DataPlist, ReadsWhatPythonPlistlibWrites) {
    fixtures::TempDir dir;
    const std::string out = dir.file("made.plist");
    // Values chosen for the awkward cases: entities, non-ASCII, empty and blank strings, big and
    // negative integers, reals, binary data, dates, nesting.
    const std::string script =
        "import plistlib, datetime, sys\n"
        "value = {'text': 'a < b & \"c\" \\'d\\' > e', 'chinese': '床前明月光', 'empty': '', 'blank': '  ',\n"
        "  'lines': 'one\\ntwo', 'int': 42, 'neg': -7, 'big': 9007199254740993, 'real': 0.1,\n"
        "  'yes': True, 'no': False, 'bytes': bytes(range(256)),\n"
        "  'when': datetime.datetime(2024, 2, 29, 13, 5, 9),\n"
        "  'list': [1, 'two', [3.5], {'k': 'v'}], 'nested': {'inner': {'deep': 'x'}}}\n"
        "with open(sys.argv[1], 'wb') as f: plistlib.dump(value, f)\n";
    dir.write("make.py", script);
    const std::string command = std::string(PYTHON3_EXECUTABLE) + " " + dir.file("make.py") + " " + out;
    // Zero means the script ran and succeeded. Everything below needs its output file, hence
    // ASSERT.
    ASSERT_EQ(std::system(command.c_str()), 0);

    PlistValue root;
    PlistError err;
    ASSERT_TRUE(eng::parsePlist(fixtures::readFile(out), "made.plist", root, err)) << err.text();
    ASSERT_EQ(root.type, Type::Dict);
    const auto& d = root.dict;
    EXPECT_EQ(d.at("text").string, "a < b & \"c\" 'd' > e");
    EXPECT_EQ(d.at("chinese").string, "床前明月光");
    // An empty element must stay a String, so the type is checked as well as the text.
    EXPECT_EQ(d.at("empty").type, Type::String);
    EXPECT_EQ(d.at("empty").string, "");
    EXPECT_EQ(d.at("blank").string, "  ");
    EXPECT_EQ(d.at("lines").string, "one\ntwo");
    EXPECT_EQ(d.at("int").integer, 42);
    EXPECT_EQ(d.at("neg").integer, -7);
    // This is 2^53 + 1, which a double cannot hold: a parser going through floating point would
    // return 9007199254740992.
    EXPECT_EQ(d.at("big").integer, 9007199254740993LL);
    EXPECT_EQ(d.at("real").type, Type::Real);
    EXPECT_DOUBLE_EQ(d.at("real").real, 0.1);
    EXPECT_EQ(d.at("yes").type, Type::Bool);
    // Booleans keep their value in the integer field, as 1 or 0.
    EXPECT_EQ(d.at("yes").integer, 1);
    EXPECT_EQ(d.at("no").integer, 0);
    ASSERT_EQ(d.at("bytes").type, Type::Data);
    ASSERT_EQ(d.at("bytes").string.size(), 256u);
    // Decoded data sits in the string field, NUL bytes included. The cast matters where char is
    // signed: byte 200 would otherwise compare as -56.
    for (int i = 0; i < 256; ++i) ASSERT_EQ((unsigned char)d.at("bytes").string[i], i);
    EXPECT_EQ(d.at("when").type, Type::Date);
    // Dates are kept as the text of the element, not converted to a time.
    EXPECT_EQ(d.at("when").string, "2024-02-29T13:05:09Z");
    const auto& list = d.at("list").array;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].string, "two");
    EXPECT_DOUBLE_EQ(list[2].array.at(0).real, 3.5);
    EXPECT_EQ(list[3].dict.at("k").string, "v");
    EXPECT_EQ(d.at("nested").dict.at("inner").dict.at("deep").string, "x");
}

TEST(DataPlist, CdataAndEntitiesJoinIntoOneString) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\"><dict>\n"
        "<key>k&amp;1</key><string>a&lt;<![CDATA[<b>&amp;]]>&#x4E2D;&#25991;</string>\n"
        "<!-- a comment --><key>n</key><integer> 0x1F </integer>\n"
        "</dict></plist>";
    PlistValue root;
    PlistError err;
    ASSERT_TRUE(eng::parsePlist(xml, "odd.plist", root, err)) << err.text();
    // Piece by piece: "a", then &lt; as "<", then the CDATA section verbatim, so its &amp; stays
    // five characters, then 中 from the hexadecimal reference and 文 from the decimal one. In the
    // key, outside CDATA, &amp; does become "&".
    EXPECT_EQ(root.dict.at("k&1").string, "a<<b>&amp;中文");
    // Integer elements allow blanks and hexadecimal: 0x1F is 31. The catalogue's number() reads a
    // hexadecimal string as 0.
    EXPECT_EQ(root.dict.at("n").integer, 31);
}

TEST(DataPlist, MalformedFilesNameFileAndLine) {
    struct Case {
        const char* label;
        std::string xml;
        int line;
    } cases[] = {
        {"unclosed tag", "<plist>\n<dict>\n<key>a</key>\n<string>x\n</dict></plist>", 5},
        {"key without value", "<plist><dict>\n<key>a</key>\n<key>b</key><string/>\n</dict></plist>", 3},
        {"value without key", "<plist><dict>\n\n<string>x</string></dict></plist>", 3},
        {"bad integer", "<plist><dict><key>a</key>\n<integer>12x</integer></dict></plist>", 2},
        {"integer overflow", "<plist><array>\n<integer>99999999999999999999</integer></array></plist>", 2},
        {"bad base64", "<plist><array>\n\n<data>@@@@</data></array></plist>", 3},
        {"unknown element", "<plist><array>\n<thing/></array></plist>", 2},
        {"not a plist", "<html></html>", 1},
        {"empty plist", "<plist>\n</plist>", 1},
        {"two values", "<plist><true/>\n<false/></plist>", 2},
        {"stray text in dict", "<plist><dict>\nhello<key>a</key><true/></dict></plist>", 1},
        {"empty file", "", 1},
        {"too deep", std::string("<plist>") + [] { std::string s; for (int i = 0; i < 1000; ++i) s += "<array>"; return s; }(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh for each case, so no result or message carries over from the one before.
        PlistValue root;
        PlistError err;
        EXPECT_FALSE(eng::parsePlist(c.xml, "broken.plist", root, err));
        EXPECT_EQ(err.file, "broken.plist");
        EXPECT_EQ(err.line, c.line) << err.text();
        EXPECT_FALSE(err.message.empty());
        // Checks the prefix only, such as "broken.plist:5: " for the first case, leaving the
        // wording of the message free to change.
        EXPECT_EQ(err.text().rfind("broken.plist:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

}  // namespace
