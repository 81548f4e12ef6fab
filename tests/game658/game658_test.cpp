// The picture quiz's own order of pictures and the reading of its catalogue values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "games/game658/game658_cheng_yu.h"
#include "games/game658/game658_game_sence.h"

namespace {

// Each position i swaps with rand() % n, drawn over all n positions.
std::vector<int> gameOrder(unsigned seed, std::vector<int> v) {
    std::srand(seed);
    int n = int(v.size());
    for (int i = 0; i < n; ++i) {
        int j = std::rand() % n;
        if (j != i) std::swap(v[i], v[j]);
    }
    return v;
}

// Fisher-Yates draws j from i .. n - 1 only; the game must not give this order.
std::vector<int> fisherYates(unsigned seed, std::vector<int> v) {
    std::srand(seed);
    int n = int(v.size());
    for (int i = 0; i < n - 1; ++i) std::swap(v[i], v[i + std::rand() % (n - i)]);
    return v;
}

std::vector<int> shuffled(unsigned seed, std::vector<int> v) {
    std::srand(seed);
    Game658GameSence::randomArrayOrder(v.data(), int(v.size()));
    return v;
}

TEST(Game658RandomArrayOrder, GivesTheGameOrderForFixedSeeds) {
    const std::vector<int> ids = {7, 3, 12, 40, 41};
    int differsFromFisherYates = 0;
    for (unsigned seed : {1u, 42u, 1000000u, 1700000000u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(shuffled(seed, ids), gameOrder(seed, ids));
        if (gameOrder(seed, ids) != fisherYates(seed, ids)) ++differsFromFisherYates;
    }
    // The seeds above tell the two shuffles apart, so the check has teeth.
    EXPECT_GT(differsFromFisherYates, 0);
}

TEST(Game658RandomArrayOrder, DrawsExactlyOneNumberPerEntry) {
    // A scenario is reproducible only if every shuffle draws n numbers, and none for n = 0.
    for (int n : {0, 1, 5, 8}) {
        SCOPED_TRACE(n);
        std::vector<int> v(size_t(n), 1);
        std::srand(99);
        for (int i = 0; i < n; ++i) std::rand();
        int expectedNext = std::rand();
        std::srand(99);
        Game658GameSence::randomArrayOrder(v.data(), n);
        EXPECT_EQ(std::rand(), expectedNext);
    }
}

TEST(Game658ChengYu, SplitsTheCatalogueValueAtTheFirstBar) {
    struct Case { const char* value; const char* text; const char* group; };
    const Case cases[] = {
        {"苹果|水果", "苹果", "水果"},
        {"苹果", "苹果", ""},  // no bar: the whole value is the text, not the value less a byte
        {"a|b|c", "a", "b|c"},
        {"|水果", "", "水果"},
        {"苹果|", "苹果", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Game658ChengYu item = Game658ChengYu::fromCatalogueValue(9, c.value);
        EXPECT_EQ(item.id, 9);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.group, c.group);
    }
}

}  // namespace
