/*
 * Draws a texture as one stretched quad, or as up to nine quads when nine-slicing is on. Setting a
 * texture also resets the content size to the texture's, so a custom size has to be set
 * afterwards. The picture name is stored separately, and setTexture() leaves it unchanged.
 */
#include "engine/scene/sprite.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"

namespace eng {

Sprite::Sprite() { setAnchor({0.5f, 0.5f}); }

Ref<Sprite> Sprite::fromFile(const std::string& file) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(engine().textures().load(file));
    s->pictureName_ = file;
    return s;
}

Ref<Sprite> Sprite::fromTexture(Ref<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    // Read before the move below empties the pointer.
    if (texture) s->pictureName_ = texture->name();
    s->setTexture(std::move(texture));
    return s;
}

void Sprite::setTexture(Ref<Texture> texture) {
    texture_ = std::move(texture);
    setContentSize(texture_ ? Size(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()))
                            : Size(0, 0));
}

void Sprite::setNineSlice(bool on, float left, float right, float top, float bottom) {
    nineSlice_ = on;
    insetL_ = left;
    insetR_ = right;
    insetT_ = top;
    insetB_ = bottom;
}

void Sprite::draw(DrawList& out, const Affine& world, float opacity) const {
    if (!texture_) return;
    Size cs = contentSize();
    if (cs.width <= 0 || cs.height <= 0) return;
    Color4 tint{color_.r, color_.g, color_.b, static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f)};
    float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    if (!nineSlice_) {
        out.addImage(texture_.get(), Rect(0, 0, cs.width, cs.height), 0, 0, tw, th, world, tint);
        return;
    }
    float l = insetL_, r = insetR_, t = insetT_, b = insetB_;
    // The fallback needs all four insets to be zero. A 90 × 60 texture then gets 30 at each side
    // and 20 at top and bottom.
    if (l == 0 && r == 0 && t == 0 && b == 0) {
        l = r = tw / 3;
        t = b = th / 3;
    }
    // Corners keep their size unless the content is smaller than both corners together.
    float kx = std::min(1.0f, (l + r) > 0 ? cs.width / (l + r) : 1.0f);
    // With insets of 30 + 30 and content 45 high, ky = 0.75: both corners shrink to 22.5 and the
    // middle row has height 0.
    float ky = std::min(1.0f, (t + b) > 0 ? cs.height / (t + b) : 1.0f);
    const float xs[4] = {0, l * kx, cs.width - r * kx, cs.width};
    const float us[4] = {0, l, tw - r, tw};
    const float ys[4] = {0, b * ky, cs.height - t * ky, cs.height};  // bottom up
    // Runs against ys because texture rows count downward: row 0, the bottom strip, samples from
    // th - b to th.
    const float vs[4] = {th, th - b, t, 0};                            // texture rows, top = 0
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // Skips strips without area, such as those of a zero inset or a middle squeezed out by
            // the corners.
            if (w <= 0 || h <= 0) continue;
            out.addImage(texture_.get(), Rect(xs[col], ys[row], w, h), us[col], vs[row + 1], us[col + 1], vs[row],
                         world, tint);
        }
    }
}

}  // namespace eng
