/*
 * Scales nodes to the window, builds sprites and labels, tests world points against nodes and
 * composes numbered file names. The texture cache, the clock and the view's pictures are reached
 * through the engine, so it must be running before the helpers that use them are called.
 */
#include "app/scene_shape.h"

#include <cstdio>
#include <cstdlib>

#include "app/design.h"
#include "engine/resources/texture.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"

namespace game {

void setDesignScale(eng::Node& node, eng::Size win, float fx, float fy) {
    // Each axis scales on its own: at 1200 x 720 a factor of 0.5 gives 0.75 both ways, while at
    // 1000 x 480 a factor of 1 gives 1.25 by 1, stretching the node.
    node.setScale(win.width / kDesignWidth * fx, win.height / kDesignHeight * fy);
}

void seedRandom() { std::srand(static_cast<unsigned>(eng::engine().wallClockSeconds())); }

void enableSceneListeners(eng::Layer& layer) {
    layer.enableTouchListener();
    layer.enableKeyListener();
}

eng::Ref<eng::Sprite> cachedSprite(const std::string& file) {
    eng::Ref<eng::Sprite> sprite = eng::Sprite::fromTexture(eng::engine().textures().find(file));
    sprite->setPictureName(file);
    return sprite;
}

eng::Ref<eng::Sprite> loadedSprite(const std::string& file) { return eng::Sprite::fromFile(file); }

bool hits(const eng::Node* node, eng::Vec2 world) {
    if (!node) return false;
    // The bounding box is expressed in the parent's space, so the point is converted there and not
    // into the node's own space; a node without a parent is compared in world coordinates.
    const eng::Vec2 local = node->parent() ? node->parent()->toNodeSpace(world) : world;
    return node->boundingBox().contains(local);
}

bool hitsVisible(const eng::Node* node, eng::Vec2 world) {
    return node && node->visibleInTree() && hits(node, world);
}

std::string numberedName(const char* prefix, int n, const char* suffix) {
    char name[128];
    // snprintf never writes past the buffer: a result longer than 127 characters is cut, losing
    // the end of the suffix first.
    std::snprintf(name, sizeof name, "%s%d%s", prefix, n, suffix);
    return name;
}

std::string numberedPicture(const char* base, int n) { return numberedName(base, n, ".png"); }

void setSmooth(eng::Sprite& sprite) {
    if (sprite.texture()) sprite.texture()->setAntiAlias(true);
}

eng::Label* addCentredLabel(eng::Node& parent, eng::Size win, const std::string& text, float fontSize, eng::Vec2 at,
                            eng::Color3 color, float scale, int z) {
    auto label = eng::Label::systemFont(text, "Arial", fontSize);
    label->setAnchor({0.5f, 0.5f});
    label->setPosition(at);
    setDesignScale(*label, win, scale);
    label->setColor(color);
    parent.addChild(label, z);
    // The parent holds the label from here on, so the pointer is good only while the label stays
    // in the graph.
    return label.get();
}

}  // namespace game
