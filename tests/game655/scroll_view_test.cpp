// The engine's scroll view: dragging inside the offset range, bounce, animated moves in game
// time, and what its delegate hears.

#include <vector>

#include "../engine/engine_test_support.h"
#include "engine/ui/scroll_view.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

struct Recorder : ScrollViewDelegate {
    std::vector<Vec2> offsets;
    int zooms = 0;
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->contentOffset()); }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runScene();
        auto content = Node::make();
        content->setContentSize({3000, 480});  // 2200 points more than the view
        view = ScrollView::make({800, 480}, content);
        view->setDelegate(&recorder);
        layer->addChild(view);
    }
    void drag(float fromX, std::initializer_list<float> toX, float y = 200) {
        e().input().touchBegan(1, {fromX, y});
        float last = fromX;
        for (float x : toX) e().input().touchMoved(1, {last = x, y});
        e().input().touchEnded(1, {last, y});
    }
    Ref<Layer> layer;
    Ref<ScrollView> view;
    Recorder recorder;
};

TEST_F(ScrollViewTest, DragMovesTheContentWithinItsRange) {
    view->setBounceable(false);
    EXPECT_EQ(view->minContainerOffset(), (Vec2{-2200, 0}));
    struct Case {
        float from;
        std::initializer_list<float> path;
        float offset;
    };
    // Each drag starts where the last one left the content.
    const Case cases[] = {
        {500, {400, 300}, -200},      // two moves to the left
        {300, {350}, -150},           // back to the right
        {100, {700}, 0},              // stops at the first end
        {790, {10, 10, 10}, -780},
        {790, {10, 10}, -1560},
        {790, {10}, -2200},           // stops at the far end
    };
    for (const Case& c : cases) {
        drag(c.from, c.path);
        frames(2);
        EXPECT_FLOAT_EQ(view->contentOffset().x, c.offset) << c.from;
        EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
    }
    ASSERT_FALSE(recorder.offsets.empty());
    EXPECT_EQ(recorder.offsets.back(), view->contentOffset());
    // Content exactly as tall as the view has no room to move up or down.
    e().input().touchBegan(1, {400, 100});
    e().input().touchMoved(1, {400, 400});
    e().input().touchEnded(1, {400, 400});
    EXPECT_EQ(view->contentOffset(), (Vec2{-2200, 0}));
}

TEST_F(ScrollViewTest, WithBounceItPullsPastAnEndAtHalfSpeedAndSpringsBack) {
    e().input().touchBegan(1, {100, 200});
    e().input().touchMoved(1, {300, 200});
    EXPECT_FLOAT_EQ(view->contentOffset().x, 100);
    e().input().touchEnded(1, {300, 200});
    frames(80);
    EXPECT_FLOAT_EQ(view->contentOffset().x, 0);
    EXPECT_EQ(recorder.offsets.back(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, AnimatedMoveRunsInGameTimeAndADragStopsIt) {
    view->setContentOffsetInDuration({-800, 0}, 1.0f);
    frames(20);  // 0.5 s
    EXPECT_NEAR(view->contentOffset().x, -400, 1e-3);
    frames(20);
    EXPECT_FLOAT_EQ(view->contentOffset().x, -800);
    EXPECT_FALSE(view->animating());
    // Beyond the range it is clamped; a drag takes over from where the move was.
    view->setContentOffsetInDuration({-9000, 0}, 1.0f);
    frames(20);
    float midway = view->contentOffset().x;
    EXPECT_NEAR(midway, -1500, 1e-3);
    drag(400, {410});
    frames(40);
    EXPECT_FLOAT_EQ(view->contentOffset().x, midway + 10);
}

TEST_F(ScrollViewTest, TellsTheDelegateOnlyOfRealChanges) {
    view->setContentOffset({500, 0});  // clamped to 0: no change
    EXPECT_TRUE(recorder.offsets.empty());
    view->setContentOffset({-300, 0});
    view->setZoomScale(2);
    EXPECT_EQ(recorder.offsets, (std::vector<Vec2>{{-300, 0}}));
    EXPECT_EQ(recorder.zooms, 1);
    EXPECT_EQ(view->minContainerOffset(), (Vec2{-5200, -480}));
}

TEST_F(ScrollViewTest, ClipsItsContentToTheView) {
    Rect clip;
    ASSERT_TRUE(view->clipRect(clip));
    EXPECT_EQ(clip, Rect(0, 0, 800, 480));
}

}  // namespace
