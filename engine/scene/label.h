#pragma once
// Label: text in a system font. Its content size is measured with the real font (FreeType via
// SDL2_ttf, no display needed), so the headless and desktop backends lay text out identically.
// The text is rasterised lazily, only when drawn and only after the text, font or size changed.

#include "engine/scene/node.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class TextLayout;
class Texture;

class Label : public Node {
public:
    // dimensions 0 × 0: one line per '\n', content size = the text's own size.
    // Otherwise the text wraps inside dimensions.width (between words, or between any two
    // CJK characters) and is aligned inside the box; the content size is the dimensions.
    static Ref<Label> systemFont(const std::string& text, const std::string& font, float size,
                                 Size dimensions = {0, 0}, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    Label();
    ~Label() override;
    const char* kind() const override { return "label"; }

    void setText(const std::string& utf8);
    const std::string& text() const { return text_; }
    void setFont(const std::string& family, float size);
    const std::string& fontFamily() const { return font_; }
    float fontSize() const { return fontSize_; }
    void setDimensions(Size d);
    Size dimensions() const { return dimensions_; }
    void setAlignment(HAlign h, VAlign v);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }

    // The laid-out lines (positions relative to the content box), recomputed on change.
    const TextLayout& layout() const;
    // The rasterised text (white glyphs with alpha; tinted by color() when drawn).
    Texture* renderedTexture() const;

    void draw(DrawList& out, const Affine& world, float opacity) const override;

private:
    void relayout();
    std::string text_, font_ = "Arial";
    float fontSize_ = 12;
    Size dimensions_{0, 0};
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color3 color_{255, 255, 255};
    std::unique_ptr<TextLayout> layout_;
    mutable Ref<Texture> rendered_;
    mutable bool renderDirty_ = true;
};

}  // namespace eng
