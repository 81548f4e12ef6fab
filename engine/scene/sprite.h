#pragma once
// Sprite: a node that shows a texture (or a sub-rectangle of one). A sprite whose picture is
// missing is empty: content size 0, draws nothing, but remembers the file name it was asked for.

#include "engine/resources/texture.h"
#include "engine/scene/node.h"

namespace eng {

class Sprite : public Node {
public:
    // Loads (or finds in the texture cache) the picture by bare file name from the package.
    static Ref<Sprite> fromFile(const std::string& file);
    // Uses an already loaded texture; null gives an empty sprite. `name` is what dumps report.
    static Ref<Sprite> fromTexture(Ref<Texture> texture);
    Sprite();
    const char* kind() const override { return "sprite"; }

    // Shows another texture; the content size becomes the texture's size (0 × 0 for null).
    void setTexture(Ref<Texture> texture);
    Texture* texture() const { return texture_.get(); }
    const Ref<Texture>& textureRef() const { return texture_; }
    // The picture file the sprite shows now (kept when the file is missing).
    const std::string& pictureName() const { return pictureName_; }
    void setPictureName(std::string name) { pictureName_ = std::move(name); }

    // Tint multiplied with the texture colours (white = unchanged).
    void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }

    // Nine-slice drawing: the corners keep their size, the edges and centre stretch to the
    // content size. Insets are in texture pixels; all-zero insets mean a third of each side.
    void setNineSlice(bool on, float left = 0, float right = 0, float top = 0, float bottom = 0);
    bool nineSlice() const { return nineSlice_; }

    void draw(DrawList& out, const Affine& world, float opacity) const override;

private:
    Ref<Texture> texture_;
    std::string pictureName_;
    Color3 color_{255, 255, 255};
    bool nineSlice_ = false;
    float insetL_ = 0, insetR_ = 0, insetT_ = 0, insetB_ = 0;
};

}  // namespace eng
