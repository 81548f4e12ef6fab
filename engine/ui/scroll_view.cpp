/*
 * Keeps a container node inside the range that lets it cover the view, and moves it by drag, timed
 * move or spring-back. The touch handlers set dragging_, which holds off step(); once it clears,
 * the step run by the view's schedule either continues a timed move or pulls the container back
 * into range. Offset changes go through moveContainer(), so the delegate hears them, except that
 * setContainer() resets the position silently.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kBounceBackRate = 12.0f;  // pull-back speed past an end
const char* const kStepKey = "scrollview.step";
}  // namespace

Ref<ScrollView> ScrollView::make(Size viewSize, Ref<Node> container) {
    auto view = std::make_shared<ScrollView>();
    view->setViewSize(viewSize);
    view->setContainer(container ? std::move(container) : Node::make());
    return view;
}

ScrollView::ScrollView() : container_(Node::make()) {
    setAnchor({0, 0});
    addChild(container_);
}

void ScrollView::onEnter() {
    Widget::onEnter();
    // Clean-up on an earlier removal drops schedules, so (re)install the step here.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, 0, kStepKey);
}

void ScrollView::setContentSize(Size s) {
    Widget::setContentSize(s);
    if (container_) moveContainer(clamped(container_->position()));
}

void ScrollView::setViewSize(Size s) { setContentSize(s); }

void ScrollView::setContainer(Ref<Node> container) {
    // Setting the same container again changes nothing, not even the offset.
    if (!container || container == container_) return;
    removeChild(container_.get());
    container_ = std::move(container);
    container_->removeFromParent(false);
    container_->setAnchor({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
    animating_ = false;
}

// Capping at 0 also keeps lo <= hi, which std::clamp needs. A view 300 wide over content 500 wide
// at scale 1 gives -200; content 200 wide gives 0, so that axis cannot scroll.
Vec2 ScrollView::minContainerOffset() const {
    Size view = contentSize(), inner = container_->contentSize();
    return {std::min(0.0f, view.width - inner.width * container_->scaleX()),
            std::min(0.0f, view.height - inner.height * container_->scaleY())};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

bool ScrollView::outOfRange() const {
    Vec2 p = container_->position(), c = clamped(p);
    return p.x != c.x || p.y != c.y;
}

void ScrollView::moveContainer(Vec2 offset) {
    Vec2 before = container_->position();
    container_->setPosition(offset);
    if (before.x != offset.x || before.y != offset.y) notifyScroll();
}

void ScrollView::setContentOffset(Vec2 offset) {
    animating_ = false;
    moveContainer(clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    animFrom_ = container_->position();
    animTo_ = clamped(offset);
    animElapsed_ = 0;
    animDuration_ = seconds;
    animating_ = true;
}

void ScrollView::setZoomScale(float s) {
    container_->setScale(s);
    // The delegate hears the zoom before the offset is clamped to the new range; a scroll call
    // follows if clamping moves the container.
    if (delegate_) delegate_->scrollViewDidZoom(this);
    moveContainer(clamped(container_->position()));
}

void ScrollView::step(float dt) {
    if (dragging_ || dt <= 0) return;
    if (animating_) {
        animElapsed_ += dt;
        // Frame times add up with rounding; a move within a microsecond of its end is done.
        bool done = animElapsed_ >= animDuration_ - 1e-6;
        float t = done ? 1.0f : float(animElapsed_ / animDuration_);
        moveContainer(animFrom_ + (animTo_ - animFrom_) * t);
        if (done) animating_ = false;
        return;
    }
    if (!outOfRange()) return;
    Vec2 p = container_->position(), target = clamped(p);
    // Exponential decay makes the pull the same at different frame rates: 0.1 s leaves exp(-1.2),
    // about 30%, of the distance, whether in one step or in several.
    Vec2 next = p + (target - p) * (1.0f - std::exp(-kBounceBackRate * dt));
    // Decay never quite arrives, so the last half point is jumped; that also ends the scroll
    // calls.
    if (std::fabs(target.x - next.x) < 0.5f && std::fabs(target.y - next.y) < 0.5f) next = target;
    moveContainer(next);
}

bool ScrollView::widgetTouchBegan(const Touch&) {
    dragging_ = true;
    animating_ = false;
    notify(WidgetTouch::Began);
    return true;
}

void ScrollView::widgetTouchMoved(const Touch& t) {
    if (!dragging_) return;
    notify(WidgetTouch::Moved);
    // Both points go through the view's own space, so a scaled view still tracks the finger.
    Vec2 from = toNodeSpace(t.previousLocation), to = toNodeSpace(t.location);
    Vec2 delta = to - from;
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0;
    if (direction_ == ScrollDirection::Vertical) delta.x = 0;
    Vec2 p = container_->position(), wanted = p + delta, inside = clamped(wanted);
    // Each axis is judged by where the full move would land: from 0, a drag of +10 lands outside
    // and moves 5.
    if (bounce_) {
        // Past an end the content follows at half speed.
        if (wanted.x != inside.x) wanted.x = p.x + delta.x * 0.5f;
        if (wanted.y != inside.y) wanted.y = p.y + delta.y * 0.5f;
    } else {
        wanted = inside;
    }
    moveContainer(wanted);
}

void ScrollView::widgetTouchEnded(const Touch& t) {
    if (!dragging_) return;
    dragging_ = false;
    Widget::widgetTouchEnded(t);
}

void ScrollView::widgetTouchCancelled(const Touch&) {
    dragging_ = false;
    notify(WidgetTouch::Cancelled);
}

void ScrollView::draw(DrawList&, const Affine&, float) const {}

bool ScrollView::clipRect(Rect& local) const {
    Size cs = contentSize();
    local = Rect(0, 0, cs.width, cs.height);
    return true;
}

}  // namespace eng
