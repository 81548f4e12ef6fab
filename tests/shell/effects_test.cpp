/*
 * Runs the game's visual effects on nodes of a plain running layer and samples scale, visibility,
 * child count and running actions as frames of 0.025 s go by. The timing checks therefore fall on
 * whole frames, a little before and after the moment an effect should change. Two engine-free
 * tests at the end cover the random range and the step to the next level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

#include "app/design.h"
#include "app/effects.h"
#include "engine/scene/sprite.h"
#include "engine_fixture.h"

namespace {

using EffectsTest = EngineTest;

TEST_F(EffectsTest, FrameAnimationOnceRemovesItselfAfterItsFrames) {
    eng::Layer& layer = runPlainLayer();
    const size_t before = layer.childCount();
    eng::Sprite* sprite =
        game::runAnimOnce(layer, {800, 480}, "star_ani", 4, 50, 25, 0.95f, 0.2f, game::kMenuAnimStyle);
    ASSERT_EQ(layer.childCount(), before + 1);
    EXPECT_EQ(sprite->zOrder(), 3);
    EXPECT_FLOAT_EQ(sprite->position().x, 400);
    // The position arguments are percentages: 50 % of 800 is 400 and 25 % of 480 is 120.
    EXPECT_FLOAT_EQ(sprite->position().y, 120);
    EXPECT_FLOAT_EQ(sprite->scaleX(), 0.95f);
    run(0.75);
    EXPECT_EQ(layer.childCount(), before + 1) << "gone before 4 x 0.2 s";
    run(0.1);
    EXPECT_EQ(layer.childCount(), before);
}

TEST_F(EffectsTest, FrameAnimationForeverStaysWithTheStyleOfItsScene) {
    eng::Layer& layer = runPlainLayer();
    eng::Sprite* sprite = game::runAnimRepeatForever(layer, {800, 480}, "star_ani", 4, {100, 50}, 1, 0.1f);
    // Four frames of 0.1 s make a cycle of 0.4 s, so this covers five cycles.
    run(2.0);
    ASSERT_EQ(layer.childCount(), 1u);
    EXPECT_EQ(sprite->zOrder(), 3);
    EXPECT_EQ(sprite->anchor(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->runningActionCount(), 1u);
}

TEST_F(EffectsTest, PulseSwellsTenPercentFromTheScaleItHas) {
    eng::Layer& layer = runPlainLayer();
    eng::Ref<eng::Node> node = eng::Node::make();
    layer.addChild(node);
    game::setDesignScale(*node, {800, 480}, 0.7f);
    game::scaleBigToSmallRepeat(*node);
    // Both start beyond the expected range, so the first sample replaces them.
    float low = 1, high = 0;
    for (int frame = 0; frame < 120; ++frame) {
        run(0.025);
        low = std::min(low, node->scaleX());
        high = std::max(high, node->scaleX());
    }
    EXPECT_NEAR(low, 0.7f, 0.002f);
    EXPECT_NEAR(high, 0.77f, 0.002f);
}

TEST_F(EffectsTest, PressBumpEndsAtTheScaleItStartedFrom) {
    eng::Layer& layer = runPlainLayer();
    eng::Ref<eng::Node> node = eng::Node::make();
    layer.addChild(node);
    // Twice the width and height of 800 x 480, times 0.5, gives a resting scale of 1.0. The bump
    // then peaks 20 % higher, at 1.2, after two frames.
    game::scaleOnce(*node, {1600, 960}, 0.5f);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
    run(0.05);
    EXPECT_NEAR(node->scaleX(), 1.2f, 0.01f);
    run(0.1);
    EXPECT_NEAR(node->scaleX(), 1.0f, 1e-4f);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(EffectsTest, StoppingABlinkShowsOrHidesWhateverHalfItIsIn) {
    eng::Layer& layer = runPlainLayer();
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "stopBlinkAndHidden" : "stopBlink");
        eng::Ref<eng::Node> node = eng::Node::make();
        layer.addChild(node);
        game::blink(*node);
        // Stop in the half that the stop must undo.
        int frames = 0;
        // For stopBlink() this runs until the node is hidden, for stopBlinkAndHidden() until it is
        // visible. The limit of 80 frames, or 2 s, ends the loop if the blink never gets there.
        do {
            run(0.025);
        } while (node->visible() != hide && ++frames < 80);
        ASSERT_EQ(node->visible(), hide) << "the blink never reached that half";
        if (hide) game::stopBlinkAndHidden(*node);
        else game::stopBlink(*node);
        // Another second of frames would reveal a blink that is still running.
        run(1.0);
        EXPECT_EQ(node->visible(), !hide);
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

TEST(Effects, RangeRandomStaysInItsClosedRange) {
    std::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(game::range_random(5, 5), 5);
        const int v = game::range_random(1, 3);
        ASSERT_TRUE(v >= 1 && v <= 3) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Effects, NextIdStopsAtTheLastLevel) {
    // The last row starts from the largest int, where adding 1 before comparing with the last
    // level would overflow.
    const struct {
        int id, last, next;
    } cases[] = {{14, 15, 15}, {15, 15, 15}, {139, 140, 140}, {140, 140, 140}, {1, 336, 2}, {336, 336, 336},
                 {std::numeric_limits<int>::max(), 15, 15}};
    for (const auto& c : cases) EXPECT_EQ(game::getNextId(c.id, c.last), c.next) << c.id << " of " << c.last;
}

}  // namespace
