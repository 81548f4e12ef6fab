// Action timings and end states, stepped in 0.025 s frames as the game runs.

#include "engine/actions/action.h"

#include "engine_test_support.h"

using namespace eng;
using enginetest::EngineTest;
using enginetest::texture;

namespace {

// Every test starts with a running scene that holds one 10 by 10 sprite, since actions advance
// only on nodes in a running scene. The base SetUp() goes first because it resets the engine that
// runScene() then uses. The fixture keeps its own strong reference to the sprite, so a test that
// checks its destruction must reset node first.
class EngineActions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runScene();
        node = Sprite::fromTexture(texture("a.png", 10, 10));
        layer->addChild(node);
    }
    Ref<Layer> layer;
    Ref<Sprite> node;
};

TEST_F(EngineActions, MoveToReachesTargetExactlyAtItsDuration) {
    node->setPosition(0, 0);
    node->runAction(moveTo(1.0f, {100, 50}));
    // Twenty frames of 0.025 s are half of the move. At the end the position is compared exactly,
    // and the action must already be gone in the frame that lands on the target.
    frames(20);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_NEAR(node->position().y, 25, 1e-3);
    frames(20);
    EXPECT_EQ(node->position(), Vec2(100, 50));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(EngineActions, ScaleByThenReverseEndsAtStartScale) {
    node->setScale(0.7f, 0.5f);
    node->runAction(sequence({scaleBy(0.6f, 1.1f, 1.1f), scaleByReverse(0.6f, 1.1f, 1.1f)}));
    // 0.6 s is 24 frames. The scale is multiplied, not added to: 0.7 becomes 0.77 and 0.5 becomes
    // 0.55, and the reverse divides the same factor out again.
    frames(24);
    EXPECT_FLOAT_EQ(node->scaleX(), 0.77f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.55f);
    frames(24);
    EXPECT_FLOAT_EQ(node->scaleX(), 0.7f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.5f);
}

TEST_F(EngineActions, PulseRepeatsFromTheScaleItStartedWith) {
    node->setScale(0.7f);
    node->runAction(repeatForever(sequence({scaleBy(0.6f, 1.1f, 1.1f), scaleByReverse(0.6f, 1.1f, 1.1f)})));
    // Five passes would show a scale that creeps, as it would if each pass began from a slightly
    // wrong base. The tolerance stays the same for the last pass as for the first.
    for (int pass = 0; pass < 5; ++pass) {
        frames(24);
        EXPECT_NEAR(node->scaleX(), 0.77f, 1e-4) << "pass " << pass;
        frames(24);
        EXPECT_NEAR(node->scaleX(), 0.7f, 1e-4) << "pass " << pass;
    }
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(EngineActions, RotateByAddsClockwiseDegrees) {
    node->setRotation(10);
    node->runAction(rotateBy(0.5f, 90));
    frames(20);
    EXPECT_FLOAT_EQ(node->rotation(), 100);
}

TEST_F(EngineActions, BlinkHidesThenShowsEachSliceAndEndsAsItStarted) {
    // 1 s, 2 blinks: hidden in the first half of each 0.5 s slice.
    node->runAction(blink(1.0f, 2));
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // The sample is taken after the frame, so i = 1 reads 0.05 s and i = 11 reads 0.3 s, past
        // the 0.25 s edge, which gives the first V. The last sample is i = 36, at 0.925 s.
        if (i % 5 == 1) pattern += node->visible() ? 'V' : 'h';
    }
    // Sampled every 0.125 s from 0.05 s: quarters of the slices, away from their edges.
    EXPECT_EQ(pattern, "hhVVhhVV");
    EXPECT_TRUE(node->visible());

    // Starting hidden tells a blink that restores the earlier visibility from one that simply
    // shows the node when it ends.
    node->setVisible(false);
    node->runAction(blink(1.0f, 2));
    frames(40);
    EXPECT_FALSE(node->visible()) << "ends with the visibility it had at start";
}

TEST_F(EngineActions, StoppedBlinkKeepsTheVisibilityItHadThen) {
    node->runAction(repeatForever(blink(1.0f, 2)));
    frames(4);  // 0.1 s: in the hidden half
    ASSERT_FALSE(node->visible());
    node->stopAllActions();
    // One more second would have flipped the node several times if the blink were still running.
    // Stopping it neither finishes the slice nor restores the visibility.
    frames(40);
    EXPECT_FALSE(node->visible());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(EngineActions, FadeOutEndsTransparent) {
    node->runAction(fadeOut(0.5f));
    frames(10);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(node->opacity(), 128, 1);
    frames(10);
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(EngineActions, SequenceCallsBackInTheFrameThatReachesItsTotal) {
    struct Case {
        std::vector<float> parts;
        int frame;
    };
    // 1.5 s is 60 frames, and 0.033 s is first covered by frame 2, at 0.05 s. Four times 0.2f is
    // slightly more than 0.8, yet the call must still come in frame 32 and not 33. A zero delay
    // still waits for the first tick.
    for (const Case& c : {Case{{1.0f, 0.5f}, 60}, Case{{0.2f, 0.2f, 0.2f, 0.2f}, 32}, Case{{0.033f}, 2},
                          Case{{0.0f}, 1}}) {
        // The callback copies the loop counter, which it sees by reference. -1 means it was never
        // called, and a second call would overwrite the first and show up as a wrong frame.
        int calledAt = -1, frame = 0;
        std::vector<Ref<Action>> steps;
        for (float p : c.parts) steps.push_back(delay(p));
        steps.push_back(callback([&](Node* n) {
            EXPECT_EQ(n, node.get());
            calledAt = frame;
        }));
        node->runAction(sequence(steps));
        for (frame = 1; frame <= 80; ++frame) e().tick(enginetest::kFrame);
        EXPECT_EQ(calledAt, c.frame) << "sequence of " << c.parts.size() << " parts";
    }
}

TEST_F(EngineActions, OvershootCarriesIntoTheNextAction) {
    // One 0.3 s frame over a 0.1 s delay leaves 0.2 s of a 0.4 s move.
    node->setPosition(0, 0);
    node->runAction(sequence({delay(0.1f), moveTo(0.4f, {100, 0})}));
    e().tick(0.3);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
}

TEST_F(EngineActions, RemoveSelfFreesTheNodeAfterAFrameAnimationLength) {
    std::weak_ptr<Sprite> watch = node;
    size_t before = layer->childCount();
    node->runAction(sequence({delay(0.8f), removeSelf()}));
    // The layer must hold the last strong reference, or watch could not expire when the node is
    // removed.
    node.reset();
    // 0.8 s is 32 frames, so after 31 the node must still be there.
    frames(31);
    EXPECT_EQ(layer->childCount(), before);
    frames(1);
    EXPECT_EQ(layer->childCount(), before - 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineActions, CallbackMayRemoveItsNodeAndStopsTheRestOfTheSequence) {
    int after = 0;
    std::weak_ptr<Sprite> watch = node;
    // Removing the node drops its last owner while its own sequence is still being stepped. The
    // second callback has no delay before it, so it would run at once if the sequence went on.
    node->runAction(sequence({delay(0.1f), callback([](Node* n) { n->removeFromParent(); }),
                              callback([&](Node*) { ++after; })}));
    node.reset();
    frames(10);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);
}

TEST_F(EngineActions, StopActionStopsOnlyThatOne) {
    // The returned pointer is the handle that stopAction() takes to tell this action from the
    // rotation on the same node.
    Action* move = node->runAction(moveTo(1.0f, {100, 0}));
    node->runAction(rotateBy(1.0f, 90));
    frames(10);
    node->stopAction(move);
    float x = node->position().x;
    // Ten frames before the stop and thirty after make up the full second of the rotation, so it
    // must end at 90 while x stays put.
    frames(30);
    EXPECT_EQ(node->position().x, x);
    EXPECT_FLOAT_EQ(node->rotation(), 90);
}

TEST_F(EngineActions, ActionsOfANodeOutsideARunningSceneWait) {
    auto loose = Node::make();
    loose->runAction(moveTo(0.5f, {10, 0}));
    frames(40);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    layer->addChild(loose);
    // The move needs its whole 0.5 s from here. The 40 frames spent outside the scene do not count
    // towards it.
    frames(20);
    EXPECT_EQ(loose->position(), Vec2(10, 0));
}

// Frame animations: frames come from the texture cache by file name; missing files give empty
// frames, which is what these tests use (no package needed) alongside an in-memory start picture.
TEST_F(EngineActions, AnimateShowsEachFrameForItsDelay) {
    auto anim = std::make_shared<Animation>();
    for (int i = 1; i <= 4; ++i) anim->addFrameFromFile("star_ani" + std::to_string(i) + ".png");
    anim->setDelayPerFrame(0.2f);
    node->runAction(animate(anim));
    std::vector<std::string> seen;
    for (int i = 0; i < 32; ++i) {
        // Reads the picture before the tick, so i = 0 checks that the first frame shows as soon as
        // the action starts, and i = 8 falls exactly on the 0.2 s change.
        if (i % 8 == 0) seen.push_back(node->pictureName());
        frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"star_ani1.png", "star_ani2.png", "star_ani3.png", "star_ani4.png"}));
    EXPECT_EQ(node->pictureName(), "star_ani4.png") << "keeps the last frame without restore";
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(EngineActions, AnimateWithRestoreGoesBackToTheOriginalPictureEachPass) {
    auto anim = std::make_shared<Animation>();
    anim->addFrameFromFile("hand1.png");
    anim->addFrameFromFile("hand2.png");
    anim->setDelayPerFrame(0.1f);
    anim->setRestoreOriginalFrame(true);
    Texture* original = node->texture();
    node->runAction(animate(anim));
    // Four frames are 0.1 s, the moment of the change to the second picture. Four more end the
    // pass, which must bring back the name, the texture and the size together.
    frames(4);
    EXPECT_EQ(node->pictureName(), "hand2.png");
    frames(4);
    EXPECT_EQ(node->pictureName(), "a.png");
    EXPECT_EQ(node->texture(), original);
    EXPECT_EQ(node->contentSize(), Size(10, 10));

    node->runAction(repeatForever(animate(anim)));
    frames(2);
    EXPECT_EQ(node->pictureName(), "hand1.png");
    // A pass is 8 frames, so these 10 frames in all stand 2 frames into the second pass, where the
    // first picture shows again.
    frames(8);
    EXPECT_EQ(node->pictureName(), "hand1.png") << "second pass started";
}

}  // namespace
