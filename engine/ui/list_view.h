#pragma once
// A scrolling list of items in one direction, clipped to its content size. Drag to scroll, with
// inertia and a bounce at both ends; a tap (a touch that moved little) selects the item under it:
// SelectionStarted when it begins on an item, SelectionEnded when it ends on the same item.
// Scrolling steps run from a schedule of the list itself, so they follow game time.

#include <deque>
#include <functional>
#include <vector>

#include "engine/ui/widget.h"

namespace eng {

enum class ListDirection { Horizontal, Vertical };
enum class ListEvent : int { SelectionStarted = 0, SelectionEnded = 1 };
enum class ScrollEvent : int { Scrolling = 0, BounceLeft, BounceRight, BounceTop, BounceBottom, ScrollEnded };

class ListView : public Widget {
public:
    static Ref<ListView> make(ListDirection dir = ListDirection::Vertical);
    ListView();  // anchor (0, 0); prefer make()
    const char* kind() const override { return "listview"; }
    void setDirection(ListDirection d) { direction_ = d; }
    void setBounce(bool on) { bounce_ = on; }
    void setItemsMargin(float m);
    // Scroll bar inset from its corner, in points.
    void setScrollBarInset(float x, float y) { barInsetX_ = x; barInsetY_ = y; }
    void pushBackItem(Ref<Node> item);
    size_t itemCount() const;
    Node* item(size_t index) const;
    // Scrolls at once so that point `itemAnchor` of item `index` sits at point `viewAnchor` of the
    // view (both in fractions), clamped to the scroll range.
    void jumpToItem(size_t index, Vec2 itemAnchor, Vec2 viewAnchor);
    // The item selected by the last tap, -1 before any.
    int currentSelectedIndex() const { return selected_; }
    void setSelectionHandler(std::function<void(ListView*, ListEvent)> fn) { onSelect_ = std::move(fn); }
    void setScrollHandler(std::function<void(ListView*, ScrollEvent)> fn) { onScroll_ = std::move(fn); }
    float scrollOffset() const { return offset_; }  // content displacement in points
    // The container that holds the items (a child of the list, moved by scrolling).
    Node* innerContainer() const { return inner_.get(); }
    void setContentSize(Size s) override;  // the visible box; items are laid out again
    void onEnter() override;
    void draw(DrawList& out, const Affine& world, float opacity) const override;
    bool clipRect(Rect& local) const override;

protected:
    bool widgetTouchBegan(const Touch&) override;
    void widgetTouchMoved(const Touch&) override;
    void widgetTouchEnded(const Touch&) override;
    void widgetTouchCancelled(const Touch&) override;

private:
    struct Sample {
        double time;
        float offset;
    };
    void relayoutItems();
    void stepScroll(float dt);
    bool horizontal() const;
    float minOffset() const;
    float maxOffset() const;
    void applyOffset();
    int itemAt(Vec2 world) const;
    float alongAxis(Vec2 world) const;
    bool dragging_ = false, moved_ = false;
    int previousSelection_ = -1;
    std::deque<Sample> samples_;
    ListDirection direction_;
    bool bounce_ = true;
    float margin_ = 0, barInsetX_ = 0, barInsetY_ = 0;
    float offset_ = 0, velocity_ = 0;
    int selected_ = -1;
    Ref<Node> inner_;
    std::function<void(ListView*, ListEvent)> onSelect_;
    std::function<void(ListView*, ScrollEvent)> onScroll_;
};

}  // namespace eng
