/*
 * Turns backend touches, keys and text into calls on listeners bound to nodes. A touch start is
 * offered to the listeners found in the running scene's tree, and those that accept are stored
 * under the touch id; later moves, ends and cancels go only to them. Keys take the same walk but
 * store no claims, so press and release are offered separately. Callbacks may change the scene,
 * the bindings or the claims, so the delivery loops run over copies and check again before each
 * call.
 */
#include "engine/input/input_router.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "engine/runtime/engine_impl.h"
#include "engine/scene/layer.h"

namespace eng {

namespace {
// Appends the nodes of a tree in draw order (children with z < 0 below their parent).
template <class Visit>
void walkDrawOrder(Node* node, Visit& visit) {
    // Relies on the children being sorted by z: the first loop stops at the first child with z >=
    // 0. With z values -1, 0, 2 the visits are child -1, the node itself, child 0, child 2.
    const auto& kids = node->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) walkDrawOrder(kids[i].get(), visit);
    visit(node);
    for (; i < kids.size(); ++i) walkDrawOrder(kids[i].get(), visit);
}

// `keep` is the locked node: null once it was destroyed, which also guards the raw pointer.
template <class Binding>
bool live(const Binding& b, const std::shared_ptr<Node>& keep) {
    return keep && keep->running() && b.listener->enabled;
}
}  // namespace

// The weak pointer does not keep the node alive. A node not yet owned by a shared_ptr yields an
// empty one, and live() would then reject the binding for good.
void InputRouter::addTouchListener(Node* node, std::shared_ptr<TouchListener> l) {
    touchListeners_[node].push_back({node->weak_from_this(), node, std::move(l)});
}

void InputRouter::addKeyListener(Node* node, std::shared_ptr<KeyListener> l) {
    keyListeners_[node].push_back({node->weak_from_this(), node, std::move(l)});
}

void InputRouter::forgetNode(Node* node) {
    // Listener call-backs may hold nodes; destroy them only once the maps are consistent.
    std::vector<TouchBinding> deadTouch;
    std::vector<KeyBinding> deadKey;
    if (auto it = touchListeners_.find(node); it != touchListeners_.end()) {
        deadTouch = std::move(it->second);
        touchListeners_.erase(it);
    }
    if (auto it = keyListeners_.find(node); it != keyListeners_.end()) {
        deadKey = std::move(it->second);
        keyListeners_.erase(it);
    }
    // Claims are matched by raw pointer, which still works when the weak pointer has expired. A
    // touch left without claimants keeps its entry until it ends.
    for (auto& [id, t] : touches_) {
        auto& c = t.claimants;
        for (auto b = c.begin(); b != c.end();) {
            if (b->raw == node) {
                deadTouch.push_back(std::move(*b));
                b = c.erase(b);
            } else {
                ++b;
            }
        }
    }
}

// Claimants get no onCancelled call. The old map is destroyed on return, when touches_ is already
// empty.
void InputRouter::cancelClaims() {
    auto dead = std::move(touches_);
    touches_.clear();
}

void InputRouter::clear() {
    auto deadTouch = std::move(touchListeners_);
    auto deadKey = std::move(keyListeners_);
    touchListeners_.clear();
    keyListeners_.clear();
    cancelClaims();
    focus_ = nullptr;
}

bool InputRouter::accepting() const { return engine_.runningScene() && !engine_.inTransition(); }

// Pre-order results are reversed, so the node drawn last comes first. The raw pointers hold only
// until a callback runs, so callers copy the bindings out before calling any.
std::vector<Node*> InputRouter::nodesTopmostFirst() const {
    std::vector<Node*> found;
    auto visit = [&](Node* n) {
        if (touchListeners_.count(n) || keyListeners_.count(n)) found.push_back(n);
    };
    if (Scene* scene = engine_.runningScene()) walkDrawOrder(scene, visit);
    std::reverse(found.begin(), found.end());
    return found;
}

void InputRouter::releaseDeferred() {
    if (EngineCore* core = EngineCore::current())
        if (!core->inTick) core->releaseRetired();
}

