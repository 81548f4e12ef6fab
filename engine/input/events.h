#pragma once
// Input: touches (one finger or the mouse), keys and text, routed to listeners bound to nodes.
//
// Touch routing: when a touch begins, every active touch listener is asked in scene-graph order,
// topmost node first (reverse draw order). A listener whose began returns true claims the touch and
// later gets moved, ended or cancelled for it. Claiming does not stop the others from being asked
// (touches are not swallowed) unless the listener sets `swallow`. Listeners of nodes that are not
// running, and all listeners during a scene transition, hear nothing.

#include <functional>
#include <string>

#include "engine/core/geometry.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;       // world coordinates now
    Vec2 startLocation;  // where it began
    Vec2 previousLocation;
};

enum class KeyCode : int {
    None = 0,
    Back = 6,  // the back key: Android back, Escape, and Backspace outside a text field
    Enter = 35,
    Backspace = 7,
    Other = 1000,
};

class TouchListener {
public:
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;  // a claimed touch is not offered to listeners below
    bool enabled = true;
};

class KeyListener {
public:
    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
    bool enabled = true;
};

// What a backend feeds in. Positions are window points, origin bottom left.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touchBegan(int id, Vec2 p) = 0;
    virtual void touchMoved(int id, Vec2 p) = 0;
    virtual void touchEnded(int id, Vec2 p) = 0;
    virtual void touchCancelled(int id, Vec2 p) = 0;
    virtual void keyPressed(KeyCode k) = 0;
    virtual void keyReleased(KeyCode k) = 0;
    // Committed UTF-8 text for the focused edit box (nothing when none is focused).
    virtual void textInput(const std::string& utf8) = 0;
    // Input-method composition in progress (shown, not yet committed).
    virtual void textEditing(const std::string& utf8) = 0;
    // True when an edit box has focus, so a backend maps Backspace to editing, not to Back.
    virtual bool textFieldFocused() const = 0;
};

}  // namespace eng
