/*
 * Plays numbered pictures as one-shot or endless animations on a layer, and runs the small blink
 * and scale actions that scenes put on their nodes. An animation takes two steps: addFirstFrame()
 * puts a sprite showing picture 1 on the layer, then framesOf() supplies pictures 1 to count for
 * the action that runs on it. The scale effects multiply whatever scale the node has, so its
 * design scale has to be set before they start.
 */
#include "app/effects.h"

#include <cstdlib>
#include <memory>

#include "app/design.h"
#include "app/scene_shape.h"
#include "engine/actions/action.h"
#include "engine/resources/texture.h"
#include "engine/scene/sprite.h"

namespace game {

namespace {

// The sprite showing the first frame, placed and added as the style says.
eng::Sprite* addFirstFrame(eng::Node& layer, eng::Size win, const char* name, eng::Vec2 position, float scale,
                           const FrameAnimStyle& style) {
    const std::string first = numberedPicture(name, 1);
    eng::Ref<eng::Sprite> sprite = style.firstFrameFromCache ? cachedSprite(first) : loadedSprite(first);
    sprite->setPosition(position);
    if (style.centreAnchor) sprite->setAnchor({0.5f, 0.5f});
    setDesignScale(*sprite, win, scale);
    // An empty sprite has no texture, hence the second test. Filtering belongs to the texture, so
    // it also changes for other sprites drawn from the same one.
    if (style.antiAlias && sprite->texture()) sprite->texture()->setAntiAlias(true);
    layer.addChild(sprite, style.z);
    // The raw pointer outlives the local Ref because the layer now holds the sprite.
    return sprite.get();
}

std::shared_ptr<eng::Animation> framesOf(const char* name, int count, float delay, bool restore) {
    auto animation = std::make_shared<eng::Animation>();
    // Picture numbers start at 1, so count 3 adds pictures 1, 2 and 3; a count of 0 adds no frame.
    for (int i = 1; i <= count; ++i) animation->addFrameFromFile(numberedPicture(name, i));
    animation->setDelayPerFrame(delay);
    animation->setRestoreOriginalFrame(restore);
    animation->setLoops(1);
    return animation;
}

}  // namespace

eng::Sprite* runAnimOnce(eng::Node& layer, eng::Size win, const char* name, int count, eng::Vec2 position,
                         float scale, float delay, const FrameAnimStyle& style) {
    eng::Sprite* sprite = addFirstFrame(layer, win, name, position, scale, style);
    // The removal waits for the animation to end: 8 frames at 0.1 s keep the sprite for 0.8 s.
    sprite->runAction(eng::sequence({eng::animate(framesOf(name, count, delay, false)), eng::removeSelf()}));
    return sprite;
}

eng::Sprite* runAnimOnce(eng::Node& layer, eng::Size win, const char* name, int count, int px, int py,
                         float scale, float delay, const FrameAnimStyle& style) {
    return runAnimOnce(layer, win, name, count, percentPos(win, static_cast<float>(px), static_cast<float>(py)),
                       scale, delay, style);
}

eng::Sprite* runAnimRepeatForever(eng::Node& layer, eng::Size win, const char* name, int count,
                                  eng::Vec2 position, float scale, float delay, const FrameAnimStyle& style) {
    eng::Sprite* sprite = addFirstFrame(layer, win, name, position, scale, style);
    // framesOf() sets a single loop; the endless repetition comes from this action.
    sprite->runAction(eng::repeatForever(eng::animate(framesOf(name, count, delay, true))));
    return sprite;
}

void blink(eng::Node& node) { node.runAction(eng::repeatForever(eng::blink(1.0f, 2))); }

void scaleBigToSmallRepeat(eng::Node& node, float factor) {
    // Both halves need the same factor to cancel out: from scale 0.5 with factor 1.1 the node goes
    // to 0.55 and back to 0.5, one cycle every 1.2 s.
    node.runAction(eng::repeatForever(
        eng::sequence({eng::scaleBy(0.6f, factor, factor), eng::scaleByReverse(0.6f, factor, factor)})));
}

void buttonScale(eng::Node& node) {
    node.runAction(eng::sequence({eng::scaleBy(0.05f, 1.2f, 1.2f), eng::scaleByReverse(0.05f, 1.2f, 1.2f)}));
}

void scaleOnce(eng::Node& node, eng::Size win, float f) {
    // This scale is absolute and the bump is relative: in an 800 x 480 window, f 0.5 gives 0.5,
    // then 0.6, then 0.5 again.
    setDesignScale(node, win, f);
    buttonScale(node);
}

void stopBlink(eng::Node& node) {
    // A blink can be stopped while the node is hidden, so visibility is set explicitly afterwards.
    node.stopAllActions();
    node.setVisible(true);
}

void stopBlinkAndHidden(eng::Node& node) {
    node.stopAllActions();
    node.setVisible(false);
}

// For a = 3 and b = 7 the remainder is 0 to 4, giving 3 to 7; b = a - 1 would make the divisor 0.
int range_random(int a, int b) { return a + std::rand() % (b - a + 1); }

}  // namespace game
