/*
 * Turns engine touches into widget calls: the listener added on enter lets a touch in only when
 * the widget is enabled, visible and hit, and the virtual touch methods then report its phases to
 * the handler. Button overrides them to track whether it is held down, updates that flag before
 * the handler runs, and picks its picture from it when drawn.
 */
#include "engine/ui/widget.h"

#include "engine/render/draw_list.h"
#include "engine/scene/sprite.h"

namespace eng {

Widget::Widget() { setAnchor({0.5f, 0.5f}); }

void Widget::onEnter() {
    Node::onEnter();
    // Entering the tree again must not add a second listener, or each touch would be reported
    // twice.
    if (listening_) return;
    listening_ = true;
    // The engine drops the listener with this widget, so capturing `this` cannot dangle.
    auto l = std::make_shared<TouchListener>();
    // The checks apply to the start of a touch only; later phases are passed on without them, even
    // if the widget is disabled meanwhile or the finger leaves the box.
    l->onBegan = [this](const Touch& t) {
        if (!enabled_ || !visibleInTree() || !hitTest(t.location)) return false;
        return widgetTouchBegan(t);
    };
    l->onMoved = [this](const Touch& t) { widgetTouchMoved(t); };
    l->onEnded = [this](const Touch& t) { widgetTouchEnded(t); };
    l->onCancelled = [this](const Touch& t) { widgetTouchCancelled(t); };
    addTouchListener(std::move(l));
}

bool Widget::hitTest(Vec2 world) const {
    Size cs = contentSize();
    if (!Rect(0, 0, cs.width, cs.height).contains(toNodeSpace(world))) return false;
    // A widget scrolled out of a clipping ancestor (a list view) cannot be hit there.
    for (const Node* p = parent(); p; p = p->parent()) {
        Rect clip;
        // The clip box is in the ancestor's own space, so the point is converted for each one.
        if (p->clipRect(clip) && !clip.contains(p->toNodeSpace(world))) return false;
    }
    return true;
}

bool Widget::widgetTouchBegan(const Touch&) {
    notify(WidgetTouch::Began);
    return true;
}

void Widget::widgetTouchMoved(const Touch&) { notify(WidgetTouch::Moved); }

void Widget::widgetTouchEnded(const Touch& t) {
    notify(hitTest(t.location) ? WidgetTouch::Ended : WidgetTouch::Cancelled);
}

void Widget::widgetTouchCancelled(const Touch&) { notify(WidgetTouch::Cancelled); }

// --- Button --------------------------------------------------------------------------------------

Ref<Button> Button::fromFiles(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto b = std::make_shared<Button>();
    b->normal_ = Sprite::fromFile(normal);
    if (!pressed.empty()) b->pressed_ = Sprite::fromFile(pressed);
    if (!disabled.empty()) b->disabled_ = Sprite::fromFile(disabled);
    // Runs after the pictures are loaded, so the pressed and disabled ones are resized to the
    // normal picture too.
    b->setContentSize(b->normal_->contentSize());
    return b;
}

void Button::setContentSize(Size s) {
    Widget::setContentSize(s);
    // The pictures are drawn into the button's own box.
    for (auto* sprite : {normal_.get(), pressed_.get(), disabled_.get()})
        if (sprite) sprite->setContentSize(s);
}

void Button::setNineSlice(bool on) {
    for (auto* sprite : {normal_.get(), pressed_.get(), disabled_.get()})
        if (sprite) sprite->setNineSlice(on);
}

Sprite* Button::currentSprite() const {
    // Disabled wins over pressed; a picture without a texture is passed over, with the normal one
    // as the last resort.
    if (!enabled_ && disabled_ && disabled_->texture()) return disabled_.get();
    if (down_ && pressed_ && pressed_->texture()) return pressed_.get();
    return normal_.get();
}

const std::string& Button::pictureName() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    Sprite* s = currentSprite();
    return s ? s->pictureName() : none;
}

void Button::draw(DrawList& out, const Affine& world, float opacity) const {
    if (Sprite* s = currentSprite()) s->draw(out, world, opacity);
}

bool Button::widgetTouchBegan(const Touch& t) {
    down_ = true;
    return Widget::widgetTouchBegan(t);
}

void Button::widgetTouchMoved(const Touch& t) {
    down_ = hitTest(t.location);
    Widget::widgetTouchMoved(t);
}

void Button::widgetTouchEnded(const Touch& t) {
    down_ = false;
    Widget::widgetTouchEnded(t);
}

void Button::widgetTouchCancelled(const Touch& t) {
    down_ = false;
    Widget::widgetTouchCancelled(t);
}

// --- Layout --------------------------------------------------------------------------------------

Ref<Layout> Layout::make(Size contentSize) {
    auto l = std::make_shared<Layout>();
    // Replaces the centre anchor set by the Widget constructor.
    l->setAnchor({0, 0});
    l->setContentSize(contentSize);
    return l;
}

}  // namespace eng
