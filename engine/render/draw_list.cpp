/*
 * Builds the list of quads for a frame from a node tree. The walk carries world transform and
 * opacity downwards, and each visible node emits its quads between its negative-z children and the
 * rest. Clips stay in the list after they are popped; the private stack holds indexes into it, and
 * a quad stores the index current when it was added.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace eng {

void DrawList::pushClip(const Rect& r) {
    Rect c = r;
    if (!clipStack_.empty()) {
        const Rect& p = clips[clipStack_.back()];
        float x0 = std::max(c.minX(), p.minX()), y0 = std::max(c.minY(), p.minY());
        float x1 = std::min(c.maxX(), p.maxX()), y1 = std::min(c.maxY(), p.maxY());
        // Disjoint rectangles give size zero, not a negative one. A parent spanning x 0 to 100 and
        // a clip spanning 80 to 120 leave x 80, width 20.
        c = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips.push_back(c);
    clipStack_.push_back(static_cast<int>(clips.size()) - 1);
}

void DrawList::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void DrawList::addImage(const Texture* tex, const Rect& local, float u0, float v0, float u1, float v1,
                        const Affine& world, Color4 color) {
    Quad q;
    q.texture = tex;
    q.corners[0] = world.apply(Vec2{local.minX(), local.minY()});
    q.corners[1] = world.apply(Vec2{local.maxX(), local.minY()});
    q.corners[2] = world.apply(Vec2{local.maxX(), local.maxY()});
    q.corners[3] = world.apply(Vec2{local.minX(), local.maxY()});
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    q.color = color;
    q.clip = currentClip();
    quads.push_back(q);
}

void DrawList::addSolid(const Rect& local, const Affine& world, Color4 color) {
    addImage(nullptr, local, 0, 0, 0, 0, world, color);
}

namespace {
void visit(const Node& node, const Affine& parentWorld, float parentOpacity, DrawList& out) {
    if (!node.visible()) return;
    Affine world = parentWorld * node.localTransform();
    float opacity = parentOpacity * (node.opacity() / 255.0f);
    const auto& kids = node.children();
    Rect clip;
    // The clip also covers the node's own drawing, but a node without children is not asked for
    // one.
    bool clipped = !kids.empty() && node.clipRect(clip);
    if (clipped) out.pushClip(world.apply(clip));
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) visit(*kids[i], world, opacity, out);
    node.draw(out, world, opacity);
    for (; i < kids.size(); ++i) visit(*kids[i], world, opacity, out);
    if (clipped) out.popClip();
}
}  // namespace

void collectDrawList(const Node& root, DrawList& out) {
    // A subtree root keeps its place in the scene through its parent's transform, while opacity
    // starts at 1 whatever its ancestors have.
    Affine parentWorld = root.parent() ? root.parent()->worldTransform() : Affine{};
    visit(root, parentWorld, 1.0f, out);
}

}  // namespace eng
