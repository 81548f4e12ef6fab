#pragma once
// Routes backend input to the listeners bound to nodes (engine-internal; scenes use
// Node::addTouchListener / addKeyListener).

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/input/events.h"
#include "engine/input/text_input.h"

namespace eng {

class Node;
class Engine;

class InputRouter : public InputSink {
public:
    explicit InputRouter(Engine& engine) : engine_(engine) {}

    void addTouchListener(Node* node, std::shared_ptr<TouchListener> l);
    void addKeyListener(Node* node, std::shared_ptr<KeyListener> l);
    void forgetNode(Node* node);
    // Drops every claimed touch: the scene that claimed them hears nothing more.
    void cancelClaims();
    void clear();  // drops every listener and claim
    void setTextFocus(TextInputTarget* t) { focus_ = t; }
    TextInputTarget* textFocus() const { return focus_; }

    void touchBegan(int id, Vec2 p) override;
    void touchMoved(int id, Vec2 p) override;
    void touchEnded(int id, Vec2 p) override;
    void touchCancelled(int id, Vec2 p) override;
    void keyPressed(KeyCode k) override;
    void keyReleased(KeyCode k) override;
    void textInput(const std::string& utf8) override;
    void textEditing(const std::string& utf8) override;
    bool textFieldFocused() const override { return focus_ != nullptr; }

private:
    struct TouchBinding {
        std::weak_ptr<Node> node;
        Node* raw = nullptr;
        std::shared_ptr<TouchListener> listener;
    };
    struct KeyBinding {
        std::weak_ptr<Node> node;
        Node* raw = nullptr;
        std::shared_ptr<KeyListener> listener;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<TouchBinding> claimants;
    };
    enum class Phase { Moved, Ended, Cancelled };

    bool accepting() const;
    // Listener nodes of the running scene, topmost first.
    std::vector<Node*> nodesTopmostFirst() const;
    void deliver(int id, Vec2 p, Phase phase);
    void deliverKey(KeyCode k, bool pressed);
    void releaseDeferred();

    Engine& engine_;
    std::unordered_map<Node*, std::vector<TouchBinding>> touchListeners_;
    std::unordered_map<Node*, std::vector<KeyBinding>> keyListeners_;
    std::map<int, ActiveTouch> touches_;
    TextInputTarget* focus_ = nullptr;
};

}  // namespace eng
