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
    auto [it, fresh] = entries_.try_emplace(node);
    Entry& e = it->second;
    if (fresh) {
        e.node = node->weak_from_this();
        e.seq = nextSeq_++;
        bySeq_[e.seq] = node;
    }
    e.slots.push_back({std::move(action), EngineCore::require().readyFrame()});
    raw->start(node);
    return raw;
}

void ActionManager::remove(Node* node, Action* action) {
    auto it = entries_.find(node);
    if (it == entries_.end()) return;
    auto& slots = it->second.slots;
    auto s = std::find_if(slots.begin(), slots.end(), [&](const Slot& x) { return x.action.get() == action; });
    if (s == slots.end()) return;
    Ref<Action> keep = s->action;  // stop() may run while we still hold it
    slots.erase(s);
    if (slots.empty()) erase(it);
    keep->stop();
}

void ActionManager::removeAll(Node* node) {
    auto it = entries_.find(node);
    if (it == entries_.end()) return;
    std::vector<Slot> slots = std::move(it->second.slots);
    erase(it);
    for (auto& s : slots) s.action->stop();
}

size_t ActionManager::count(const Node* node) const {
    auto it = entries_.find(const_cast<Node*>(node));
    return it == entries_.end() ? 0 : it->second.slots.size();
}

void ActionManager::forget(Node* node) {
    auto it = entries_.find(node);
    if (it != entries_.end()) erase(it);
}

void ActionManager::erase(std::unordered_map<Node*, Entry>::iterator it) {
    Entry dead = std::move(it->second);
    bySeq_.erase(dead.seq);
    entries_.erase(it);
}

void ActionManager::clear() {
    auto dead = std::move(entries_);
    entries_.clear();
    bySeq_.clear();
}

void ActionManager::step(double dt, uint64_t frame) {
    order_.clear();
    order_.reserve(entries_.size());
    for (auto& [seq, node] : bySeq_) order_.push_back(node);
    std::vector<Slot> snapshot;
    for (Node* node : order_) {
        auto it = entries_.find(node);
        if (it == entries_.end() || !node->running()) continue;
        // Keeps the node alive through callbacks that remove it; the entry may vanish meanwhile.
        Ref<Node> keep = it->second.node.lock();
        snapshot = it->second.slots;
        for (Slot& slot : snapshot) {
            if (slot.readyFrom > frame) continue;
            it = entries_.find(node);
            if (it == entries_.end() || !node->running()) break;
            auto& live = it->second.slots;
            Action* a = slot.action.get();
            if (std::none_of(live.begin(), live.end(), [&](const Slot& s) { return s.action.get() == a; })) continue;
            a->step(static_cast<float>(dt));
            if (!a->done()) continue;
            it = entries_.find(node);
            if (it == entries_.end()) continue;
            eraseFirst(it->second.slots, [&](const Slot& s) { return s.action.get() == a; });
            if (it->second.slots.empty()) erase(it);
        }
    }
}

// --- scheduler -----------------------------------------------------------------------------------

void Scheduler::add(Node* node, std::function<void(float)> fn, float interval, const std::string& key) {
    if (!node || !fn) return;
    remove(node, key);
    auto [it, fresh] = entries_.try_emplace(node);
    Entry& e = it->second;
    if (fresh) {
        e.node = node->weak_from_this();
        e.seq = nextSeq_++;
        bySeq_[e.seq] = node;
    }
    auto item = std::make_shared<Item>();
    item->key = key;
    item->fn = std::move(fn);
    item->interval = interval > 0 ? interval : 0;
    item->readyFrom = EngineCore::require().readyFrame();
    e.items.push_back(std::move(item));
}

void Scheduler::remove(Node* node, const std::string& key) {
    auto it = entries_.find(node);
    if (it == entries_.end()) return;
    auto& items = it->second.items;
    auto s = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i->key == key; });
    if (s == items.end()) return;
    std::shared_ptr<Item> dead = *s;  // destroyed only after the maps are consistent
    dead->dead = true;
    items.erase(s);
    if (items.empty()) erase(it);
}

void Scheduler::removeAll(Node* node) {
    auto it = entries_.find(node);
    if (it == entries_.end()) return;
    for (auto& i : it->second.items) i->dead = true;
    erase(it);
}

void Scheduler::forget(Node* node) { removeAll(node); }

void Scheduler::erase(std::unordered_map<Node*, Entry>::iterator it) {
    Entry dead = std::move(it->second);
    bySeq_.erase(dead.seq);
    entries_.erase(it);
}

void Scheduler::clear() {
    auto dead = std::move(entries_);
    entries_.clear();
    bySeq_.clear();
}

bool Scheduler::has(const Node* node, const std::string& key) const {
    auto it = entries_.find(const_cast<Node*>(node));
    if (it == entries_.end()) return false;
    return std::any_of(it->second.items.begin(), it->second.items.end(), [&](const auto& i) { return i->key == key; });
}

void Scheduler::step(double dt, uint64_t frame) {
    order_.clear();
    order_.reserve(entries_.size());
    for (auto& [seq, node] : bySeq_) order_.push_back(node);
    std::vector<std::shared_ptr<Item>> snapshot;
    for (Node* node : order_) {
        auto it = entries_.find(node);
        if (it == entries_.end() || !node->running()) continue;
        Ref<Node> keep = it->second.node.lock();
        snapshot = it->second.items;  // items own their callbacks, so unscheduling inside one is safe
        for (auto& item : snapshot) {
            if (item->dead || item->readyFrom > frame) continue;
            if (item->interval <= 0) {
                if (node->running()) item->fn(static_cast<float>(dt));
                continue;
            }
            item->elapsed += dt;
            // One call per elapsed interval, the remainder carried over.
            while (!item->dead && node->running() && item->elapsed >= item->interval - kTimeEpsilon) {
                item->elapsed -= item->interval;
                if (item->elapsed < 0) item->elapsed = 0;
                item->fn(static_cast<float>(item->interval));
            }
        }
    }
}

}  // namespace eng
