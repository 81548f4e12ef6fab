#pragma once
// A view of `viewSize` onto a larger container node that the player drags around; children of
// the container are clipped to the view. The content offset is the container's position in the
// view: from (view - container size) up to (0, 0) on each axis that has room. A delegate hears
// every change of the offset (drags, bounce-back, animated moves) and of the zoom.
// Moves run from a schedule of the view itself, so they follow game time.

#include "engine/ui/widget.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Widget {
public:
    // A null container gets an empty node. The view's anchor is (0, 0).
    static Ref<ScrollView> make(Size viewSize, Ref<Node> container = nullptr);
    ScrollView();
    const char* kind() const override { return "scrollview"; }

    void setViewSize(Size s);
    Size viewSize() const { return contentSize(); }
    // Replaces the content; the offset goes back to (0, 0).
    void setContainer(Ref<Node> container);
    Node* container() const { return container_.get(); }
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }
    // With bounce a drag may pull past an end at half speed and springs back on release;
    // without it the offset stops at the ends.
    void setBounceable(bool on) { bounce_ = on; }
    bool bounceable() const { return bounce_; }
    // The delegate is not owned; it must outlive the view or be cleared first.
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* delegate() const { return delegate_; }

    Vec2 contentOffset() const { return container_->position(); }
    // Sets the offset at once, clamped to the range; the delegate hears it when it changed.
    void setContentOffset(Vec2 offset);
    // Moves to the offset (clamped) evenly over `seconds` of game time; a drag cancels it.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    bool animating() const { return animating_; }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    // Sets the container's scale; the delegate hears scrollViewDidZoom.
    void setZoomScale(float s);

    void setContentSize(Size s) override;  // the view size
    void onEnter() override;
    void draw(DrawList& out, const Affine& world, float opacity) const override;
    bool clipRect(Rect& local) const override;

protected:
    bool widgetTouchBegan(const Touch&) override;
    void widgetTouchMoved(const Touch&) override;
    void widgetTouchEnded(const Touch&) override;
    void widgetTouchCancelled(const Touch&) override;

private:
    void step(float dt);
    Vec2 clamped(Vec2 offset) const;
    bool outOfRange() const;
    void moveContainer(Vec2 offset);
    void notifyScroll() { if (delegate_) delegate_->scrollViewDidScroll(this); }

    Ref<Node> container_;
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounce_ = true;
    bool dragging_ = false;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    double animElapsed_ = 0, animDuration_ = 0;
};

}  // namespace eng
