// The driver's script language and its JSON numbers: the contract external test tools rely on.

#include <gtest/gtest.h>

#include "engine/backends/headless/trace.h"
#include "tools/headless/script.h"

using headless::Command;
using headless::Op;
using headless::parseScript;

TEST(HeadlessScript, ParsesEveryCommand) {
    std::vector<Command> cmds;
    std::string err;
    ASSERT_TRUE(parseScript("# a comment\n"
                            "wait 1.5   # trailing comment\n"
                            "tap 10 20\n"
                            "tap 50% 25.5%\n"
                            "down 1 2\nmove 3 4\nup 5 6\n"
                            "tap-picture btn_start1.png\n"
                            "tap-picture ball.png 3\n"
                            "tap-text 开始 游戏\n"
                            "key back\n"
                            "type a&b=c #1\n"
                            "store savedItemNo -3\n"
                            "\n   \n"
                            "dump\n",
                            cmds, err))
        << err;
    ASSERT_EQ(cmds.size(), 13u);
    EXPECT_EQ(cmds[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
    EXPECT_EQ(cmds[1].op, Op::Tap);
    EXPECT_FLOAT_EQ(cmds[1].x.value, 10);
    EXPECT_FALSE(cmds[1].x.percent);
    EXPECT_TRUE(cmds[2].x.percent);
    // A percentage keeps the number as written, 25.5 and not 0.255; the percent flag alone tells
    // it from a point coordinate.
    EXPECT_FLOAT_EQ(cmds[2].y.value, 25.5f);
    EXPECT_EQ(cmds[5].op, Op::Up);
    EXPECT_EQ(cmds[6].text, "btn_start1.png");
    // The number after the picture name is optional and counts as 1 when left out.
    EXPECT_EQ(cmds[6].number, 1);
    EXPECT_EQ(cmds[7].number, 3);
    EXPECT_EQ(cmds[8].text, "开始 游戏");
    EXPECT_EQ(cmds[9].op, Op::KeyBack);
    EXPECT_EQ(cmds[10].text, "a&b=c #1");  // text arguments keep '#'
    EXPECT_EQ(cmds[11].text, "savedItemNo");
    EXPECT_EQ(cmds[11].number, -3);
    EXPECT_EQ(cmds[12].op, Op::Dump);
    EXPECT_EQ(cmds[12].line, 16);

    // A stored integer may be any 32-bit value, both ends included.
    ASSERT_TRUE(parseScript("store a -2147483648\nstore b 2147483647\n", cmds, err)) << err;
    // parseScript appends to the vector it is given, so the two new commands follow the first 13.
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(cmds[13].number, -2147483647 - 1);
    EXPECT_EQ(cmds[14].number, 2147483647);
}

TEST(HeadlessScript, RejectsBadLinesNamingTheLine) {
    // Each fragment is a part of the message that must appear, not the whole message. The last two
    // stored values lie one step outside the 32-bit range, on either side.
    struct Case { const char* script; const char* fragment; } cases[] = {
        {"wait\n", "line 1"},           {"wait -1\n", "seconds"},        {"wait abc\n", "seconds"},
        {"tap 1\n", "X Y"},             {"tap 1 2 3\n", "X Y"},          {"tap x% 2\n", "X Y"},
        {"dump\njump 3\n", "line 2"},   {"key home\n", "key back"},      {"store k 1.5\n", "INTEGER"},
        {"tap-picture a.png 0\n", "N"}, {"tap-text\n", "TEXT"},       {"store k 2147483648\n", "INTEGER"},
        {"store k -2147483649\n", "INTEGER"},
    };
    for (const auto& c : cases) {
        // A fresh vector and message for each case keep one failure from satisfying the check of
        // the next.
        std::vector<Command> cmds;
        std::string err;
        EXPECT_FALSE(parseScript(c.script, cmds, err)) << c.script;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << c.script << " -> " << err;
    }
}

TEST(HeadlessTrace, NumbersAndStringsAreValidJson) {
    using eng::headless::jsonNumber;
    using eng::headless::jsonQuote;
    // Whole numbers keep a decimal part, and negative zero loses its sign, so equal values give
    // equal text.
    EXPECT_EQ(jsonNumber(1.0), "1.0");
    EXPECT_EQ(jsonNumber(0.0), "0.0");
    EXPECT_EQ(jsonNumber(-0.0), "0.0");
    EXPECT_EQ(jsonNumber(0.025f * 3), "0.075");  // float noise is rounded away
    EXPECT_EQ(jsonNumber(1.5), "1.5");
    EXPECT_EQ(jsonNumber(-12.25), "-12.25");
    EXPECT_EQ(jsonQuote("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    EXPECT_EQ(jsonQuote("苹果|水果"), "\"苹果|水果\"");
}
