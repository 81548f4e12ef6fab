// Every character the catalogue holds has a glyph in the fonts labels are set in (the "Arial"
// match or the Chinese fallback), so no text of the game shows as empty boxes.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/data/catalogue.h"
#include "engine/resources/package.h"
#include "engine/resources/text.h"

#ifndef PELLORIN_PACKAGE
#error "PELLORIN_PACKAGE must name the built package folder"
#endif

namespace desktoptest {
namespace {

std::set<uint32_t> codePoints(const std::string& s) {
    std::set<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (cp > 0x20) out.insert(cp);
        i += n;
    }
    return out;
}

TEST(DesktopText, EveryCatalogueCharacterHasAGlyph) {
    eng::Package package;
    package.setRoot(PELLORIN_PACKAGE);
    std::string plist;
    if (!package.read("strings.plist", plist)) GTEST_SKIP() << "the package has no catalogue yet";

    // Every <string> value, read straight from the file, so that no key family is missed.
    std::set<uint32_t> used;
    for (size_t at = plist.find("<string>"); at != std::string::npos; at = plist.find("<string>", at)) {
        at += 8;
        const size_t end = plist.find("</string>", at);
        if (end == std::string::npos) break;
        for (uint32_t cp : codePoints(plist.substr(at, end - at))) used.insert(cp);
        at = end;
    }
    ASSERT_GT(used.size(), 1000u);

    ASSERT_EQ(TTF_Init(), 0);
    eng::TextService& text = eng::TextService::instance();
    TTF_Font* fonts[2] = {TTF_OpenFont(text.fontPath("Arial").c_str(), 24),
                          TTF_OpenFont(text.fontPath("Noto Sans CJK SC").c_str(), 24)};
    ASSERT_TRUE(fonts[0] && fonts[1]);
    std::ostringstream missing;
    int count = 0;
    for (uint32_t cp : used) {
        if (cp == '&' || cp == ';') continue;  // XML entities are not text
        if (TTF_GlyphIsProvided32(fonts[0], cp) || TTF_GlyphIsProvided32(fonts[1], cp)) continue;
        ++count;
        missing << " U+" << std::hex << cp;
    }
    EXPECT_EQ(count, 0) << "characters without a glyph:" << missing.str();
    for (TTF_Font* f : fonts) TTF_CloseFont(f);
    TTF_Quit();
}

}  // namespace
}  // namespace desktoptest
