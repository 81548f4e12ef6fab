// Text layout and rasterising with the real fonts: wrapping, alignment, and Chinese glyphs that
// come from the fallback font, never as empty boxes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/text.h"
#include "engine/resources/texture.h"
#include "engine/scene/label.h"

namespace {

using eng::HAlign;
using eng::Size;
using eng::TextService;
using eng::VAlign;

TextService& text() { return TextService::instance(); }

// Measures the first line without a box, since a size of 0 by 0 means no wrapping. The tests
// derive their box widths from this, so they do not depend on the metrics of the installed font.
float widthOf(const std::string& s, float size = 30) {
    return text().layout(s, "Arial", size, {0, 0}, HAlign::Left, VAlign::Top).lines.at(0).width;
}

// Total alpha in a column range of a rendered texture.
long inkIn(const eng::Texture& t, int x0, int x1) {
    // The range is half open and clamped to the texture, so a caller may overshoot the edges. The
    // + 3 picks the alpha byte of each RGBA pixel.
    long ink = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x) ink += t.pixels()[(size_t(y) * t.width() + x) * 4 + 3];
    return ink;
}

TEST(ResourcesText, UnboxedTextIsItsOwnSizeOneLinePerNewline) {
    eng::TextLayout layout = text().layout("ab\nlonger line\n", "Arial", 20, {0, 0}, HAlign::Left, VAlign::Top);
    // The newline at the end opens a third, empty line, which still takes up a full line height.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[2].utf8, "");
    EXPECT_GT(layout.lineHeight, 20 * 0.9f);
    // Without a box the content is as wide as its widest line.
    EXPECT_FLOAT_EQ(layout.contentSize.width, widthOf("longer line", 20));
    EXPECT_FLOAT_EQ(layout.contentSize.height, 3 * layout.lineHeight);
    EXPECT_FLOAT_EQ(layout.lines[1].top, layout.lineHeight);
    // Doubling the size should about double the width; 1.8 leaves room for rounding of glyph
    // widths.
    EXPECT_GT(widthOf("中文", 60), 1.8f * widthOf("中文", 30)) << "size is in pixels";
}

TEST(ResourcesText, ChineseWrapsBetweenAnyTwoCharactersInsideTheBox) {
    const std::string sentence = "床前明月光疑是地上霜举头望明月低头思故乡";  // 20 characters
    const float oneChar = widthOf("明");
    // Six characters fit in 6.5 widths and a seventh does not, so 20 characters break into lines
    // of 6, 6, 6 and 2.
    const Size box{oneChar * 6.5f, 400};
    eng::TextLayout layout = text().layout(sentence, "Arial", 30, box, HAlign::Left, VAlign::Top);
    ASSERT_EQ(layout.lines.size(), 4u);
    std::string joined;
    for (const eng::TextLine& line : layout.lines) {
        EXPECT_LE(line.width, box.width);
        joined += line.utf8;
    }
    EXPECT_EQ(joined, sentence) << "nothing lost, no UTF-8 sequence split";
    EXPECT_EQ(layout.lines[0].utf8, "床前明月光疑");
    // With a box the content size is the box itself, not the extent of the text.
    EXPECT_EQ(layout.contentSize, box);
}

TEST(ResourcesText, LatinWrapsBetweenWordsAndPunctuationStaysOnItsLine) {
    // The box fits the first two words with 2 pixels to spare. A height of 0 leaves the height
    // free, and the space at the break belongs to neither line.
    const float box = widthOf("alpha beta") + 2;
    eng::TextLayout latin = text().layout("alpha beta gamma", "Arial", 30, {box, 0}, HAlign::Left, VAlign::Top);
    ASSERT_EQ(latin.lines.size(), 2u);
    EXPECT_EQ(latin.lines[0].utf8, "alpha beta");
    EXPECT_EQ(latin.lines[1].utf8, "gamma");

    // A full-width comma never starts a line; a word wider than the box breaks inside.
    const float twoChars = widthOf("你好") + 1;
    // Only two characters fit, so a plain break after the second would put the comma at the start
    // of the next line.
    eng::TextLayout comma = text().layout("你好，世界", "Arial", 30, {twoChars, 0}, HAlign::Left, VAlign::Top);
    // rfind with position 0 looks only at the start of the line, so 0 means the line begins with
    // the comma.
    for (const eng::TextLine& line : comma.lines) EXPECT_NE(line.utf8.rfind("，", 0), 0u) << line.utf8;
    eng::TextLayout word = text().layout("abcdefghij", "Arial", 30, {widthOf("abc") + 1, 0}, HAlign::Left, VAlign::Top);
    EXPECT_GE(word.lines.size(), 3u);
}

