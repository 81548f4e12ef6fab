/*
 * Measures, wraps and draws text with SDL_ttf fonts that fontconfig finds. layout() splits the
 * text at newlines, wraps the paragraphs, measures the lines and places them in the box; render()
 * takes that layout and draws its lines, run by run, into a transparent bitmap. Both get their
 * fonts from fontsFor() and their runs from splitRuns(), so render() needs the same family and
 * size as layout() for the positions to fit. Font lookups and open fonts are cached in one
 * TextState for the whole process, and layout(), render() and fontPath() hold its mutex until they
 * return.
 */
#include "engine/resources/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/resources/texture.h"
#include "engine/scene/label.h"

namespace eng {

namespace {

// A font file can be a collection of several faces, so the path alone does not name a font.
struct FontFile {
    std::string path;
    int index = 0;
    bool operator<(const FontFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
};

// Decodes one UTF-8 sequence at `i`; a malformed byte counts as one U+FFFD of length 1, so a
// broken string never makes the cursor stall or run past the end.
uint32_t decodeUtf8(const std::string& s, size_t i, size_t& length) {
    unsigned char c = s[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        length = 1;
        return extra == 0 ? c : 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For E4 B8 AD `extra` is 2, the mask 0x0F leaves 4, and
    // the loop makes 0x138 and then 0x4E2D.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = s[i + k];
        // Only the lead byte is given up, so a good character right after a cut-off sequence is
        // still decoded.
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    length = size_t(extra) + 1;
    return cp;
}

bool isCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Closing punctuation that must not begin a line.
bool isClosingPunctuation(uint32_t cp) {
    static const uint32_t closing[] = {0xFF0C, 0x3002, 0x3001, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09, 0x300D,
                                       0x300F, 0x201D, 0x2019, 0x2026, 0x300B, 0x3009, 0xFF0E, ',', '.', '!',
                                       '?', ';', ':', ')'};
    return std::find(std::begin(closing), std::end(closing), cp) != std::end(closing);
}

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Takes ownership of `pattern` and destroys it. The substitutions must run before FcFontMatch,
// which returns the closest font it has rather than an exact match, so an unknown family normally
// still yields a file.
std::optional<FontFile> matchFont(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0;
    std::optional<FontFile> found;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file string belongs to `match`, so it is copied before `match` is destroyed.
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

// A run of text drawn with one font.
struct Run {
    std::string utf8;
    TTF_Font* font;
};

}  // namespace

// Everything behind one mutex: fontconfig, SDL_ttf and the caches are not thread-safe.
struct TextState {
    // The methods below do not lock: the TextService call that uses them already holds this mutex.
    // It is not recursive, so taking it again in here would deadlock.
    std::mutex mutex;
    bool ready = false;
    // An empty optional is cached too, so a family with no match is not looked up again.
    std::map<std::string, std::optional<FontFile>> families;
    std::optional<FontFile> chinese;
    // Tells "not looked up yet" from "looked up, nothing found", which an empty `chinese` alone
    // cannot.
    bool chineseResolved = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;

    ~TextState() {
        if (!ready) return;
        // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit().
        for (auto& entry : fonts)
            if (entry.second) TTF_CloseFont(entry.second);
        TTF_Quit();
        FcFini();
    }

    bool init() {
        if (ready) return true;
        if (!TTF_WasInit() && TTF_Init() != 0) return false;
        if (!FcInit()) return false;
        ready = true;
        return true;
    }

    std::optional<FontFile> family(const std::string& name) {
        auto found = families.find(name);
        if (found != families.end()) return found->second;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        return families[name] = matchFont(pattern);
    }

    std::optional<FontFile> chineseFont() {
        if (!chineseResolved) {
            chineseResolved = true;
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
            chinese = matchFont(pattern);
        }
        return chinese;
    }

    TTF_Font* open(const std::optional<FontFile>& file, float size) {
        if (!file) return nullptr;
        // Fonts are keyed by whole pixels, at least 1: sizes 15.6 and 16.2 share the font opened
        // at 16, and 0.3 opens at 1.
        int pixels = std::max(1, int(std::lround(size)));
        auto key = std::make_tuple(file->path, file->index, pixels);
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        // 72 dpi: one point is one pixel.
        TTF_Font* font = TTF_OpenFontIndexDPI(file->path.c_str(), pixels, file->index, 72, 72);
        // A failed open is stored as null and not retried. The map owns the fonts; callers borrow
        // the pointers and must not close them.
        fonts[key] = font;
        return font;
    }
};

namespace {

// The fonts a text is set in: the family's own, and the Chinese fallback.
struct FontPair {
    TTF_Font* primary = nullptr;
    TTF_Font* fallback = nullptr;
    float lineHeight = 0;
    int ascent = 0;  // common baseline: the larger ascent of the two
};

FontPair fontsFor(TextState& state, const std::string& family, float size) {
    FontPair pair;
    if (!state.init()) return pair;
    pair.primary = state.open(state.family(family), size);
    pair.fallback = state.open(state.chineseFont(), size);
    // A missing family font is replaced by the Chinese one. After these two lines `primary` is
    // null only when neither opened, and `fallback` is set only when it is a different font.
    if (!pair.primary) std::swap(pair.primary, pair.fallback);
    if (pair.fallback == pair.primary) pair.fallback = nullptr;
    int height = 0;
    for (TTF_Font* font : {pair.primary, pair.fallback}) {
        if (!font) continue;
        pair.ascent = std::max(pair.ascent, TTF_FontAscent(font));
        height = std::max(height, TTF_FontHeight(font));
    }
    // Both fonts share the baseline, so a line is as tall as the larger ascent plus the larger descent.
    int descent = 0;
    // TTF_FontDescent() is negative below the baseline, hence the minus. Ascents of 30 and 35 with
    // descents of -10 and -8 need 35 + 10 = 45, more than either font's own 40 or 43.
    for (TTF_Font* font : {pair.primary, pair.fallback})
        if (font) descent = std::max(descent, -TTF_FontDescent(font));
    pair.lineHeight = float(std::max(height, pair.ascent + descent));
    if (pair.lineHeight <= 0) pair.lineHeight = std::max(1.0f, size);
    return pair;
}

// Splits text into runs: each character goes to the family's font unless only the fallback has it.
std::vector<Run> splitRuns(const FontPair& fonts, const std::string& utf8) {
    std::vector<Run> runs;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        uint32_t cp = decodeUtf8(utf8, i, length);
        TTF_Font* font = fonts.primary;
        if (fonts.fallback && fonts.primary && !TTF_GlyphIsProvided32(fonts.primary, cp) &&
            TTF_GlyphIsProvided32(fonts.fallback, cp))
            font = fonts.fallback;
        if (runs.empty() || runs.back().font != font) runs.push_back({"", font});
        runs.back().utf8.append(utf8, i, length);
        i += length;
    }
    return runs;
}

// Adds up whole runs, not single characters, so kerning inside a run counts as it will when drawn.
// A run with no font, or one SDL_ttf cannot measure, adds 0.
float measure(const FontPair& fonts, const std::string& utf8) {
    int total = 0;
    for (const Run& run : splitRuns(fonts, utf8)) {
        int w = 0, h = 0;
        if (run.font && TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return float(total);
}

std::string trimRight(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    // U+3000 (ideographic space) is E3 80 80.
    while (end >= 3 && s.compare(end - 3, 3, "\xE3\x80\x80") == 0) end -= 3;
    return s.substr(0, end);
}

// Greedy wrapping of one paragraph: breaks after spaces and on either side of a CJK character
// (never before closing punctuation); a word wider than the box breaks between characters.
void wrapParagraph(const FontPair& fonts, const std::string& text, float maxWidth, std::vector<std::string>& out) {
    size_t start = 0;
    if (text.empty()) {
        out.push_back("");
        return;
    }
    while (start < text.size()) {
        size_t end = text.size();
        size_t lastBreak = std::string::npos;
        size_t previousEnd = start;
        uint32_t previous = 0;
        for (size_t i = start; i < text.size();) {
            size_t length = 1;
            uint32_t cp = decodeUtf8(text, i, length);
            if (i > start) {
                // U+3000 is both CJK and a space, so isSpace() has to veto the second case. In
                // "你好，" no break is noted before the comma; if the comma overflows, the line ends
                // before 好 and the two move down together.
                bool breakable = (isSpace(previous) && !isSpace(cp)) ||
                                 ((isCjk(previous) || isCjk(cp)) && !isSpace(cp) && !isClosingPunctuation(cp));
                if (breakable) lastBreak = i;
            }
            size_t next = i + length;
            // The line so far is measured afresh for each character, since with kerning the widths
            // do not simply add up. Spaces never trigger the overflow themselves. With 10-pixel
            // characters and a box of 40, "ab cd" overflows at d (50), goes back to `lastBreak` 3
            // and gives "ab" and "cd".
            if (!isSpace(cp) && measure(fonts, trimRight(text.substr(start, next - start))) > maxWidth) {
                // Without a break point the word is cut before the overflowing character. If that
                // is the first one on the line, the line takes it anyway; otherwise `start` would
                // not move and the outer loop would not end.
                if (lastBreak != std::string::npos) end = lastBreak;
                else end = previousEnd > start ? previousEnd : next;  // at least one character per line
                break;
            }
            previous = cp;
            previousEnd = next;
            i = next;
        }
        out.push_back(trimRight(text.substr(start, end - start)));
        start = end;
        // Spaces at a break belong to neither line.
        while (start < text.size()) {
            size_t length = 1;
            uint32_t cp = decodeUtf8(text, start, length);
            if (!isSpace(cp)) break;
            start += length;
        }
    }
}

TextState& sharedState() {
    static TextState state;
    return state;
}

}  // namespace

TextService& TextService::instance() {
    static TextService service;
    return service;
}

std::string TextService::fontPath(const std::string& family) {
    TextState& state = sharedState();
    std::lock_guard lock(state.mutex);
    if (!state.init()) return "";
    std::optional<FontFile> file = state.family(family);
    if (!file) file = state.chineseFont();
    return file ? file->path : "";
}

TextLayout TextService::layout(const std::string& utf8, const std::string& family, float size, Size box,
                               HAlign h, VAlign v) {
    TextState& state = sharedState();
    std::lock_guard lock(state.mutex);
    FontPair fonts = fontsFor(state, family, size);

    std::vector<std::string> texts;
    // Runs once more after the last newline, so "a\n" gives "a" and an empty line, and an empty
    // text gives one empty line.
    for (size_t start = 0;;) {
        size_t newline = utf8.find('\n', start);
        std::string paragraph = utf8.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (box.width > 0) wrapParagraph(fonts, paragraph, box.width, texts);
        else texts.push_back(paragraph);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }

    TextLayout result;
    result.lineHeight = fonts.lineHeight;
    float widest = 0;
    for (const std::string& text : texts) {
        TextLine line;
        line.utf8 = text;
        line.width = measure(fonts, text);
        widest = std::max(widest, line.width);
        result.lines.push_back(std::move(line));
    }
    float textHeight = result.lineHeight * float(result.lines.size());
    result.contentSize = {box.width > 0 ? box.width : widest, box.height > 0 ? box.height : textHeight};
    float top = 0;
    // Three lines of 20 in a box 100 high start at 20 when centred and at 40 when at the bottom.
    // Text taller than the box then gets a negative top, and render() clips what falls outside.
    if (v == VAlign::Center) top = (result.contentSize.height - textHeight) / 2;
    else if (v == VAlign::Bottom) top = result.contentSize.height - textHeight;
    for (TextLine& line : result.lines) {
        float room = result.contentSize.width - line.width;
        line.x = h == HAlign::Left ? 0 : h == HAlign::Center ? room / 2 : room;
        line.top = top;
        top += result.lineHeight;
    }
    return result;
}

std::shared_ptr<Texture> TextService::render(const TextLayout& layout, const std::string& family, float size) {
    TextState& state = sharedState();
    std::lock_guard lock(state.mutex);
    FontPair fonts = fontsFor(state, family, size);
    const int width = std::max(0, int(std::ceil(layout.contentSize.width)));
    const int height = std::max(0, int(std::ceil(layout.contentSize.height)));
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    // Transparent pixels are white too: with straight alpha, linear filtering would otherwise
    // blend glyph edges towards black.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;

    const SDL_Color white{255, 255, 255, 255};
    for (const TextLine& line : layout.lines) {
        float x = line.x;
        for (const Run& run : splitRuns(fonts, line.utf8)) {
            if (!run.font || run.utf8.empty()) continue;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
            if (!surface) continue;
            // Every run sits on the line's common baseline.
            const int left = int(std::lround(x));
            // With a common ascent of 35, a run whose font has ascent 30 is drawn 5 pixels lower,
            // which puts both baselines on the same row.
            const int top = int(std::lround(line.top)) + fonts.ascent - TTF_FontAscent(run.font);
            const SDL_PixelFormat* format = surface->format;
            if (format->BytesPerPixel == 4) {
                for (int sy = 0; sy < surface->h; ++sy) {
                    int dy = top + sy;
                    if (dy < 0 || dy >= height) continue;
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                        size_t(sy) * surface->pitch);
                    for (int sx = 0; sx < surface->w; ++sx) {
                        int dx = left + sx;
                        if (dx < 0 || dx >= width) continue;
                        uint8_t alpha = uint8_t((row[sx] & format->Amask) >> format->Ashift);
                        uint8_t& out = rgba[(size_t(dy) * width + dx) * 4 + 3];
                        // Glyph boxes can overlap; keeping the larger alpha stops the empty part
                        // of a later run from erasing an earlier one.
                        out = std::max(out, alpha);
                    }
                }
            }
            int advance = 0, ignored = 0;
            TTF_SizeUTF8(run.font, run.utf8.c_str(), &advance, &ignored);
            x += float(advance);  // the same advance layout() measured with
            SDL_FreeSurface(surface);
        }
    }
    return std::make_shared<Texture>("", width, height, std::move(rgba));
}

}  // namespace eng
