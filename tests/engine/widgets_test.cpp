// Widgets: touch claiming, buttons, and the list view's scrolling, selection and jumps.

#include <cmath>

#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "engine_test_support.h"

using namespace eng;
using enginetest::EngineTest;
using enginetest::texture;

namespace {

using Phases = std::vector<WidgetTouch>;

class EngineWidget : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runScene();
    }
    // Plays one finger through the path: it begins at the first point, moves through the others
    // and ends at the last. The path must not be empty. A single point gives a begin and an end
    // with no move, and no frame runs in between.
    void touch(std::initializer_list<Vec2> path) {
        auto it = path.begin();
        e().input().touchBegan(1, *it);
        for (++it; it != path.end(); ++it) e().input().touchMoved(1, *it);
        e().input().touchEnded(1, *(path.end() - 1));
    }
    Ref<Layer> layer;
};

TEST_F(EngineWidget, ClaimsTouchesInsideAndEndsOnlyInside) {
    auto w = std::make_shared<Widget>();
    w->setContentSize({100, 50});
    w->setPosition(200, 200);  // anchor centre: box 150..250 × 175..225
    Phases phases;
    w->setTouchHandler([&](Widget* sender, WidgetTouch p) {
        EXPECT_EQ(sender, w.get());
        phases.push_back(p);
    });
    layer->addChild(w);
    touch({{150, 175}, {160, 180}, {249, 224}});  // edges count as inside
    EXPECT_EQ(phases, (Phases{WidgetTouch::Began, WidgetTouch::Moved, WidgetTouch::Moved, WidgetTouch::Ended}));
    phases.clear();
    touch({{200, 200}, {400, 400}});
    // The touch began inside, so the widget still hears the move outside its box; lifting the
    // finger there turns the end into Cancelled.
    EXPECT_EQ(phases, (Phases{WidgetTouch::Began, WidgetTouch::Moved, WidgetTouch::Cancelled}));
    phases.clear();
    // One point left of the box's edge at 150: the touch is not claimed, so no phase at all is
    // reported.
    touch({{149, 200}});
    EXPECT_TRUE(phases.empty());
}

TEST_F(EngineWidget, HearsNothingWhileDisabledOrUnderAHiddenAncestor) {
    auto holder = Node::make();
    auto w = std::make_shared<Widget>();
    w->setContentSize({100, 100});
    w->setPosition(50, 50);
    int heard = 0;
    w->setTouchHandler([&](Widget*, WidgetTouch) { ++heard; });
    holder->addChild(w);
    layer->addChild(holder);
    // The widget's own visible flag stays on, so this tap tests the hidden ancestor alone. The
    // next one tests the disabled state with the ancestor shown again.
    holder->setVisible(false);
    touch({{50, 50}});
    holder->setVisible(true);
    w->setEnabled(false);
    touch({{50, 50}});
    EXPECT_EQ(heard, 0);
    w->setEnabled(true);
    touch({{50, 50}});
    // One tap without a move is two calls, Began and Ended.
    EXPECT_EQ(heard, 2);
}

TEST_F(EngineWidget, ButtonShowsItsPressedPictureWhileHeld) {
    // Missing files give empty pictures; give the button a size by hand.
    auto b = Button::fromFiles("btn_back.png", "btn_back_down.png");
    EXPECT_EQ(b->contentSize(), Size(0, 0));
    EXPECT_EQ(b->pictureName(), "btn_back.png");
    b->setContentSize({40, 40});
    b->setPosition(100, 100);
    layer->addChild(b);
    e().input().touchBegan(1, {100, 100});
    EXPECT_TRUE(b->pressed());
    // The pressed state follows the finger and not just the begin and end: it clears as soon as a
    // move leaves the box, while the touch is still down.
    e().input().touchMoved(1, {300, 300});
    EXPECT_FALSE(b->pressed()) << "dragged off";
    e().input().touchEnded(1, {300, 300});
    EXPECT_EQ(b->kind(), std::string("button"));
}

TEST_F(EngineWidget, LayoutTakesNoTouchesButItsChildrenDo) {
    auto box = Layout::make({200, 200});
    int layoutHeard = 0, childHeard = 0;
    box->setTouchHandler([&](Widget*, WidgetTouch) { ++layoutHeard; });
    auto inner = std::make_shared<Widget>();
    inner->setContentSize({50, 50});
    inner->setPosition(100, 100);
    // Adds one only for Ended, so a complete tap counts once although the handler is also called
    // for Began.
    inner->setTouchHandler([&](Widget*, WidgetTouch p) { childHeard += p == WidgetTouch::Ended; });
    box->addChild(inner);
    layer->addChild(box);
    touch({{100, 100}});
    EXPECT_EQ(layoutHeard, 0);
    EXPECT_EQ(childHeard, 1);
}