void InputRouter::touchBegan(int id, Vec2 p) {
    // An id that begins again without having ended loses its old claims silently.
    if (auto old = touches_.find(id); old != touches_.end()) {
        ActiveTouch dead = std::move(old->second);
        touches_.erase(old);
    }
    if (!accepting()) return;
    // The entry exists before anyone is asked, so a callback that drops all claims can be noticed
    // by its absence.
    ActiveTouch& active = touches_[id];
    active.touch = Touch{id, p, p, p};
    std::vector<TouchBinding> offered;
    for (Node* n : nodesTopmostFirst()) {
        auto it = touchListeners_.find(n);
        if (it != touchListeners_.end()) offered.insert(offered.end(), it->second.begin(), it->second.end());
    }
    // Copied because a callback may erase the entry `active` refers to.
    Touch touch = active.touch;
    for (const TouchBinding& b : offered) {
        // A callback may have replaced the scene or removed this node.
        if (!accepting()) break;
        auto keep = b.node.lock();
        if (!live(b, keep) || !b.listener->onBegan) continue;
        if (!b.listener->onBegan(touch)) continue;
        // Looked up again after the callback: if the claims were dropped meanwhile, this one is
        // not recorded and the offer stops.
        auto t = touches_.find(id);
        if (t == touches_.end()) break;
        t->second.claimants.push_back(b);
        if (b.listener->swallow) break;
    }
    // An unclaimed touch leaves no entry, so its later events return at the first lookup in
    // deliver().
    auto t = touches_.find(id);
    if (t != touches_.end() && t->second.claimants.empty()) touches_.erase(t);
    releaseDeferred();
}

void InputRouter::touchMoved(int id, Vec2 p) { deliver(id, p, Phase::Moved); }
void InputRouter::touchEnded(int id, Vec2 p) { deliver(id, p, Phase::Ended); }
void InputRouter::touchCancelled(int id, Vec2 p) { deliver(id, p, Phase::Cancelled); }

void InputRouter::deliver(int id, Vec2 p, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // Even a move during a transition ends the touch for good, without a call to its claimants.
    if (!accepting()) {
        ActiveTouch dead = std::move(it->second);
        touches_.erase(it);
        return;
    }
    // With location (10,5) and p (14,5), listeners see previous (10,5) and location (14,5);
    // startLocation stays.
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = p;
    Touch touch = it->second.touch;
    std::vector<TouchBinding> claimants = it->second.claimants;
    // Removed before the callbacks, so one that begins a touch with the same id gets a fresh
    // entry. This is why the claim check below applies to moves only.
    if (phase != Phase::Moved) touches_.erase(it);
    for (const TouchBinding& b : claimants) {
        if (!accepting()) break;
        auto keep = b.node.lock();
        if (!live(b, keep)) continue;
        // Claims dropped meanwhile (node destroyed, scene replaced) are not called.
        if (phase == Phase::Moved) {
            auto t = touches_.find(id);
            if (t == touches_.end()) break;
            auto& c = t->second.claimants;
            if (std::none_of(c.begin(), c.end(), [&](const TouchBinding& x) { return x.listener == b.listener; })) continue;
        }
        const auto& fn = phase == Phase::Moved   ? b.listener->onMoved
                         : phase == Phase::Ended ? b.listener->onEnded
                                                 : b.listener->onCancelled;
        if (fn) fn(touch);
    }
    releaseDeferred();
}

void InputRouter::keyPressed(KeyCode k) {
    // Only Backspace is diverted to the focused target; other keys, Enter included, still reach
    // the key listeners.
    if (focus_ && k == KeyCode::Backspace) {
        focus_->deleteBackward();
        return;
    }
    deliverKey(k, true);
}

void InputRouter::keyReleased(KeyCode k) {
    if (focus_ && k == KeyCode::Backspace) return;
    deliverKey(k, false);
}

// There is no claiming or swallowing here: the key goes to each live listener until the scene
// stops accepting input.
void InputRouter::deliverKey(KeyCode k, bool pressed) {
    if (!accepting()) return;
    std::vector<KeyBinding> offered;
    for (Node* n : nodesTopmostFirst()) {
        auto it = keyListeners_.find(n);
        if (it != keyListeners_.end()) offered.insert(offered.end(), it->second.begin(), it->second.end());
    }
    for (const KeyBinding& b : offered) {
        if (!accepting()) break;
        auto keep = b.node.lock();
        if (!live(b, keep)) continue;
        const auto& fn = pressed ? b.listener->onPressed : b.listener->onReleased;
        if (fn) fn(k);
    }
    releaseDeferred();
}

void InputRouter::textInput(const std::string& utf8) {
    if (focus_) focus_->insertText(utf8);
}

void InputRouter::textEditing(const std::string& utf8) {
    if (focus_) focus_->setComposition(utf8);
}

}  // namespace eng
