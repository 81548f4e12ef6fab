#pragma once
// Widgets: nodes that take their own touches. A widget hears a touch only while it, and every
// ancestor, is visible and it is enabled; it claims touches that begin inside its bounding box.

#include <functional>

#include "engine/input/events.h"
#include "engine/scene/node.h"

namespace eng {

enum class WidgetTouch : int { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

class Widget : public Node {
public:
    Widget();
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Called for each phase of a touch the widget claimed; Ended only when it ends inside.
    void setTouchHandler(std::function<void(Widget* sender, WidgetTouch phase)> fn) { handler_ = std::move(fn); }
    const char* kind() const override { return "widget"; }
    void onEnter() override;

protected:
    virtual bool hitTest(Vec2 world) const;
    virtual bool widgetTouchBegan(const Touch&);
    virtual void widgetTouchMoved(const Touch&);
    virtual void widgetTouchEnded(const Touch&);
    virtual void widgetTouchCancelled(const Touch&);
    void notify(WidgetTouch phase) { if (handler_) handler_(this, phase); }
    bool enabled_ = true;
    bool listening_ = false;
    std::function<void(Widget*, WidgetTouch)> handler_;
};

// A button of one picture (optional pressed and disabled pictures), loaded from the package.
class Button : public Widget {
public:
    static Ref<Button> fromFiles(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "");
    const char* kind() const override { return "button"; }
    void setNineSlice(bool on);  // the pictures stretch by nine-slice to the content size
    const std::string& pictureName() const;  // the picture it shows now
    // The pictures are drawn stretched (or nine-sliced) into the content size.
    void setContentSize(Size s) override;
    bool pressed() const { return down_; }
    void draw(DrawList& out, const Affine& world, float opacity) const override;

protected:
    bool widgetTouchBegan(const Touch&) override;
    void widgetTouchMoved(const Touch&) override;  // pressed picture only while inside
    void widgetTouchEnded(const Touch&) override;
    void widgetTouchCancelled(const Touch&) override;

private:
    class Sprite* currentSprite() const;
    Ref<class Sprite> normal_, pressed_, disabled_;
    bool down_ = false;
};

// A plain container with a content size and anchor (0, 0); children are placed by their own
// positions.
class Layout : public Widget {
public:
    static Ref<Layout> make(Size contentSize = {0, 0});
    const char* kind() const override { return "layout"; }

protected:
    bool hitTest(Vec2) const override { return false; }  // plain layouts take no touches
};

}  // namespace eng
