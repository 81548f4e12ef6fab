#pragma once
// What a frame draws: textured quads in painter's order, with clip rectangles. Nodes emit them,
// backends draw them. Corners are world points (origin bottom left), in order: bottom-left,
// bottom-right, top-right, top-left. Texture coordinates are in texture pixels, top row = 0.

#include <vector>

#include "engine/core/geometry.h"

namespace eng {

class Texture;

struct Quad {
    const Texture* texture = nullptr;  // null: a solid colour quad
    Vec2 corners[4];
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // source rectangle in pixels (u0,v0 top-left)
    Color4 color{255, 255, 255, 255};    // modulates the texture; a = opacity
    int clip = -1;                       // index into DrawList::clips, -1 = none
};

class DrawList {
public:
    std::vector<Quad> quads;
    std::vector<Rect> clips;  // world-space axis-aligned clip rectangles
    void clear() { quads.clear(); clips.clear(); clipStack_.clear(); }
    // Clip everything emitted until popClip() to r (intersected with the current clip).
    void pushClip(const Rect& r);
    void popClip();
    int currentClip() const { return clipStack_.empty() ? -1 : clipStack_.back(); }
    // Appends a textured quad for the pixel rectangle (u0,v0)-(u1,v1) of `tex` mapped onto the
    // local rectangle `local` under `world`.
    void addImage(const Texture* tex, const Rect& local, float u0, float v0, float u1, float v1,
                  const Affine& world, Color4 color);
    void addSolid(const Rect& local, const Affine& world, Color4 color);

private:
    std::vector<int> clipStack_;
};

// Walks a tree in draw order (z, then insertion) and collects its quads; invisible subtrees are
// skipped and opacity multiplies down the tree.
void collectDrawList(const class Node& root, DrawList& out);

}  // namespace eng
