/*
 * Turns the tree below a scene into a flat JSON array, one object a node. The walk is depth first,
 * with each parent ahead of its children, and every call appends to one shared string; the depth
 * field is what preserves the nesting.
 */
#include <functional>

#include "engine/backends/headless/trace.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget.h"
#include "tools/headless/driver.h"

namespace headless {

using eng::headless::jsonNumber;
using eng::headless::jsonQuote;

namespace {

std::string pair(float a, float b) { return "[" + jsonNumber(a) + "," + jsonNumber(b) + "]"; }

void dumpNode(const eng::Node& n, int depth, bool parentVisible, std::string& out) {
    // Hidden nodes are still listed, but a node under a hidden parent is reported as not visible
    // whatever its own flag says.
    bool visible = parentVisible && n.visible();
    eng::headless::JsonLine o;
    o.str("kind", n.kind());
    if (auto* s = dynamic_cast<const eng::Sprite*>(&n)) {
        o.str("picture", s->pictureName());
    } else if (auto* b = dynamic_cast<const eng::Button*>(&n)) {
        o.str("picture", b->pictureName());
    } else if (auto* l = dynamic_cast<const eng::Label*>(&n)) {
        o.str("text", l->text());
    }
    std::string cls = n.className();
    if (cls.find("Sence") != std::string::npos) o.str("class", cls);
    eng::Rect box = n.worldBoundingBox();
    // A node's position is in its parent's space, so the parent converts it to world space;
    // without a parent it is used as it stands.
    eng::Vec2 pos = n.parent() ? n.parent()->toWorldSpace(n.position()) : n.position();
    o.raw("box", "[" + jsonNumber(box.minX()) + "," + jsonNumber(box.minY()) + "," + jsonNumber(box.size.width) + "," +
                     jsonNumber(box.size.height) + "]");
    o.raw("pos", pair(pos.x, pos.y));
    o.raw("scale", pair(n.scaleX(), n.scaleY()));
    o.num("rotation", n.rotation());
    o.boolean("visible", visible);
    o.integer("opacity", n.opacity());
    o.integer("z", n.zOrder());
    o.integer("tag", n.tag());
    o.integer("depth", depth);
    o.integer("actions", (long long)n.runningActionCount());
    // A string ending in the opening bracket has no node yet, so the first object gets no comma
    // before it.
    if (!out.empty() && out.back() != '[') out += ',';
    out += o.text();
    for (const auto& child : n.children()) dumpNode(*child, depth + 1, visible, out);
}

}  // namespace

std::string dumpNodes(const eng::Node& scene) {
    std::string nodes = "[";
    // The scene itself is left out: its direct children have depth 0, and its own visibility is
    // passed down to them.
    for (const auto& child : scene.children()) dumpNode(*child, 0, scene.visible(), nodes);
    return nodes + "]";
}

}  // namespace headless
