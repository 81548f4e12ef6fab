#pragma once
// Text measuring and rasterising with real fonts. A family name ("Arial", "Marker Felt") is
// resolved through fontconfig; characters the family lacks (Chinese) fall back, run by run, to a
// font that has them (Noto Sans CJK), so no character shows as an empty box. Needs no display.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

class Texture;
enum class HAlign;
enum class VAlign;

struct TextLine {
    std::string utf8;
    float x = 0;      // left edge of the line inside the content box
    float top = 0;    // distance from the top of the content box to the line's top
    float width = 0;
};

class TextLayout {
public:
    std::vector<TextLine> lines;
    Size contentSize;   // the box the label occupies (its dimensions, or the text's own size)
    float lineHeight = 0;
};

class TextService {
public:
    static TextService& instance();  // process-wide; thread-safe for measuring
    // Lays text out: wraps inside maxWidth when > 0 (between words, or between any two CJK
    // characters), aligns inside `box` when box is non-zero.
    TextLayout layout(const std::string& utf8, const std::string& family, float size,
                      Size box, HAlign h, VAlign v);
    // Rasterises a layout: white glyphs, alpha = coverage; size = layout.contentSize rounded up.
    std::shared_ptr<Texture> render(const TextLayout& layout, const std::string& family, float size);
    // Path of the font file used for a family (for diagnostics and the desktop backend).
    std::string fontPath(const std::string& family);
};

}  // namespace eng