TEST(ResourcesText, AlignmentPlacesLinesInsideTheBox) {
    const Size box{400, 200};
    struct Case {
        HAlign h;
        VAlign v;
        float x, top;  // as fractions of the free room
    } cases[] = {{HAlign::Left, VAlign::Top, 0, 0}, {HAlign::Center, VAlign::Center, 0.5f, 0.5f},
                 {HAlign::Right, VAlign::Bottom, 1, 1}};
    for (const Case& c : cases) {
        eng::TextLayout layout = text().layout("对齐 ok", "Arial", 24, box, c.h, c.v);
        ASSERT_EQ(layout.lines.size(), 1u);
        const eng::TextLine& line = layout.lines[0];
        // The free room is the box less the line: a centred line starts after half of it, a
        // right-aligned one after all of it.
        EXPECT_NEAR(line.x, (box.width - line.width) * c.x, 0.01);
        EXPECT_NEAR(line.top, (box.height - layout.lineHeight) * c.top, 0.01);
    }
}

TEST(ResourcesText, MixedTextRendersEveryChineseGlyphWithInk) {
    const std::string mixed = "Ab中文";
    eng::TextLayout layout = text().layout(mixed, "Arial", 32, {0, 0}, HAlign::Left, VAlign::Top);
    std::shared_ptr<eng::Texture> texture = text().render(layout, "Arial", 32);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), int(std::ceil(layout.contentSize.width)));
    EXPECT_EQ(texture->height(), int(std::ceil(layout.contentSize.height)));
    const std::vector<uint8_t>& px = texture->pixels();
    // The bitwise AND is 255 only if all three channels are 255. This holds for transparent pixels
    // too, so the shape lies in alpha alone.
    for (size_t i = 0; i < px.size(); i += 4) ASSERT_EQ(px[i] & px[i + 1] & px[i + 2], 255) << "glyphs are white";

    // The widths of growing prefixes mark where each glyph's columns begin and end.
    const int ab = int(widthOf("Ab", 32)), abZhong = int(widthOf("Ab中", 32));
    // The threshold equals the alpha of twenty fully opaque pixels, 5100, so a few stray pixels do
    // not pass for a glyph.
    const int cellInk = 255 * 20;
    EXPECT_GT(inkIn(*texture, 0, ab), cellInk);
    EXPECT_GT(inkIn(*texture, ab, abZhong), cellInk);
    EXPECT_GT(inkIn(*texture, abZhong, texture->width()), cellInk);

    // An empty box looks the same for every character; real glyphs differ.
    auto alone = [](const std::string& s) {
        // Each character is rendered alone with the same font and size, so differing pixels can
        // only come from the character.
        return text().render(text().layout(s, "Arial", 32, {0, 0}, HAlign::Left, VAlign::Top), "Arial", 32)->pixels();
    };
    EXPECT_TRUE(alone("中") != alone("文"));
    EXPECT_TRUE(alone("门") != alone("问"));
}

TEST(ResourcesText, FamiliesResolveToFontFilesAndBrokenUtf8IsHarmless) {
    EXPECT_FALSE(text().fontPath("Arial").empty());
    EXPECT_FALSE(text().fontPath("Marker Felt").empty()) << "an absent family falls back to a real font";
    // The bytes hold a three-byte sequence cut after two, a byte that never occurs in UTF-8, and a
    // lead byte with nothing after it. The narrow box makes wrapping walk over them as well.
    const std::string broken = "ok\xE4\xB8 \xFF\xC3";
    eng::TextLayout layout = text().layout(broken, "Arial", 20, {30, 0}, HAlign::Center, VAlign::Top);
    std::string joined;
    for (const eng::TextLine& line : layout.lines) joined += line.utf8;
    // Only the valid start is fixed; what stands in for the broken bytes is left open.
    EXPECT_EQ(joined.find("ok"), 0u);
    EXPECT_NE(text().render(layout, "Arial", 20), nullptr);
}

}  // namespace
