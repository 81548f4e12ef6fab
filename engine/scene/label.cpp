/*
 * Measures text as soon as it changes but rasterises it only when a texture is asked for. Each
 * setter here that affects the layout ends in relayout(), which stores the new layout, copies its
 * size into the node's content size and marks the texture stale; renderedTexture() then rebuilds
 * it on next use. Colour and opacity are applied as a tint in draw(), so changing them needs no
 * new texture.
 */
#include "engine/scene/label.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/resources/text.h"
#include "engine/resources/texture.h"

namespace eng {

Label::Label() : layout_(std::make_unique<TextLayout>()) { setAnchor({0.5f, 0.5f}); }

Label::~Label() = default;

Ref<Label> Label::systemFont(const std::string& text, const std::string& font, float size, Size dimensions, HAlign h,
                             VAlign v) {
    auto label = std::make_shared<Label>();
    label->text_ = text;
    label->font_ = font;
    label->fontSize_ = size;
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->relayout();
    return label;
}

void Label::setText(const std::string& utf8) {
    if (utf8 == text_) return;
    text_ = utf8;
    relayout();
}

void Label::setFont(const std::string& family, float size) {
    font_ = family;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(Size d) {
    dimensions_ = d;
    relayout();
}

void Label::setAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::relayout() {
    *layout_ = TextService::instance().layout(text_, font_, fontSize_, dimensions_, hAlign_, vAlign_);
    setContentSize(layout_->contentSize);
    renderDirty_ = true;
}

const TextLayout& Label::layout() const { return *layout_; }

Texture* Label::renderedTexture() const {
    if (renderDirty_) {
        // Empty text drops the old texture. A null result is kept too, so a failed render is not
        // retried until the next relayout().
        rendered_ = text_.empty() ? nullptr : TextService::instance().render(*layout_, font_, fontSize_);
        renderDirty_ = false;
    }
    return rendered_.get();
}

void Label::draw(DrawList& out, const Affine& world, float opacity) const {
    Size cs = contentSize();
    if (text_.empty() || cs.width <= 0 || cs.height <= 0) return;
    Texture* tex = renderedTexture();
    if (!tex) return;
    // Adding 0.5 rounds to the nearest step: opacity 0.5 gives 127.5 + 0.5 = 128.
    Color4 tint{color_.r, color_.g, color_.b, static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f)};
    // The texture is the content box rounded up to whole pixels; map it 1:1 from the top left.
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // With y pointing up, a box 20.5 high and a texture 21 high start at y = -0.5, which keeps the
    // top edges together.
    out.addImage(tex, Rect(0, cs.height - th, tw, th), 0, 0, tw, th, world, tint);
}

}  // namespace eng
