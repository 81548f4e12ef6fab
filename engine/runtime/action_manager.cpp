/*
 * Runs the actions and schedules attached to nodes, frame by frame. Both managers keep their work
 * in a table keyed by node, and a node's entry is erased together with its last item. New work is
 * stamped with the first frame that may run it. The step functions walk copies of the node order
 * and of each node's items, because a callback may add or remove work or destroy nodes, and they
 * check the live state again before going on.
 */
#include <algorithm>

#include "engine/actions/action.h"
#include "engine/runtime/engine_impl.h"

namespace eng {

namespace {
template <class Slots, class Pred>
bool eraseFirst(Slots& slots, Pred pred) {
    auto it = std::find_if(slots.begin(), slots.end(), pred);
    if (it == slots.end()) return false;
    slots.erase(it);
    return true;
}
}  // namespace

Action* ActionManager::add(Node* node, Ref<Action> action) {
    if (!node || !action) return nullptr;
    Action* raw = action.get();
    // Registered before start() runs, so a start() that counts or removes the node's actions
    // already finds this one.
    table_.obtain(node).items.push_back({std::move(action), EngineCore::require().readyFrame()});
    raw->start(node);
    return raw;
}

void ActionManager::remove(Node* node, Action* action) {
    auto* e = table_.find(node);
    if (!e) return;
    auto& slots = e->items;
    auto s = std::find_if(slots.begin(), slots.end(), [&](const Slot& x) { return x.action.get() == action; });
    if (s == slots.end()) return;
    Ref<Action> keep = s->action;  // stop() may run while we still hold it
    // Taken out of the table before stop(), so code called from stop() sees the action as gone.
    slots.erase(s);
    if (slots.empty()) table_.erase(node);
    keep->stop();
}

void ActionManager::removeAll(Node* node) {
    auto* e = table_.find(node);
    if (!e) return;
    // The list is moved out and its entry erased first, so an action that a stop() adds to this
    // node gets a fresh entry and is not stopped by this loop.
    std::vector<Slot> slots = std::move(e->items);
    table_.erase(node);
    for (auto& s : slots) s.action->stop();
}

size_t ActionManager::count(const Node* node) const {
    const auto* e = table_.find(node);
    return e ? e->items.size() : 0;
}

void ActionManager::forget(Node* node) { table_.erase(node); }

void ActionManager::step(double dt, uint64_t frame) {
    std::vector<Slot> snapshot;
    for (Node* node : table_.order()) {
        auto* e = table_.find(node);
        // A node destroyed earlier in this walk has lost its entry, so its old pointer is only
        // looked up, not dereferenced.
        if (!e || !node->running()) continue;
        // Keeps the node alive through callbacks that remove it; the entry may vanish meanwhile.
        Ref<Node> keep = e->node.lock();
        snapshot = e->items;
        for (Slot& slot : snapshot) {
            // An action added during frame 7 has readyFrom 8, so frame 7 passes over it even if
            // the snapshot caught it.
            if (slot.readyFrom > frame) continue;
            e = table_.find(node);
            if (!e || !node->running()) break;
            auto& live = e->items;
            Action* a = slot.action.get();
            // An earlier action in the snapshot may have removed this one; the copy keeps it
            // alive, but it must not step.
            if (std::none_of(live.begin(), live.end(), [&](const Slot& s) { return s.action.get() == a; })) continue;
            a->step(static_cast<float>(dt));
            if (!a->done()) continue;
            // The step may have erased the entry, so the old pointer cannot be reused. A finished
            // action leaves without a stop() call.
            e = table_.find(node);
            if (!e) continue;
            eraseFirst(e->items, [&](const Slot& s) { return s.action.get() == a; });
            if (e->items.empty()) table_.erase(node);
        }
    }
}

// --- scheduler -----------------------------------------------------------------------------------

void Scheduler::add(Node* node, std::function<void(float)> fn, float interval, const std::string& key) {
    if (!node || !fn) return;
    // A node has one schedule per key: adding the key again replaces the old one and starts its
    // count from zero.
    remove(node, key);
    auto item = std::make_shared<Item>();
    item->key = key;
    item->fn = std::move(fn);
    // Zero or a negative interval means a call in every frame.
    item->interval = interval > 0 ? interval : 0;
    item->readyFrom = EngineCore::require().readyFrame();
    table_.obtain(node).items.push_back(std::move(item));
}

void Scheduler::remove(Node* node, const std::string& key) {
    auto* e = table_.find(node);
    if (!e) return;
    auto& items = e->items;
    auto s = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i->key == key; });
    if (s == items.end()) return;
    std::shared_ptr<Item> dead = *s;  // destroyed only after the maps are consistent
    // A step in progress may still hold this item in its snapshot; the flag keeps it from firing
    // again.
    dead->dead = true;
    items.erase(s);
    if (items.empty()) table_.erase(node);
}

void Scheduler::removeAll(Node* node) {
    auto* e = table_.find(node);
    if (!e) return;
    for (auto& i : e->items) i->dead = true;
    table_.erase(node);
}

void Scheduler::forget(Node* node) { removeAll(node); }

bool Scheduler::has(const Node* node, const std::string& key) const {
    const auto* e = table_.find(node);
    if (!e) return false;
    return std::any_of(e->items.begin(), e->items.end(), [&](const auto& i) { return i->key == key; });
}

void Scheduler::step(double dt, uint64_t frame) {
    std::vector<std::shared_ptr<Item>> snapshot;
    for (Node* node : table_.order()) {
        auto* e = table_.find(node);
        if (!e || !node->running()) continue;
        Ref<Node> keep = e->node.lock();
        snapshot = e->items;  // items own their callbacks, so unscheduling inside one is safe
        for (auto& item : snapshot) {
            if (item->dead || item->readyFrom > frame) continue;
            if (item->interval <= 0) {
                if (node->running()) item->fn(static_cast<float>(dt));
                continue;
            }
            // With an interval of 0.5 and a dt of 1.2, fn runs twice, each time with 0.5, and 0.2
            // is left for the next frame.
            item->elapsed += dt;
            // One call per elapsed interval, the remainder carried over.
            while (!item->dead && node->running() && item->elapsed >= item->interval - kTimeEpsilon) {
                item->elapsed -= item->interval;
                // The tolerance can let a call through slightly early, which would leave a tiny
                // negative remainder.
                if (item->elapsed < 0) item->elapsed = 0;
                item->fn(static_cast<float>(item->interval));
            }
        }
    }
}

}  // namespace eng
