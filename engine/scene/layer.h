#pragma once
// Layer: the node a screen is built on. It can route one touch listener and one key listener to
// its own virtual methods; a game screen derives from it and overrides what it needs.

#include "engine/input/events.h"
#include "engine/scene/node.h"

namespace eng {

class Layer : public Node {
public:
    static Ref<Layer> make();
    Layer();  // content size = the window size at construction
    const char* kind() const override { return "layer"; }

    // Registers a touch listener bound to this layer whose callbacks call the four methods below.
    void enableTouchListener();
    // Registers a key listener whose key-released callback calls keyReleased().
    void enableKeyListener();

    // Touch position is in world (window) coordinates, origin bottom left.
    virtual bool touchBegan(const Touch&) { return false; }
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}
    virtual void keyReleased(KeyCode) {}
};

class Scene : public Node {
public:
    static Ref<Scene> make();
    Scene();  // content size = the window size
    const char* kind() const override { return "scene"; }
    // The first child that is a Layer (the screen), or null. Traces name a scene by its class.
    Layer* mainLayer() const;
};

}  // namespace eng
