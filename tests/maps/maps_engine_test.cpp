// The committed platform levels as the engine's TMX reader sees them: the layers and the door
// object the play scene looks up, the twenty question tiles, and solid ground under the hero's
// start column.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/tmx.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommittedLevel : public ::testing::TestWithParam<int> {};

TEST_P(CommittedLevel, ReadsAsThePlaySceneExpects) {
    const std::string name = "game655_gate" + std::to_string(GetParam()) + ".tmx";
    const std::string xml = readFile(std::string(PELLORIN_MAPS_DIR) + "/" + name);
    ASSERT_FALSE(xml.empty()) << name;
    eng::TmxMap map;
    eng::TmxError err;
    ASSERT_TRUE(eng::parseTmx(xml, name, map, err)) << err.text();

    EXPECT_EQ(map.orientation, "orthogonal");
    EXPECT_EQ(map.width, 80);
    EXPECT_EQ(map.height, 40);
    EXPECT_EQ(map.tileWidth, 40);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].image, "game655_tiles.png");
    EXPECT_EQ(map.tilesets[0].columns, 8);

    const eng::TmxLayer* roads = map.layer("roads");
    const eng::TmxLayer* eats = map.layer("eats");
    ASSERT_TRUE(roads && eats && map.layer("scenery"));
    ASSERT_EQ(roads->width, 80);
    ASSERT_EQ(roads->height, 40);

    int questions = 0;
    for (int column = 0; column < eats->width; ++column)
        for (int row = 0; row < eats->height; ++row)
            if (eats->gid(column, row) != 0) {
                ++questions;
                EXPECT_EQ(eats->gid(column, row), 9u);
                EXPECT_EQ(roads->gid(column, row), 0u) << "box in ground at " << column << "," << row;
            }
    EXPECT_EQ(questions, 20);

    // The hero's 50 x 67 rectangle starts 120 points above the bottom at column 5: the tiles it
    // covers are empty and the ground of its column is below them.
    for (int column = 4; column <= 6; ++column)
        for (int row = 35; row <= 36; ++row) EXPECT_EQ(roads->gid(column, row), 0u) << column << "," << row;
    EXPECT_NE(roads->gid(5, 39), 0u);

    const eng::TmxObjectGroup* objs = map.objectGroup("objs");
    ASSERT_TRUE(objs);
    int doors = 0;
    for (const eng::TmxObject& o : objs->objects) {
        if (o.name != "door") continue;
        ++doors;
        EXPECT_EQ(o.width, 80);
        EXPECT_EQ(o.height, 80);
        // The door stands on ground: the tile row under its bottom edge is solid.
        const int column = int(o.x) / 40, rowBelow = int(o.y + o.height) / 40;
        EXPECT_NE(roads->gid(column, rowBelow), 0u);
        EXPECT_NE(roads->gid(column + 1, rowBelow), 0u);
    }
    EXPECT_EQ(doors, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, CommittedLevel, ::testing::Range(1, 16));

}  // namespace
