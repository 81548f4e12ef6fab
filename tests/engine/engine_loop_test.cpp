// The frame loop: schedules, posted work, scene replacement and transitions.

#include <thread>

#include "engine/actions/action.h"
#include "engine/data/store.h"
#include "engine/services/host_bridge.h"
#include "engine/services/http.h"
#include "engine_test_support.h"

using namespace eng;
using enginetest::Counted;
using enginetest::EngineTest;

namespace {

// Logs what the engine reports, with a scene change written as the layer's type name and the
// transition, such as "GateSence/fade". Quits are counted rather than flagged so that a repeated
// notice shows.
struct Recorder : EngineObserver {
    std::vector<std::string> changes;
    int quits = 0;
    void sceneChange(const std::string& to, Transition t) override {
        changes.push_back(to + "/" + transitionName(t.kind));
    }
    void quit() override { ++quits; }
};

// Empty layers that differ only in type. The tests expect these type names in the Recorder's log,
// so renaming one breaks the expected strings.
struct MenuSence : Layer {};
struct GateSence : Layer {};

// The scene owns the layer. The pointer handed out through `out` is a plain one and is good only
// while that scene lives.
template <class L>
Ref<Scene> sceneWith(L** out = nullptr) {
    auto scene = Scene::make();
    auto layer = std::make_shared<L>();
    if (out) *out = layer.get();
    scene->addChild(layer);
    return scene;
}

class EngineScheduler : public EngineTest {};

TEST_F(EngineScheduler, TicksOncePerElapsedIntervalKeepingTheRemainder) {
    struct Case {
        float interval;
        double frame;
        int frames;
        int expected;
        float expectedDt;
    };
    // 40 frames of 0.025 s make 1 s, which holds 30 whole intervals of 0.033 s. One 0.5 s frame
    // holds two of 0.2 s, with 0.1 s left over. The callback is given the interval, not the frame
    // time, except that interval 0 means once a frame with the frame's own length.
    for (const Case& c : {Case{0.033f, 0.025, 40, 30, 0.033f}, Case{0.2f, 0.5, 1, 2, 0.2f},
                          Case{1.0f, 0.025, 40, 1, 1.0f}, Case{0.25f, 0.025, 400, 40, 0.25f},
                          Case{0.0f, 0.025, 7, 7, 0.025f}}) {
        auto layer = runScene();
        int count = 0;
        float lastDt = 0;
        layer->schedule([&](float dt) { ++count, lastDt = dt; }, c.interval, "update");
        frames(c.frames, c.frame);
        EXPECT_EQ(count, c.expected) << "interval " << c.interval << " frame " << c.frame;
        EXPECT_FLOAT_EQ(lastDt, c.expectedDt);
    }
}

TEST_F(EngineScheduler, UnscheduleFromInsideStopsAtOnceAndSameKeyReplaces) {
    auto layer = runScene();
    int a = 0, b = 0;
    layer->schedule([&](float) {
        if (++a == 3) layer->unschedule("update");
    }, 0.1f, "update");
    e().tick(1.0);  // ten intervals in one frame: stops after the third
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(layer->isScheduled("update"));

    layer->schedule([&](float) { ++a; }, 0.1f, "tick");
    layer->schedule([&](float) { ++b; }, 0.1f, "tick");
    // Four frames are 0.1 s, one interval. Only b moves, because the second schedule under "tick"
    // took the place of the first.
    frames(4);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
}

TEST_F(EngineScheduler, FrozenAndDetachedNodesDoNotTick) {
    auto layer = runScene();
    auto child = Node::make();
    int count = 0;
    child->schedule([&](float) { ++count; }, 0, "u");
    frames(3);
    EXPECT_EQ(count, 0) << "not in a running scene yet";
    layer->addChild(child);
    frames(3);
    EXPECT_EQ(count, 3);
    // The count goes from 3 to 4 after the node returns, so the three frames spent detached are
    // not made up for later.
    child->removeFromParent(false);  // no clean-up: the schedule waits
    frames(3);
    layer->addChild(child);
    frames(1);
    EXPECT_EQ(count, 4);
    child->removeFromParent(true);
    layer->addChild(child);
    frames(3);
    EXPECT_EQ(count, 4) << "clean-up dropped the schedule";
}

class EngineLoop : public EngineTest {};

TEST_F(EngineLoop, PostedWorkRunsAtTheNextFrameInPostingOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        // i is captured by value because the work runs long after the loop has ended. Joining the
        // worker first fixes the order of the queue before anything else is posted.
        for (int i = 0; i < 3; ++i) e().post([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    // The outer work runs in the first frame, behind the three numbers, and only then posts the
    // inner one, so 99 must not appear until the second frame.
    e().post([&] { e().post([&] { order.push_back(99); }); });
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    frames(1);
    EXPECT_EQ(order.back(), 99) << "work posted by work waits for the next frame";
}

TEST_F(EngineLoop, ObserverHearsChangesWhenAskedAndQuitOnce) {
    Recorder rec;
    e().setObserver(&rec);
    e().runFirstScene(sceneWith<MenuSence>());
    e().replaceScene(sceneWith<GateSence>(), fade(1.0f));
    // No frame has run yet, so the observer has to hear of a change when it is requested and not
    // when the fade ends.
    EXPECT_EQ(rec.changes, (std::vector<std::string>{"MenuSence/none", "GateSence/fade"}));
    e().quit();
    e().quit();
    EXPECT_EQ(rec.quits, 1);
    EXPECT_TRUE(e().quitRequested());
}

TEST_F(EngineLoop, TransitionNames) {
    std::vector<std::string> names;
    for (auto k : {TransitionKind::None, TransitionKind::Fade, TransitionKind::FadeDown, TransitionKind::SplitColumns,
                   TransitionKind::SlideInLeft, TransitionKind::SlideInRight, TransitionKind::RotoZoom})
        names.push_back(transitionName(k));
    EXPECT_EQ(names, (std::vector<std::string>{"none", "fade", "fade-down", "split-columns", "slide-in-left",
                                               "slide-in-right", "roto-zoom"}));
}

TEST_F(EngineLoop, TransitionRunsTheNewSceneFreezesTheOldAndDestroysItAtTheEnd) {
    Counted* oldLayer = nullptr;
    e().runFirstScene(sceneWith<Counted>(&oldLayer));
    int oldTicks = 0, newTicks = 0;
    oldLayer->schedule([&](float) { ++oldTicks; }, 0, "u");
    frames(1);
    ASSERT_EQ(oldTicks, 1);

    Layer* newLayer = nullptr;
    // A 1 s fade is 40 frames, so after 39 the progress is 39/40 = 0.975 and the 40th ends it. The
    // new scene ticks in all 40, while the old one stays at the single tick it had before.
    e().replaceScene(sceneWith<Layer>(&newLayer), fade(1.0f));
    newLayer->schedule([&](float) { ++newTicks; }, 0, "u");
    EXPECT_TRUE(e().inTransition());
    EXPECT_EQ(Counted::alive, 1);
    frames(39);
    EXPECT_TRUE(e().inTransition());
    EXPECT_NEAR(e().transitionProgress(), 0.975, 1e-4);
    EXPECT_EQ(Counted::alive, 1) << "the outgoing scene lives through the transition";
    frames(1);
    EXPECT_FALSE(e().inTransition());
    EXPECT_EQ(Counted::alive, 0) << "destroyed when the transition ends";
    EXPECT_EQ(oldTicks, 1);
    EXPECT_EQ(newTicks, 40);
}

TEST_F(EngineLoop, ReplacementDuringATransitionFinishesItAtOnce) {
    e().runFirstScene(sceneWith<Counted>());
    e().replaceScene(sceneWith<Layer>(), fade(1.0f));
    // Stops a quarter of the way into the fade. The next replacement has to end that fade at once,
    // which destroys the first scene, the Counted one, and makes the second scene the outgoing
    // one.
    frames(10);
    Layer* third = nullptr;
    e().replaceScene(sceneWith<Layer>(&third), fadeDown(1.0f));
    frames(1);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(e().runningScene()->mainLayer(), third);
    EXPECT_EQ(e().currentTransition().kind, TransitionKind::FadeDown);
    frames(40);
    EXPECT_FALSE(e().inTransition());
}

TEST_F(EngineLoop, ASceneThatLeavesFromItsOwnTickLeavesOnce) {
    Recorder rec;
    e().setObserver(&rec);
    MenuSence* first = nullptr;
    e().runFirstScene(sceneWith<MenuSence>(&first));
    // Asks to leave on every tick; one long frame spans many intervals.
    first->schedule([&](float) { e().replaceScene(sceneWith<GateSence>(), fade(1.0f)); }, 0.1f, "update");
    // 0.5 s spans five intervals of 0.1 s. Any call after the first would log another
    // "GateSence/fade", so the remaining intervals must be dropped once the scene has been
    // replaced. The 80 frames that follow outlast the 40 of the fade.
    e().tick(0.5);
    frames(80);
    EXPECT_EQ(rec.changes, (std::vector<std::string>{"MenuSence/none", "GateSence/fade"}));
}

TEST_F(EngineLoop, ImmediateReplaceFromATouchDestroysTheOldSceneAfterTheEvent) {
    struct Leaving : Counted {
        bool touchBegan(const Touch&) override {
            // With no transition given, the scene is replaced immediately. The old layer may not
            // be destroyed until this method returns, since it is still running on that object. It
            // must then be gone when the input call returns, without a frame being run.
            engine().replaceScene(sceneWith<Layer>());
            EXPECT_EQ(alive, 1) << "still alive inside its own callback";
            return true;
        }
    };
    Leaving* layer = nullptr;
    e().runFirstScene(sceneWith<Leaving>(&layer));
    layer->enableTouchListener();
    e().input().touchBegan(1, {10, 10});
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(EngineLoop, ReplacedSceneIsCleanedUpSoSelfHoldingActionsDoNotLeak) {
    Layer* first = nullptr;
    e().runFirstScene(sceneWith<Layer>(&first));
    auto pulse = Sprite::fromTexture(nullptr);
    std::weak_ptr<Sprite> watch = pulse;
    // The call-back holds its own node: only clean-up of the old scene breaks the cycle.
    pulse->runAction(repeatForever(sequence({delay(0.1f), callback([pulse](Node*) { pulse->setVisible(true); })})));
    first->addChild(pulse);
    // From here the node is held by the layer and by its own callback. Losing the layer alone
    // would not free it.
    pulse.reset();
    frames(5);
    e().replaceScene(sceneWith<Layer>(), fade(0.5f));
    // 20 frames are the whole 0.5 s fade, after which the old scene must have been cleaned up.
    frames(20);
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineLoop, DefaultServicesWorkUntilABackendSetsItsOwn) {
    e().store().setInt("finishGateId_game656", 7);
    EXPECT_EQ(e().store().getInt("finishGateId_game656", 0), 7);
    EXPECT_EQ(e().store().getInt("missing", 3), 3);
    EXPECT_FALSE(e().host().findStaticMethod("a/B", "rtnActivity", "()Ljava/lang/Object;"));
    int replies = 0;
    e().http().send({}, [&](const HttpResponse& r) {
        EXPECT_FALSE(r.ok);
        ++replies;
    });
    // The reply must not arrive from inside send(). It comes with the next frame, so a caller can
    // finish its own work first.
    EXPECT_EQ(replies, 0);
    frames(1);
    EXPECT_EQ(replies, 1) << "an offline request still completes, as a failure";

    Engine::reset();
    EXPECT_EQ(e().store().getInt("finishGateId_game656", 0), 0) << "reset gives a fresh store";
}

}  // namespace
