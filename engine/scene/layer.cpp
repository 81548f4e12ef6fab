/*
 * Provides window-sized nodes: a layer that can forward touches and released keys to its own
 * virtual methods, and a scene that looks up its layer. Nothing is forwarded until an enable
 * method is called, and each such call creates a new listener.
 */
#include "engine/scene/layer.h"

#include "engine/runtime/engine.h"

namespace eng {

Ref<Layer> Layer::make() { return std::make_shared<Layer>(); }

Layer::Layer() { setContentSize(engine().windowSize()); }

void Layer::enableTouchListener() {
    // The engine drops the listener with this layer, so capturing `this` cannot dangle.
    auto l = std::make_shared<TouchListener>();
    l->onBegan = [this](const Touch& t) { return touchBegan(t); };
    l->onMoved = [this](const Touch& t) { touchMoved(t); };
    l->onEnded = [this](const Touch& t) { touchEnded(t); };
    l->onCancelled = [this](const Touch& t) { touchCancelled(t); };
    addTouchListener(std::move(l));
}

void Layer::enableKeyListener() {
    auto l = std::make_shared<KeyListener>();
    l->onReleased = [this](KeyCode k) { keyReleased(k); };
    addKeyListener(std::move(l));
}

Ref<Scene> Scene::make() { return std::make_shared<Scene>(); }

Scene::Scene() { setContentSize(engine().windowSize()); }

Layer* Scene::mainLayer() const {
    // children() is sorted, so this finds the layer with the lowest z, and among equals the one
    // added first.
    for (const auto& c : children())
        if (auto* layer = dynamic_cast<Layer*>(c.get())) return layer;
    return nullptr;
}

}  // namespace eng
