#pragma once
// The scene graph's base node: a transform, children ordered by z, a tag, actions and schedules.
//
// Ownership: nodes are held by std::shared_ptr (eng::Ref). A parent holds its children; anybody else
// may hold one too. Scenes keep plain Node* to nodes they change later: those stay valid while the
// node is in the graph. Removing a node from its parent frees it once nothing else holds it.
// A node may remove itself (or be removed) from inside its own action callback or schedule: the
// engine keeps it alive until that callback returns.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

template <class T> using Ref = std::shared_ptr<T>;

class Action;
class Scene;
class DrawList;
class TouchListener;
class KeyListener;

class Node : public std::enable_shared_from_this<Node> {
public:
    static Ref<Node> make();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- transform ------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    // Anchor in fractions of the content size; (0.5, 0.5) for sprites and labels, (0, 0) for plain nodes.
    void setAnchor(Vec2 a) { anchor_ = a; }
    Vec2 anchor() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool visibleInTree() const;
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

    // Parent space <- node space (position, anchor, scale, rotation).
    Affine localTransform() const;
    // World (scene/window) space <- node space.
    Affine worldTransform() const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect boundingBox() const;
    // Same box in world space.
    Rect worldBoundingBox() const;
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;

    // --- tree -----------------------------------------------------------------------------
    // Children draw in ascending z; equal z keeps insertion order. Children with z < 0 draw
    // below their parent, the others above it. Adding a node that already has a parent (or an
    // ancestor of this node) is refused (returns false).
    bool addChild(Ref<Node> child, int z = 0);
    bool addChild(Ref<Node> child, int z, int tag);
    // cleanup stops the child's actions and schedules (and those of its subtree).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<Ref<Node>>& children() const;  // in draw order
    size_t childCount() const { return children_.size(); }
    Node* childByTag(int tag) const;  // first child with that tag, or null
    int zOrder() const { return z_; }
    void setZOrder(int z);
    // The scene at the root of this node's tree, or null when detached.
    Scene* scene() const;
    // True while the node is in the tree of a scene that the engine runs (or is transitioning in).
    bool running() const { return running_; }

    // --- actions --------------------------------------------------------------------------
    // Runs an action on this node; returns a plain pointer for stopAction(), valid while it runs.
    // Actions of a node that is not running wait until it is. An action started during a frame
    // first advances in the next frame, so its duration counts from the frame that started it.
    Action* runAction(Ref<Action> action);
    void stopAction(Action* action);
    void stopAllActions();
    size_t runningActionCount() const;

    // --- schedules ------------------------------------------------------------------------
    // Calls fn every `interval` seconds of game time (0: every frame) while the node runs.
    // When one frame spans several intervals the callback runs once per elapsed interval, each
    // time with dt = interval, so tick counts stay exact in game time. Same key replaces.
    void schedule(std::function<void(float dt)> fn, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- input ------------------------------------------------------------------------------
    // Listeners are bound to this node's place in the scene graph: the topmost node (last drawn)
    // hears a touch first. They are dropped with the node.
    void addTouchListener(Ref<TouchListener> listener);
    void addKeyListener(Ref<KeyListener> listener);

    // --- for subclasses, backends and tools -------------------------------------------------
    // Emits this node's own quads (not its children's) with the given world transform and opacity.
    virtual void draw(DrawList& out, const Affine& world, float opacity) const;
    // When true, children are clipped to `local` (in this node's space); ListView clips its items.
    virtual bool clipRect(Rect& local) const;
    // Short kind for dumps: "node", "sprite", "label", "layer", "scene", "button", ...
    virtual const char* kind() const { return "node"; }
    // Demangled dynamic class name, for traces ("MenuSence").
    std::string className() const;
    // Called when the node joins / leaves a running scene (recursively).
    virtual void onEnter();
    virtual void onExit();

private:
    friend class Engine;
    friend class EngineCore;
    void sortChildren() const;
    void cleanupTree();

    Vec2 position_{0, 0};
    Vec2 anchor_{0, 0};
    Size contentSize_{0, 0};
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    int tag_ = -1;
    int z_ = 0;
    unsigned long order_ = 0;  // insertion order for equal z
    bool running_ = false;
    Node* parent_ = nullptr;
    mutable std::vector<Ref<Node>> children_;
    mutable bool childrenDirty_ = false;
};

}  // namespace eng