// The chooser's list: horizontal, 800 × 350 design points scaled to the window, items of
// 200 × 280 points with a margin of 20, anchored at its centre.
class EngineListView : public EngineWidget {
protected:
    void SetUp() override {
        EngineWidget::SetUp();
        list = ListView::make(ListDirection::Horizontal);
        list->setContentSize({800, 350});
        list->setAnchor({0.5f, 0.5f});
        list->setScale(scale);
        // The centre lies at (600, 302.4) with a scale of 1.5. Being off the origin and scaled,
        // the list makes every tap depend on correct conversion between world and list space.
        list->setPosition(400 * scale, 480 * scale * 0.42f);
        list->setItemsMargin(20);
        for (int i = 0; i < 6; ++i) list->pushBackItem(Layout::make({200, 280}));
        // Stores the selected index as it is during the event, because a later drag can set it
        // back to -1.
        list->setSelectionHandler([this](ListView* l, ListEvent ev) {
            events.push_back({ev, l->currentSelectedIndex()});
        });
        layer->addChild(list);
    }
    // World point of the centre of item i.
    Vec2 itemCentre(size_t i) const {
        // Goes through the item's own transform, so the result includes the current scroll offset
        // and the list's scale. Take it again after scrolling.
        Node* it = list->item(i);
        return it->toWorldSpace({it->contentSize().width / 2, it->contentSize().height / 2});
    }
    // Centre of item i in the list's own (unscaled) space.
    float itemCentreInView(size_t i) const { return list->toNodeSpace(itemCentre(i)).x; }

    float scale = 1.5f;
    Ref<ListView> list;
    std::vector<std::pair<ListEvent, int>> events;
};

TEST_F(EngineListView, TapSelectsTheItemUnderItThroughTheListScale) {
    ASSERT_EQ(list->itemCount(), 6u);
    EXPECT_EQ(list->currentSelectedIndex(), -1);
    Vec2 p = itemCentre(2);
    // The small move must neither cancel the selection nor scroll the list, which the offset check
    // at the end confirms.
    touch({p, p + Vec2(3, 2)});  // wobbles less than a drag
    EXPECT_EQ(events, (std::vector<std::pair<ListEvent, int>>{{ListEvent::SelectionStarted, 2},
                                                              {ListEvent::SelectionEnded, 2}}));
    // Pins the number behind the name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(ListEvent::SelectionEnded), 1);
    EXPECT_EQ(list->scrollOffset(), 0);
}

TEST_F(EngineListView, DragScrollsAndSelectsNothing) {
    Vec2 p = itemCentre(1);
    touch({p, p - Vec2(60, 0), p - Vec2(150, 0)});
    EXPECT_EQ(events.size(), 1u) << "only the start";
    // The start had selected item 1; turning into a drag takes that selection back.
    EXPECT_EQ(list->currentSelectedIndex(), -1);
    // 150 / 1.5 = 100, the whole way from the first touch point. The distance moved before the
    // drag was recognised is not lost.
    EXPECT_NEAR(list->scrollOffset(), -100, 1e-3) << "150 world points at scale 1.5";
}

TEST_F(EngineListView, TouchOutsideTheVisibleBoxSelectsNothing) {
    // Item 4 lies right of the view until scrolled: a tap there (outside the clip) is ignored.
    Vec2 p = itemCentre(4);
    // Checks the premise: the item's centre is at 4 × 220 + 100 = 980 in list space, beyond the
    // view's right edge at 800.
    ASSERT_GT(list->toNodeSpace(p).x, 800);
    touch({p});
    EXPECT_TRUE(events.empty());
}

