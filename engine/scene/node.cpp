/*
 * Maintains the scene tree: parents own their children through shared pointers, while children
 * point back with a plain pointer that is followed to the root to compose transforms. Adding or
 * removing a child carries the running state through its subtree by onEnter() and onExit().
 * Sorting is put off until children() is called after a change. Actions, schedules and listeners
 * are held by the engine core, which the destructor tells to forget the node.
 */
#include "engine/scene/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/render/draw_list.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_impl.h"
#include "engine/scene/layer.h"

namespace eng {

namespace {
// One counter serves all parents, so a later addChild() gets a higher number. It is not locked, so
// nodes must not be added from several threads at once.
unsigned long g_arrivalCounter = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Ref<Node> Node::make() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children that somebody else still holds must not point back at a dead parent.
    for (auto& child : children_) {
        // Cleared before onExit(), so the child already sees itself as detached during that call.
        child->parent_ = nullptr;
        if (child->running_) child->onExit();
    }
    if (EngineCore* core = EngineCore::current()) core->forgetNode(this);
}

bool Node::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Affine Node::localTransform() const {
    float rad = rotation_ * kPi / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    // Clockwise rotation on a y-up screen, applied after the scale.
    m.a = cs * scaleX_;
    // At 90 degrees and scale 1, a = 0 and b = -1: the node's x axis points down the screen, which
    // is a clockwise turn.
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Chooses the translation that puts the anchor point exactly on position_. For size 100 × 40,
    // anchor (0.5, 0.5), scale 2 and no rotation, the anchor (50, 20) becomes (100, 40), so
    // position (300, 200) gives tx = 200 and ty = 160.
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::worldTransform() const {
    Affine m = localTransform();
    // Each ancestor goes on the left, so a point passes through the nearest transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Rect Node::boundingBox() const {
    return localTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return worldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::toNodeSpace(Vec2 world) const { return worldTransform().inverse().apply(world); }

Vec2 Node::toWorldSpace(Vec2 local) const { return worldTransform().apply(local); }

bool Node::addChild(Ref<Node> child, int z) {
    if (!child || child->parent_ || child.get() == this) return false;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == child.get()) return false;  // would make a cycle
    child->parent_ = this;
    child->z_ = z;
    child->order_ = ++g_arrivalCounter;
    // The move below empties child, so the pointer needed for onEnter() is taken first.
    Node* raw = child.get();
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    if (running_) raw->onEnter();
    return true;
}

bool Node::addChild(Ref<Node> child, int z, int tag) {
    Node* raw = child.get();
    if (!addChild(std::move(child), z)) return false;
    // Set only after a successful add, so a null child is never dereferenced. A child joining a
    // running parent still has its old tag during onEnter().
    raw->tag_ = tag;
    return true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Hold it until we are done: erasing may drop the last reference.
    Ref<Node> keep = *it;
    // Exit and cleanup run while parent_ is still set, so an onExit() override can still reach the
    // tree it is leaving.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanupTree();
    child->parent_ = nullptr;
    // onExit may have changed children_, so look the child up again.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Emptying the list first means onExit() sees no children here, and a child added during the
    // loop lands in the new list and stays.
    std::vector<Ref<Node>> old;
    old.swap(children_);
    for (auto& child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanupTree();
        child->parent_ = nullptr;
    }
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Arrival order breaks ties, so a child moved from z 0 to 1 and back returns to its former
    // place among its equals.
    std::stable_sort(children_.begin(), children_.end(), [](const Ref<Node>& l, const Ref<Node>& r) {
        if (l->z_ != r->z_) return l->z_ < r->z_;
        return l->order_ < r->order_;
    });
    childrenDirty_ = false;
}

// This is the live list, not a copy. Adding or removing children while iterating over it can
// invalidate the iterators, so code that runs callbacks must copy it first, as onEnter() does.
const std::vector<Ref<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::childByTag(int tag) const {
    for (const auto& c : children())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::setZOrder(int z) {
    z_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::cleanupTree() {
    stopAllActions();
    unscheduleAll();
    std::vector<Ref<Node>> kids = children_;
    for (auto& c : kids) c->cleanupTree();
}

// An override must call this version, or running_ stays false and the children are not entered.
void Node::onEnter() {
    running_ = true;
    // running_ is already true here, so a child added by a callback enters through addChild(). The
    // check in the loop skips such children and those that have left meanwhile.
    std::vector<Ref<Node>> kids = children();
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    std::vector<Ref<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// --- actions, schedules, listeners: kept by the engine, keyed by node ---------------------------

Action* Node::runAction(Ref<Action> action) { return EngineCore::require().actions.add(this, std::move(action)); }

// The stop, unschedule and query methods accept a missing core and do nothing or report none; the
// methods that start something go through require() instead.
void Node::stopAction(Action* action) {
    if (EngineCore* core = EngineCore::current()) core->actions.remove(this, action);
}

void Node::stopAllActions() {
    if (EngineCore* core = EngineCore::current()) core->actions.removeAll(this);
}

size_t Node::runningActionCount() const {
    EngineCore* core = EngineCore::current();
    return core ? core->actions.count(this) : 0;
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    EngineCore::require().scheduler.add(this, std::move(fn), interval, key);
}

void Node::unschedule(const std::string& key) {
    if (EngineCore* core = EngineCore::current()) core->scheduler.remove(this, key);
}

void Node::unscheduleAll() {
    if (EngineCore* core = EngineCore::current()) core->scheduler.removeAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    EngineCore* core = EngineCore::current();
    return core && core->scheduler.has(this, key);
}

void Node::addTouchListener(Ref<TouchListener> listener) {
    if (listener) EngineCore::require().input.addTouchListener(this, std::move(listener));
}

void Node::addKeyListener(Ref<KeyListener> listener) {
    if (listener) EngineCore::require().input.addKeyListener(this, std::move(listener));
}

void Node::draw(DrawList&, const Affine&, float) const {}

bool Node::clipRect(Rect&) const { return false; }

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the result is released with free(), which also
    // accepts the null of a failed call.
    std::free(demangled);
    // Strip namespaces, but not inside template arguments.
    size_t cut = std::string::npos, depth = 0;
    // Leaves cut just past the last :: outside angle brackets: eng::Box<a::B> gives cut = 5 and
    // the name Box<a::B>. Writing i + 1 < size() avoids the wrap-around of size() - 1 on an empty
    // name.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return cut == std::string::npos ? name : name.substr(cut);
}

}  // namespace eng
