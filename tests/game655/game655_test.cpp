// The platform game's conversions from map pixels to points and metres, the view that follows
// the hero, and the level map's first screen.

#include <gtest/gtest.h>

#include "games/game655/game655_gate_sence.h"
#include "games/game655/game655_world.h"

using namespace game655;

namespace {

constexpr eng::Size kDesign{800, 480};
constexpr eng::Size kDouble{1600, 960};

TEST(Game655World, BodySizesFollowTheWindow) {
    struct Case {
        eng::Size win;
        float heroRadiusPoints, tileHalfMetres, heroCentreX, heroCentreY;
    };
    for (const Case& c : {Case{kDesign, 29.25f, 0.5f, 5.625f, 3.8375f}, Case{kDouble, 58.5f, 1.0f, 11.25f, 7.675f}}) {
        SCOPED_TRACE(c.win.width);
        EXPECT_FLOAT_EQ(heroRadius(c.win, 50, 67) * kPointsPerMetre, c.heroRadiusPoints);
        b2Vec2 half = boxHalfExtents(c.win, 40, 40);
        EXPECT_FLOAT_EQ(half.x, c.tileHalfMetres);
        EXPECT_FLOAT_EQ(half.y, c.tileHalfMetres);
        // The hero's rectangle for a 40-row map: (200, 120, 50, 67).
        b2Vec2 centre = rectCentre(c.win, 200, 120, 50, 67);
        EXPECT_FLOAT_EQ(centre.x, c.heroCentreX);
        EXPECT_FLOAT_EQ(centre.y, c.heroCentreY);
        eng::Vec2 points = rectCentrePoints(c.win, 200, 120, 50, 67);
        EXPECT_FLOAT_EQ(points.x, c.heroCentreX * kPointsPerMetre);
    }
    // Only the window's width scales x and only its height scales y.
    b2Vec2 wide = boxHalfExtents({1600, 480}, 35, 35);
    EXPECT_FLOAT_EQ(wide.x, 0.875f);
    EXPECT_FLOAT_EQ(wide.y, 0.4375f);
}

TEST(Game655World, QuestionNumbersBelongToTheirLevel) {
    EXPECT_EQ(askNumber(1, 0), 1);
    EXPECT_EQ(askNumber(1, 19), 20);
    EXPECT_EQ(askNumber(3, 0), 41);
    EXPECT_EQ(askNumber(15, 19), 300);
    EXPECT_EQ(askNumber(2, 20), 41);  // a 21st box runs into the next level's numbers
}

TEST(Game655World, ViewFollowsTheHeroInsideTheLevel) {
    const eng::Size map{3200, 1600};
    struct Case {
        eng::Vec2 hero, offset;
    };
    const Case cases[] = {
        {{225, 150}, {0, 0}},           // near the start: no scroll
        {{400, 240}, {0, 0}},           // exactly at the centre
        {{1000, 700}, {-600, -460}},    // in the middle: hero at the window centre
        {{3150, 1590}, {-2400, -1120}}, // at the far corner: the view stops at the level's edge
        {{-50, -30}, {0, 0}},           // fallen out below the left edge
    };
    for (const Case& c : cases) {
        eng::Vec2 got = scrollOffsetFor(c.hero, kDesign, map);
        EXPECT_FLOAT_EQ(got.x, c.offset.x) << c.hero.x;
        EXPECT_FLOAT_EQ(got.y, c.offset.y) << c.hero.y;
    }
    // A level no larger than the window is never clamped at its far side.
    eng::Vec2 small = scrollOffsetFor({900, 100}, kDesign, {800, 480});
    EXPECT_FLOAT_EQ(small.x, -500);
    EXPECT_FLOAT_EQ(small.y, 0);
}

TEST(Game655Map, FirstScreenHoldsTheLevelToPlay) {
    struct Case {
        int level;
        float screens;
    };
    for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{6, 1}, Case{7, 2}, Case{9, 2}, Case{10, 3},
                          Case{12, 3}, Case{13, 4}, Case{15, 4}, Case{0, 0}, Case{16, 0}, Case{-3, 0}}) {
        EXPECT_FLOAT_EQ(Game655GateSence::initialOffsetX(c.level, 800), -800 * c.screens) << c.level;
    }
}

}  // namespace