TEST_F(EngineListView, JumpToItemCentresItClampedToTheEnds) {
    // Content: 6 × 200 + 5 × 20 = 1300 points; scroll range -500..0.
    list->jumpToItem(2, {0.5f, 0.5f}, {0.5f, 0.5f});
    // Item 2 has its centre at 2 × 220 + 100 = 540, so an offset of -140 brings it to 400.
    // Centring item 0 would need +300 and item 5 -800, which the range cuts to 0 and -500.
    EXPECT_NEAR(itemCentreInView(2), 400, 1e-3);
    list->jumpToItem(0, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(list->scrollOffset(), 0);
    list->jumpToItem(5, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(list->scrollOffset(), -500);
    list->jumpToItem(99, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(list->scrollOffset(), -500) << "an index past the end changes nothing";
}

TEST_F(EngineListView, FlingContinuesDeceleratesAndStopsInRange) {
    Vec2 p = itemCentre(1);
    // 30 world points per frame for 4 frames.
    e().input().touchBegan(1, p);
    for (int i = 1; i <= 4; ++i) {
        // A frame before each move spreads the drag over game time, at 30 / 1.5 = 20 list points a
        // frame. That gives the release a speed to carry on with.
        frames(1);
        e().input().touchMoved(1, p - Vec2(30.0f * i, 0));
    }
    e().input().touchEnded(1, p - Vec2(120, 0));
    float released = list->scrollOffset();
    frames(1);
    float afterOne = list->scrollOffset();
    EXPECT_LT(afterOne, released) << "keeps moving";
    frames(4);
    // This holds an offset; the late step is the difference after one more frame, compared with
    // the first step after the release.
    float stepLate = list->scrollOffset();
    frames(1);
    EXPECT_LT(std::fabs(list->scrollOffset() - stepLate), std::fabs(afterOne - released)) << "decelerates";
    frames(200);
    float rest = list->scrollOffset();
    frames(10);
    // Exact equality is intended: at rest the offset must not creep at all.
    EXPECT_EQ(list->scrollOffset(), rest) << "comes to rest";
    EXPECT_GE(rest, -500);
    EXPECT_LE(rest, 0);
}

TEST_F(EngineListView, BouncesBackPastTheEndsOnlyWhenBounceIsOn) {
    for (bool bounce : {true, false}) {
        list->setBounce(bounce);
        // Both passes use the same list, so each one starts again from offset 0.
        list->jumpToItem(0, {0, 0}, {0, 0});
        Vec2 p = itemCentre(1);
        e().input().touchBegan(1, p);
        e().input().touchMoved(1, p + Vec2(30, 0));
        // 150 world points are 100 list points past the start. With bounce the content follows
        // beyond 0; without it the offset stays pinned there.
        e().input().touchMoved(1, p + Vec2(150, 0));
        if (bounce) EXPECT_GT(list->scrollOffset(), 0) << "pulled past the start";
        else EXPECT_EQ(list->scrollOffset(), 0);
        e().input().touchEnded(1, p + Vec2(150, 0));
        // Leaves time for the spring back, which must end at exactly 0.
        frames(80);
        EXPECT_EQ(list->scrollOffset(), 0) << "bounce " << bounce;
    }
}

}  // namespace

namespace {

TEST_F(EngineWidget, VerticalListStartsAtTheTopAndJumpsToCentreAnItem) {
    // Five 100-point items, margin 10, in a 200-point view: content 540, scroll range 0..340.
    auto list = ListView::make(ListDirection::Vertical);
    list->setContentSize({120, 200});
    list->setItemsMargin(10);
    for (int i = 0; i < 5; ++i) list->pushBackItem(Layout::make({100, 100}));
    layer->addChild(list);
    auto centreY = [&](size_t i) {
        Node* it = list->item(i);
        // (50, 50) is the centre of a 100 × 100 item; the result is measured upwards from the
        // bottom of the view.
        return list->toNodeSpace(it->toWorldSpace({50, 50})).y;
    };
    EXPECT_NEAR(centreY(0), 150, 1e-3) << "first item's top at the view's top";
    list->jumpToItem(2, {0.5f, 0.5f}, {0.5f, 0.5f});
    // Item 2's centre lies 2 × 110 + 50 = 270 below the content's top, so an offset of 170 puts it
    // in the middle of the view. Offsets grow from 0 here, while the horizontal list counts down
    // from 0.
    EXPECT_NEAR(centreY(2), 100, 1e-3);
    list->jumpToItem(4, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_NEAR(list->scrollOffset(), 340, 1e-3);
    EXPECT_NEAR(centreY(4), 50, 1e-3) << "last item's bottom at the view's bottom";
    // Dragging up moves the content up, towards the later items, within range.
    list->jumpToItem(0, {0.5f, 0.5f}, {0.5f, 0.5f});
    Vec2 p = list->toWorldSpace({60, 100});
    e().input().touchBegan(1, p);
    e().input().touchMoved(1, p + Vec2(0, 20));
    e().input().touchMoved(1, p + Vec2(0, 80));
    e().input().touchEnded(1, p + Vec2(0, 80));
    // The result is 80 and not the 60 of the last move alone. It is read before any frame runs, so
    // a fling can't add to it.
    EXPECT_NEAR(list->scrollOffset(), 80, 1e-3) << "the content follows the finger from where it began";
}

}  // namespace
