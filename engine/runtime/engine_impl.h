#pragma once
// The engine's internals, shared by the engine and the scene graph (not for game code).
// Actions and schedules live here keyed by node, so a frame costs in proportion to what is
// active, never to the size of the tree.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/input_router.h"
#include "engine/runtime/transition.h"
#include "engine/scene/node.h"

namespace eng {

class Action;
class Scene;
class Audio;
class KeyValueStore;
class Catalogue;
class HttpClient;
class Browser;
class HostBridge;
class TextureCache;
class Package;
class Engine;

// Equal within this much counts as reached, so 40 steps of 0.025 s make 1.0 s.
inline constexpr double kTimeEpsilon = 1e-6;

// Per-node lists of work (actions, schedules), walked in the order each node first registered so
// that frames run the same way every run. An entry is always taken out of the maps before it is
// destroyed: an action or a schedule may hold the last reference to a node, whose destructor
// comes back here to forget itself.
template <class Item>
class NodeTable {
public:
    struct Entry {
        std::weak_ptr<Node> node;
        std::vector<Item> items;
        uint64_t seq = 0;
    };
    // The node's entry, made (and placed last in the order) when it has none.
    Entry& obtain(Node* node) {
        auto [it, fresh] = entries_.try_emplace(node);
        if (fresh) {
            it->second.node = node->weak_from_this();
            it->second.seq = nextSeq_++;
            bySeq_[it->second.seq] = node;
        }
        return it->second;
    }
    // Null when the node has no entry. Valid until the entry is erased.
    Entry* find(const Node* node) {
        auto it = entries_.find(const_cast<Node*>(node));
        return it == entries_.end() ? nullptr : &it->second;
    }
    const Entry* find(const Node* node) const { return const_cast<NodeTable*>(this)->find(node); }
    void erase(Node* node) {
        auto it = entries_.find(node);
        if (it == entries_.end()) return;
        Entry dead = std::move(it->second);
        bySeq_.erase(dead.seq);
        entries_.erase(it);
    }
    void clear() {
        auto dead = std::move(entries_);
        entries_.clear();
        bySeq_.clear();
    }
    size_t size() const { return entries_.size(); }
    // The nodes in registration order, copied, so the table may change while the caller walks it.
    const std::vector<Node*>& order() {
        order_.clear();
        order_.reserve(bySeq_.size());
        for (auto& [seq, node] : bySeq_) order_.push_back(node);
        return order_;
    }

private:
    std::unordered_map<Node*, Entry> entries_;
    std::map<uint64_t, Node*> bySeq_;
    uint64_t nextSeq_ = 0;
    std::vector<Node*> order_;  // scratch for one walk
};

class ActionManager {
public:
    Action* add(Node* node, Ref<Action> action);
    void remove(Node* node, Action* action);  // stops it
    void removeAll(Node* node);               // stops them
    size_t count(const Node* node) const;
    void forget(Node* node);  // the node is being destroyed: drop without stopping
    void step(double dt, uint64_t frame);
    void clear() { table_.clear(); }
    size_t activeNodes() const { return table_.size(); }

private:
    struct Slot {
        Ref<Action> action;
        uint64_t readyFrom = 0;  // first frame that steps it
    };
    NodeTable<Slot> table_;
};

class Scheduler {
public:
    void add(Node* node, std::function<void(float)> fn, float interval, const std::string& key);
    void remove(Node* node, const std::string& key);
    void removeAll(Node* node);
    bool has(const Node* node, const std::string& key) const;
    void forget(Node* node);
    void step(double dt, uint64_t frame);
    void clear() { table_.clear(); }

private:
    struct Item {
        std::string key;
        std::function<void(float)> fn;
        double interval = 0;
        double elapsed = 0;
        uint64_t readyFrom = 0;
        bool dead = false;
    };
    // Items are shared so that a callback that unschedules itself keeps running to its end.
    NodeTable<std::shared_ptr<Item>> table_;
};

class EngineCore {
public:
    explicit EngineCore(Engine& engine);
    ~EngineCore();
    // The live engine's core, or null while none exists (static destruction).
    static EngineCore* current();
    // The live core, creating the engine when needed.
    static EngineCore& require();

    // The first frame that steps something started now.
    uint64_t readyFrame() const { return inTick ? frame + 1 : frame; }
    void forgetNode(Node* node);
    // Drops scenes replaced earlier, once no callback of theirs can be on the stack. Their trees
    // are cleaned up first, so an action that holds its own node cannot keep it alive.
    void releaseRetired();
    // Tears down scenes, then everything else, while this core is still current.
    void shutdown();

    Engine& engine;
    ActionManager actions;
    Scheduler scheduler;
    InputRouter input;

    Ref<Scene> running, outgoing;
    std::vector<Ref<Scene>> retired;
    Transition transition;
    double transitionElapsed = 0;
    uint64_t transitionReadyFrom = 0;

    uint64_t frame = 0;  // frames ticked so far
    bool inTick = false;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;

    std::function<long long()> wallClock;

    std::unique_ptr<Audio> audio;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<HostBridge> host;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Package> package;
    std::unique_ptr<Catalogue> catalogue;
};

}  // namespace eng
