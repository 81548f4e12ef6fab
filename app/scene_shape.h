#pragma once
// The shape every ...Sence class shares: create() builds the layer (null when init fails),
// createScene() puts it as the only child of a fresh scene, init seeds rand() and registers the
// listeners; plus the lookups and hit tests the touch handlers use.

#include <memory>
#include <new>
#include <string>

#include "engine/input/events.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace game {

// create(): allocates without throwing and runs init(); null when either fails.
template <class L>
eng::Ref<L> createLayer() {
    L* raw = new (std::nothrow) L();
    if (!raw) return nullptr;
    eng::Ref<L> layer(raw);
    if (!layer->init()) return nullptr;
    return layer;
}

// A fresh scene holding L::create() as its only child; an empty scene when create() fails.
template <class L>
eng::Ref<eng::Scene> sceneWithLayer() {
    eng::Ref<eng::Scene> scene = eng::Scene::make();
    if (eng::Ref<L> layer = L::create()) scene->addChild(layer);
    return scene;
}

// Seeds rand() with the wall clock in seconds (the engine's clock, which the headless driver sets).
void seedRandom();

// One one-touch-at-a-time touch listener and one key listener, bound to the layer.
void enableSceneListeners(eng::Layer& layer);

inline bool isBackKey(eng::KeyCode key) { return key == eng::KeyCode::Back; }

// A sprite of a picture taken from the texture cache without loading it (the loading scene put
// it there). A picture that is not cached gives an empty sprite that still names the file.
eng::Ref<eng::Sprite> cachedSprite(const std::string& file);

// A sprite of a picture loaded on demand (add-image); empty when the file is missing.
eng::Ref<eng::Sprite> loadedSprite(const std::string& file);

// True when a world point lies in the node's bounding box (in its parent's space, edges included).
// A null node never matches.
bool hits(const eng::Node* node, eng::Vec2 world);
// The same, but only while the node and its ancestors are visible.
bool hitsVisible(const eng::Node* node, eng::Vec2 world);

// "%s%d%s" of prefix, n and suffix: numberedName("ef_win", 3, ".mp3") is "ef_win3.mp3".
std::string numberedName(const char* prefix, int n, const char* suffix);
// "%s%d%s" of base, n and ".png": numberedPicture("star_ani", 2) is "star_ani2.png".
std::string numberedPicture(const char* base, int n);

// Switches the sprite's texture to linear (anti-aliased) filtering; an empty sprite is left alone.
void setSmooth(eng::Sprite& sprite);

// An "Arial" label centred on `at`, at design scale `scale`, in `color`, added to `parent` at z;
// returns it for later changes (it belongs to the scene graph).
eng::Label* addCentredLabel(eng::Node& parent, eng::Size win, const std::string& text, float fontSize, eng::Vec2 at,
                            eng::Color3 color, float scale = 0.5f, int z = 0);

}  // namespace game
