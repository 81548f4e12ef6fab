// The idiom board's level arithmetic and its own shuffle of the cells.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "games/game657/game657_game_sence.h"

namespace {

// Each idiom takes four characters, so a level's first font id is 1 plus four times the idioms of
// all earlier levels. Level 3 starts at 1 + 4 * (3 + 6) = 37, and level 45 at 361 + 34 * 60 =
// 2401.
TEST(Game657Levels, IdiomCountsAndFirstFontIds) {
    struct Case {
        int level, idioms, firstFontId;
    };
    const Case cases[] = {{1, 3, 1},     {2, 6, 13},     {3, 6, 37},      {4, 9, 61},     {6, 9, 133},
                          {7, 12, 169}, {10, 12, 313}, {11, 15, 361}, {45, 15, 2401}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Game657GameSence::getGateChengYuNum(c.level), c.idioms);
        EXPECT_EQ(Game657GameSence::firstFontIdOfLevel(c.level), c.firstFontId);
    }
    // The 45 levels end exactly on the last of the 2460 characters.
    EXPECT_EQ(Game657GameSence::firstFontIdOfLevel(45) + 4 * Game657GameSence::getGateChengYuNum(45) - 1, 2460);
}

struct Board {
    std::map<int, std::string> answers;
    std::map<int, int> fontIds;
};

// Positions count from 1, as the shuffle expects. Each answer text is built from its font id, so a
// pair that was torn apart can be recognised after the shuffle.
Board boardOf(int n) {
    Board b;
    for (int p = 1; p <= n; ++p) {
        b.answers[p] = "c" + std::to_string(100 + p);
        b.fontIds[p] = 100 + p;
    }
    return b;
}

TEST(Game657Shuffle, SwapsEachPositionWithOneDrawnFromAllAndKeepsPairsTogether) {
    for (unsigned seed : {1u, 42u, 1700000000u}) {
        SCOPED_TRACE(seed);
        Board b = boardOf(12);
        std::srand(seed);
        Game657GameSence::randomSelectAnswerMapOrder(b.answers, b.fontIds);
        // The next number after the shuffle shows how far the generator has advanced; it is
        // compared below with the generator after twelve known draws.
        const int after = std::rand();

        // The game's order: position i swaps with rand() % n + 1, one draw per position.
        Board expected = boardOf(12);
        std::srand(seed);
        for (int i = 1; i <= 12; ++i) {
            int j = std::rand() % 12 + 1;
            std::swap(expected.answers[i], expected.answers[j]);
            std::swap(expected.fontIds[i], expected.fontIds[j]);
        }
        EXPECT_EQ(b.fontIds, expected.fontIds);
        EXPECT_EQ(after, std::rand());  // exactly twelve numbers were drawn
        // Matching font ids alone would not show that the answers moved with them, so each text is
        // rebuilt from the id now at its position.
        for (const auto& [p, fontId] : b.fontIds) EXPECT_EQ(b.answers[p], "c" + std::to_string(fontId));
    }
}

// With n = 1 the draw is rand() % 1 + 1 = 1, a swap with itself. The draw must still happen, or
// later random choices from the same seed would shift.
TEST(Game657Shuffle, OneCellStaysAndStillDrawsItsNumber) {
    Board b = boardOf(1);
    std::srand(7);
    Game657GameSence::randomSelectAnswerMapOrder(b.answers, b.fontIds);
    const int after = std::rand();
    std::srand(7);
    std::rand();
    EXPECT_EQ(after, std::rand());
    EXPECT_EQ(b.fontIds, boardOf(1).fontIds);
    EXPECT_EQ(b.answers, boardOf(1).answers);
}

}  // namespace
