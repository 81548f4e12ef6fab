/*
 * Scrolls a row or column of items by sliding one inner node that holds them all. relayoutItems()
 * places the items and sizes that node, which fixes the limits of offset_, and applyOffset() turns
 * offset_ into the node's position. A drag changes offset_ directly and records samples; the
 * release turns these into velocity_, and stepScroll() then coasts and pulls the content back from
 * past an end. The same touches drive selection, which a press starts and a drag undoes.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"

namespace eng {

namespace {
constexpr float kTapSlop = 8.0f;           // world points a tap may wander
// A release at 900 points per second therefore coasts roughly 900 / 3 = 300 points.
constexpr float kFriction = 3.0f;          // inertia decays by e^-3 per second
constexpr float kOutsideDamping = 25.0f;   // inertia past an end dies quickly
constexpr float kBounceBackRate = 12.0f;   // pull-back speed past an end
constexpr float kMinVelocity = 10.0f;      // points per second below which inertia stops
constexpr double kVelocityWindow = 0.1;    // seconds of drag that set the release speed
const char* const kScrollKey = "listview.scroll";
}  // namespace

Ref<ListView> ListView::make(ListDirection dir) {
    auto list = std::make_shared<ListView>();
    list->direction_ = dir;
    return list;
}

ListView::ListView() : direction_(ListDirection::Vertical), inner_(Node::make()) {
    setAnchor({0, 0});
    addChild(inner_);
}

void ListView::onEnter() {
    Widget::onEnter();
    // Clean-up on an earlier removal drops schedules, so (re)install the scroll step here.
    if (!isScheduled(kScrollKey)) schedule([this](float dt) { stepScroll(dt); }, 0, kScrollKey);
}

void ListView::setContentSize(Size s) {
    Widget::setContentSize(s);
    relayoutItems();
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    relayoutItems();
}

void ListView::pushBackItem(Ref<Node> item) {
    if (!item) return;
    // Layout is redone here but not when an item later changes its own size or scale; such a
    // change shows at the next relayoutItems().
    if (inner_->addChild(std::move(item))) relayoutItems();
}

size_t ListView::itemCount() const { return inner_->childCount(); }

Node* ListView::item(size_t index) const {
    const auto& items = inner_->children();
    return index < items.size() ? items[index].get() : nullptr;
}

bool ListView::horizontal() const { return direction_ == ListDirection::Horizontal; }

// Stacks the items along the axis and centres them across it. A vertical list fills from the top:
// in a view 100 high, three items of 40 with a margin of 10 make an inner node 140 high, with item
// bottoms at 100, 50 and 0. Absolute scales are used so that a mirrored item still takes up
// positive room.
void ListView::relayoutItems() {
    Size view = contentSize();
    const auto& items = inner_->children();
    float along = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Size cs = items[i]->contentSize();
        along += horizontal() ? cs.width * std::fabs(items[i]->scaleX()) : cs.height * std::fabs(items[i]->scaleY());
        if (i + 1 < items.size()) along += margin_;
    }
    // The inner node is at least as large as the view, so a short list starts at the left or top
    // edge and has no room to scroll.
    Size inner = horizontal() ? Size(std::max(along, view.width), view.height) : Size(view.width, std::max(along, view.height));
    inner_->setContentSize(inner);
    float cursor = horizontal() ? 0 : inner.height;
    for (const auto& item : items) {
        Size cs = item->contentSize();
        float w = cs.width * std::fabs(item->scaleX()), h = cs.height * std::fabs(item->scaleY());
        Vec2 a = item->anchor();
        if (horizontal()) {
            // A node's position is that of its anchor point, so the anchor's share of the size is
            // added to the wanted left and bottom edges.
            item->setPosition(cursor + a.x * w, (inner.height - h) * 0.5f + a.y * h);
            cursor += w + margin_;
        } else {
            item->setPosition((inner.width - w) * 0.5f + a.x * w, cursor - h + a.y * h);
            cursor -= h + margin_;
        }
    }
    // Must follow the resizing of the inner node, because both limits are computed from its size.
    offset_ = std::clamp(offset_, minOffset(), maxOffset());
    applyOffset();
}

// The range runs from view minus content up to 0 in a horizontal list, and from 0 to content minus
// view in a vertical one. With a view of 100 and content of 140 that is -40 to 0, or 0 to 40.
float ListView::minOffset() const {
    if (horizontal()) return std::min(0.0f, contentSize().width - inner_->contentSize().width);
    return 0;
}

float ListView::maxOffset() const {
    if (horizontal()) return 0;
    return std::max(0.0f, inner_->contentSize().height - contentSize().height);
}

void ListView::applyOffset() {
    if (horizontal()) inner_->setPosition(offset_, 0);
    else inner_->setPosition(0, contentSize().height - inner_->contentSize().height + offset_);
}

void ListView::jumpToItem(size_t index, Vec2 itemAnchor, Vec2 viewAnchor) {
    // Picks up item sizes changed since the last layout, so the box read below is current.
    relayoutItems();
    Node* it = item(index);
    if (!it) return;
    Rect box = it->boundingBox();
    Size view = contentSize();
    float target;
    if (horizontal()) {
        float x = box.minX() + itemAnchor.x * box.size.width;
        target = viewAnchor.x * view.width - x;
    } else {
        float y = box.minY() + itemAnchor.y * box.size.height;
        // Solves applyOffset() for the offset. In the 140-high example, bringing the last item's
        // bottom (y = 0) to the view's bottom gives 0 - 0 - (100 - 140) = 40, the upper limit.
        target = viewAnchor.y * view.height - y - (view.height - inner_->contentSize().height);
    }
    // Left-over inertia would carry the list away from the item on the next step.
    velocity_ = 0;
    offset_ = std::clamp(target, minOffset(), maxOffset());
    applyOffset();
}

int ListView::itemAt(Vec2 world) const {
    // The inner node's space already includes the scroll offset, so the point compares directly
    // with the items' boxes. A point in a margin gives -1.
    Vec2 p = inner_->toNodeSpace(world);
    const auto& items = inner_->children();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->boundingBox().contains(p)) return static_cast<int>(i);
    return -1;
}

float ListView::alongAxis(Vec2 world) const {
    // Working in the list's own space keeps the content under the finger when the list is scaled
    // or rotated.
    Vec2 p = toNodeSpace(world);
    return horizontal() ? p.x : p.y;
}

bool ListView::widgetTouchBegan(const Touch& t) {
    dragging_ = true;
    moved_ = false;
    // A touch stops a coasting list at once. The first sample marks where the drag starts from.
    velocity_ = 0;
    samples_.clear();
    samples_.push_back({engine().time(), offset_});
    previousSelection_ = selected_;
    notify(WidgetTouch::Began);
    int index = itemAt(t.location);
    if (index >= 0) {
        selected_ = index;
        // Sent before it is known whether this is a tap or a drag; a drag later restores the old
        // selection without a further selection event.
        if (onSelect_) onSelect_(this, ListEvent::SelectionStarted);
    }
    return true;
}

void ListView::widgetTouchMoved(const Touch& t) {
    if (!dragging_) return;
    Vec2 d = t.location - t.startLocation;
    // Distance counts in any direction: 6 across and 6 down is about 8.5, so a drag begins. Travel
    // within the slop is not made up later, so the content does not jump.
    if (!moved_ && std::sqrt(d.x * d.x + d.y * d.y) > kTapSlop) {
        moved_ = true;
        selected_ = previousSelection_;  // a drag selects nothing
    }
    notify(WidgetTouch::Moved);
    if (!moved_) return;
    float delta = alongAxis(t.location) - alongAxis(t.previousLocation);
    float lo = minOffset(), hi = maxOffset();
    // Past an end the content follows at half speed when bouncing, not at all otherwise.
    if (offset_ + delta > hi || offset_ + delta < lo) {
        // With offset 38, limit 40 and a move of 10, bouncing goes to 43, while otherwise the move
        // is cut to 2 and stops at 40.
        if (bounce_) delta *= 0.5f;
        else delta = std::clamp(offset_ + delta, lo, hi) - offset_;
    }
    if (delta == 0) return;
    offset_ += delta;
    applyOffset();
    double now = engine().time();
    samples_.push_back({now, offset_});
    while (samples_.size() > 2 && now - samples_.front().time > kVelocityWindow) samples_.pop_front();
    if (onScroll_) onScroll_(this, ScrollEvent::Scrolling);
}

void ListView::widgetTouchEnded(const Touch& t) {
    if (!dragging_) return;
    dragging_ = false;
    if (!moved_) {
        notify(hitTest(t.location) ? WidgetTouch::Ended : WidgetTouch::Cancelled);
        if (selected_ >= 0 && itemAt(t.location) == selected_ && onSelect_) onSelect_(this, ListEvent::SelectionEnded);
        return;
    }
    notify(WidgetTouch::Ended);
    const Sample& first = samples_.front();
    // Time is taken up to the release itself, so holding still before letting go lowers the speed.
    // A change of 30 points over 0.1 s gives 300 points per second.
    double span = engine().time() - first.time;
    // Moves of one frame share one game time; count them as one frame long.
    if (span < engine().frameInterval()) span = engine().frameInterval();
    velocity_ = span > 0 ? static_cast<float>((offset_ - first.offset) / span) : 0;
    samples_.clear();
}

void ListView::widgetTouchCancelled(const Touch&) {
    // velocity_ is still 0 from the start of the touch, so content left past an end is pulled back
    // without coasting.
    dragging_ = false;
    selected_ = moved_ ? previousSelection_ : selected_;
    samples_.clear();
    notify(WidgetTouch::Cancelled);
}

void ListView::stepScroll(float dt) {
    if (dragging_ || dt <= 0) return;
    float lo = minOffset(), hi = maxOffset();
    bool outside = offset_ < lo || offset_ > hi;
    if (std::fabs(velocity_) >= kMinVelocity) {
        offset_ += velocity_ * dt;
        bool past = offset_ < lo || offset_ > hi;
        if (past && !bounce_) {
            offset_ = std::clamp(offset_, lo, hi);
            velocity_ = 0;
        } else {
            // The exponential makes the decay independent of the frame rate. At 60 steps a second
            // the speed keeps about 95% per step inside the range and 66% past an end.
            velocity_ *= std::exp(-(past ? kOutsideDamping : kFriction) * dt);
            if (std::fabs(velocity_) < kMinVelocity) velocity_ = 0;
        }
        applyOffset();
        if (onScroll_) onScroll_(this, ScrollEvent::Scrolling);
        // Content that stops past an end has not finished; the pull-back below reports ScrollEnded
        // once it arrives.
        if (velocity_ == 0 && offset_ >= lo && offset_ <= hi && onScroll_) onScroll_(this, ScrollEvent::ScrollEnded);
        return;
    }
    velocity_ = 0;
    if (!outside) return;
    // Bounce back to the nearer end.
    float target = std::clamp(offset_, lo, hi);
    // Closes a fixed share of the gap for a given dt, about 18% at 1/60 s. The gap would shrink
    // without reaching zero, so the last half point is snapped.
    offset_ += (target - offset_) * (1.0f - std::exp(-kBounceBackRate * dt));
    bool arrived = std::fabs(target - offset_) < 0.5f;
    if (arrived) offset_ = target;
    applyOffset();
    if (!onScroll_) return;
    onScroll_(this, ScrollEvent::Scrolling);
    if (arrived) {
        // In a horizontal list hi is 0 and shows the first item; in a vertical one hi shows the
        // last item, hence BounceBottom.
        bool atStart = target == hi;  // content pushed right (or down): the first item's end
        ScrollEvent e = horizontal() ? (atStart ? ScrollEvent::BounceLeft : ScrollEvent::BounceRight)
                                     : (atStart ? ScrollEvent::BounceBottom : ScrollEvent::BounceTop);
        onScroll_(this, e);
        onScroll_(this, ScrollEvent::ScrollEnded);
    }
}

// The list has no picture of its own; the items are nodes beneath inner_.
void ListView::draw(DrawList&, const Affine&, float) const {}

bool ListView::clipRect(Rect& local) const {
    Size cs = contentSize();
    local = Rect(0, 0, cs.width, cs.height);
    return true;
}

}  // namespace eng
