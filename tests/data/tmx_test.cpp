// TMX maps: every tile data encoding, tilesets, object groups; the tile map node's layers,
// tile removal, drawing and bottom-based object positions; malformed maps with file and line.

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <filesystem>

#include "engine/data/tmx.h"
#include "engine/render/draw_list.h"
#include "engine/resources/package.h"
#include "engine/runtime/engine.h"
#include "engine/tilemap/tile_map.h"
#include "fixtures.h"

namespace {

// A 4 × 3 map; its one layer holds these gids (row 0 at the top). 5 carries the horizontal
// flip flag, which the reader must clear.
const std::vector<uint32_t> kGids = {1, 0, 0, 2, 0, 3, 0, 0, 4, 4, 0, 0x80000005u};

// Packs three bytes into 24 bits and writes them as four 6-bit letters, with '=' where the last
// group runs short. The four bytes 01 00 00 00 become "AQAAAA==".
std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast through unsigned char stops bytes of 0x80 and above from being sign-extended,
        // which would set bits belonging to their neighbours.
        uint32_t n = uint32_t((unsigned char)bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t((unsigned char)bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= uint32_t((unsigned char)bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// TMX stores binary gids as 32-bit little-endian numbers. Shifting gives that order on any host:
// 0x80000005 becomes 05 00 00 80.
std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t g : gids)
        for (int k = 0; k < 4; ++k) bytes += char((g >> (8 * k)) & 0xFF);
    return bytes;
}

// zlib (windowBits 15) or gzip (15 + 16) compression.
std::string compress(const std::string& raw, int windowBits) {
    // Zeroed fields make zlib use its own allocator, so this must come before deflateInit2.
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized for the worst case because deflate is called just once, with Z_FINISH,
    // and has to write everything in that call.
    std::string out(deflateBound(&s, uLong(raw.size())) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    s.avail_in = uInt(raw.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // Cuts the unused tail, which would otherwise follow the stream as zero bytes.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string mapText(const std::string& dataElement, const std::string& tileset =
                        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"40\" tileheight=\"40\" tilecount=\"8\" columns=\"4\">\n"
                        "  <image source=\"art/tiles.png\" width=\"160\" height=\"80\"/>\n</tileset>\n") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"40\" tileheight=\"40\">\n" +
           tileset +
           "<layer id=\"1\" name=\"roads\" width=\"4\" height=\"3\">\n" + dataElement + "\n</layer>\n"
           "<objectgroup id=\"2\" name=\"objs\">\n"
           "  <object id=\"1\" name=\"door\" type=\"exit\" x=\"80\" y=\"20\" width=\"40\" height=\"60\">\n"
           "    <properties><property name=\"locked\" type=\"bool\" value=\"true\"/>"
           "<property name=\"note\">two\nlines</property></properties>\n"
           "  </object>\n"
           "  <object id=\"2\" name=\"spot\" x=\"0.5\" y=\"100\"/>\n"
           "  <object id=\"3\" name=\"coin\" gid=\"2\" x=\"40\" y=\"120\" width=\"40\" height=\"40\"/>\n"
           "</objectgroup>\n</map>\n";
}

// The expected gids after reading. The mask drops the top four bits, where the flip flags sit, so
// 0x80000005 becomes 5 and the small gids are unchanged.
std::vector<uint32_t> cleared() {
    std::vector<uint32_t> g = kGids;
    for (uint32_t& v : g) v &= 0x0FFFFFFF;
    return g;
}

TEST(DataTmx, EveryTileEncodingReadsTheSameLayer) {
    const std::string raw = littleEndian(kGids);
    std::string csv;
    // Commas separate the rows as well as the cells. The flagged gid is written with its flag, as
    // 2147483653, so the CSV path has to clear it too.
    for (size_t i = 0; i < kGids.size(); ++i) csv += std::to_string(kGids[i]) + (i % 4 == 3 ? ",\n" : ",");
    // The twelfth gid ends a row and so leaves ",\n" behind. The two pops remove the newline and
    // then the comma, because a trailing comma would not be a clean list of 12.
    csv.pop_back();
    csv.pop_back();
    std::string xmlTiles;
    for (uint32_t g : kGids) xmlTiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
    struct Case {
        const char* label;
        std::string data;
    } cases[] = {
        {"csv", "<data encoding=\"csv\">\n" + csv + "\n</data>"},
        {"base64", "<data encoding=\"base64\">\n   " + base64(raw) + "\n</data>"},
        {"base64+zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(compress(raw, 15)) + "</data>"},
        {"base64+gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(compress(raw, 31)) + "</data>"},
        {"xml tiles", "<data>" + xmlTiles + "</data>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eng::TmxMap map;
        eng::TmxError err;
        ASSERT_TRUE(eng::parseTmx(mapText(c.data), "m.tmx", map, err)) << err.text();
        const eng::TmxLayer* roads = map.layer("roads");
        ASSERT_NE(roads, nullptr);
        EXPECT_EQ(roads->gids, cleared());
        // Arguments are column, then row. In a layer 4 wide, (3, 0) is entry 3, gid 2, and (3, 2)
        // is entry 2 * 4 + 3 = 11, the flagged 5.
        EXPECT_EQ(roads->gid(3, 0), 2u);
        EXPECT_EQ(roads->gid(3, 2), 5u) << "flip bits cleared";
        EXPECT_EQ(roads->gid(4, 0), 0u) << "outside the layer";
        EXPECT_EQ(roads->gid(0, -1), 0u);
    }
}

TEST(DataTmx, MapTilesetsAndObjectsAreReadAsWritten) {
    eng::TmxMap map;
    eng::TmxError err;
    ASSERT_TRUE(eng::parseTmx(mapText("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5</data>"), "m.tmx", map, err)) << err.text();
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 3);
    EXPECT_EQ(map.tileWidth, 40);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].image, "tiles.png") << "the package is flat: folders are dropped";
    EXPECT_EQ(map.tilesets[0].columns, 4);
    const eng::TmxObjectGroup* objs = map.objectGroup("objs");
    ASSERT_NE(objs, nullptr);
    ASSERT_EQ(objs->objects.size(), 3u);
    // The coin is written with y 120 and height 40. TMX places a tile object by its bottom edge,
    // so its top is 120 - 40 = 80. The door has no gid and keeps its y.
    EXPECT_FLOAT_EQ(objs->objects[2].y, 80) << "a tile object's bottom-based y becomes top-based";
    const eng::TmxObject& door = objs->objects[0];
    EXPECT_EQ(door.name, "door");
    EXPECT_EQ(door.type, "exit");
    EXPECT_FLOAT_EQ(door.x, 80);
    EXPECT_FLOAT_EQ(door.y, 20);
    EXPECT_FLOAT_EQ(door.height, 60);
    // Values stay text even when the type is bool. This one comes from the value attribute, the
    // next from the element's body, with its line break kept.
    EXPECT_EQ(door.properties.at("locked"), "true");
    EXPECT_EQ(door.properties.at("note"), "two\nlines");
    EXPECT_FLOAT_EQ(objs->objects[1].x, 0.5f);
    // The spot has no width attribute, which reads as 0.
    EXPECT_FLOAT_EQ(objs->objects[1].width, 0);
    EXPECT_EQ(map.objectGroup("none"), nullptr);
    EXPECT_EQ(map.layer("eats"), nullptr);
}

TEST(DataTmx, ExternalTilesetsComeThroughTheReader) {
    const std::string tsx =
        "<?xml version=\"1.0\"?>\n<tileset name=\"ext\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" margin=\"1\">\n"
        " <image source=\"../pics/ext.png\" width=\"103\" height=\"69\"/>\n</tileset>\n";
    const std::string xml = mapText("<data encoding=\"csv\">0,0,0,0,0,0,0,0,0,0,0,0</data>",
                                    "<tileset firstgid=\"1\" source=\"../sets/ext.tsx\"/>\n");
    std::vector<std::string> asked;
    auto reader = [&](const std::string& file, std::string& text) {
        asked.push_back(file);
        // The map names "../sets/ext.tsx", but the reader is asked for the bare file name.
        // Refusing any other name makes the parse fail if the folders are not dropped.
        if (file != "ext.tsx") return false;
        text = tsx;
        return true;
    };
    eng::TmxMap map;
    eng::TmxError err;
    ASSERT_TRUE(eng::parseTmx(xml, "m.tmx", map, err, reader)) << err.text();
    EXPECT_EQ(asked, std::vector<std::string>{"ext.tsx"});
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].image, "ext.png");
    // The tileset has no columns attribute. Three tiles need 1 + 3 * 32 + 2 * 2 + 1 = 102 of the
    // 103 pixels, so a fourth does not fit.
    EXPECT_EQ(map.tilesets[0].columns, 3) << "derived from the image width, margin and spacing";

    EXPECT_FALSE(eng::parseTmx(xml, "m.tmx", map, err)) << "no reader: the tileset cannot be read";
    EXPECT_EQ(err.text(), "m.tmx:3: cannot read the tileset \"ext.tsx\"");
    auto broken = [](const std::string&, std::string& text) {
        // Well-formed XML, but with no tile size and no image source, so the failure comes from
        // the tileset's content and not from the reader.
        text = "<tileset name=\"x\">\n\n<image/></tileset>";
        return true;
    };
    EXPECT_FALSE(eng::parseTmx(xml, "m.tmx", map, err, broken));
    EXPECT_EQ(err.file, "ext.tsx") << "errors inside a tileset name the tileset";
}

TEST(DataTmx, MalformedMapsNameTheLine) {
    const std::string good = mapText("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5</data>");
    // Changes the first match in the good map, so each case has a single fault. If the text is not
    // found, replace throws out_of_range, and the test cannot quietly run on an unchanged map.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* label;
        std::string xml;
        int line;
    } cases[] = {
        {"not xml", "<map", 1},
        {"not a map", "<?xml version=\"1.0\"?>\n<tileset/>", 2},
        {"isometric", replaced("orthogonal", "isometric"), 2},
        {"no width", replaced(" width=\"4\" height=\"3\" tilewidth", " height=\"3\" tilewidth"), 2},
        {"too few tiles", replaced("1,0,0,2,0,3,0,0,4,4,0,5", "1,0,0,2"), 7},
        {"too many tiles", replaced("1,0,0,2,0,3,0,0,4,4,0,5", "1,0,0,2,0,3,0,0,4,4,0,5,6"), 7},
        {"letters in csv", replaced("0,3,0", "0,x,0"), 7},
        {"bad base64", replaced("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5", "<data encoding=\"base64\">%%%"), 7},
        {"zlib garbage", replaced("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5",
                                  "<data encoding=\"base64\" compression=\"zlib\">" + base64("not zlib at all")), 7},
        {"zstd", replaced("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5",
                          "<data encoding=\"base64\" compression=\"zstd\">AAAA"), 7},
        {"no data", replaced("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5</data>", ""), 6},
        {"bad object x", replaced("x=\"80\"", "x=\"eighty\""), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eng::TmxMap map;
        eng::TmxError err;
        EXPECT_FALSE(eng::parseTmx(c.xml, "game655_gate1.tmx", map, err));
        EXPECT_EQ(err.file, "game655_gate1.tmx");
        EXPECT_EQ(err.line, c.line) << err.text();
        EXPECT_TRUE(map.layers.empty()) << "a failed parse leaves nothing half-read";
    }
}

class DataTileMap : public ::testing::Test {
protected:
    // The engine is shared by the whole process, so it is reset first and the package root set
    // afterwards. A fatal failure here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override {
        eng::Engine::reset();
        eng::engine().package().setRoot(dir.path());
        // 160 × 80 tileset: 4 columns, 2 rows of 40-pixel tiles.
        fixtures::PngSpec picture{160, 80, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(160 * 80, 200), {}, {}};
        ASSERT_TRUE(fixtures::writePng(dir.file("tiles.png"), picture));
        dir.write("level.tmx", mapText("<data encoding=\"csv\">1,0,0,2,0,3,0,0,4,4,0,5</data>"));
    }
    void TearDown() override { eng::Engine::reset(); }
    // gtest builds a new fixture for each test, so each has its own folder. As a member, it
    // outlives TearDown, and the files are still there while the engine is reset.
    fixtures::TempDir dir;
};

TEST_F(DataTileMap, ObjectsAreMeasuredFromTheMapsBottomLeft) {
    eng::Ref<eng::TileMap> map = eng::TileMap::fromFile("level.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapSize(), eng::Size(4, 3));
    EXPECT_EQ(map->contentSize(), eng::Size(160, 120));
    // The y axis now points up from the map's bottom edge: y is map height minus top minus object
    // height. The door gives 120 - 20 - 60 = 40, and the coin, whose top is at 80, gives 120 - 80
    // - 40 = 0.
    std::vector<eng::MapObject> objs = map->objects("objs");
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_FLOAT_EQ(objs[2].y, 0) << "the tile object stands on the map's bottom edge";
    // Map 120 px tall; the door's top is 20 px below the map's top and it is 60 px tall.
    EXPECT_FLOAT_EQ(objs[0].x, 80);
    EXPECT_FLOAT_EQ(objs[0].y, 40);
    EXPECT_FLOAT_EQ(objs[0].width, 40);
    EXPECT_EQ(objs[0].properties.at("locked"), "true");
    EXPECT_FLOAT_EQ(objs[1].y, 20) << "a point object: 120 - 100 - 0";
    EXPECT_TRUE(map->objects("missing").empty());
}

TEST_F(DataTileMap, LayersDrawTheirTilesAndRemovedTilesVanish) {
    eng::Ref<eng::TileMap> map = eng::TileMap::fromFile("level.tmx");
    ASSERT_NE(map, nullptr);
    eng::TileLayer* roads = map->layer("roads");
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(map->layer("nothing"), nullptr);
    EXPECT_EQ(roads->layerSize(), eng::Size(4, 3));

    eng::DrawList list;
    roads->draw(list, eng::Affine{}, 1.0f);
    // Six of the twelve cells hold a gid. A cell with gid 0 adds no quad.
    ASSERT_EQ(list.quads.size(), 6u);
    // gid 1 at the top-left: the top row of the map, the first tile of the tileset.
    const eng::Quad& first = list.quads[0];
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(first.texture->name(), "tiles.png");
    // Corner 0 is the bottom-left and corner 2 the top-right. Row 0 is the top row of a 120-pixel
    // map, so it spans y 80 to 120.
    EXPECT_EQ(first.corners[0], eng::Vec2(0, 80));
    EXPECT_EQ(first.corners[2], eng::Vec2(40, 120));
    // Source rectangles sit half a pixel inside the tile, so filtering never reaches a neighbour.
    EXPECT_FLOAT_EQ(first.u0, 0.5f);
    EXPECT_FLOAT_EQ(first.v1, 39.5f);
    // gid 5 at the bottom-right: the first tile of the tileset's second row.
    const eng::Quad& last = list.quads.back();
    // The quads follow the cells row by row, so the last is column 3, row 2: x is 3 * 40 = 120 and
    // y is 0. In the tileset, gid 5 is tile index 4, which is column 0, row 1 of four columns, so
    // v starts at 40 plus the half pixel.
    EXPECT_EQ(last.corners[0], eng::Vec2(120, 0));
    EXPECT_FLOAT_EQ(last.u0, 0.5f);
    EXPECT_FLOAT_EQ(last.v0, 40.5f);

    roads->removeTile(0, 0);
    roads->removeTile(9, 9);  // outside: ignored
    EXPECT_EQ(roads->tileGid(0, 0), 0u);
    EXPECT_EQ(map->data().layer("roads")->gid(0, 0), 0u) << "the map's data follows the layer";
    // Empties the list so that the next count covers the second draw alone: six tiles less the
    // removed one.
    list.clear();
    roads->draw(list, eng::Affine{}, 0.5f);
    EXPECT_EQ(list.quads.size(), 5u);
    // Half of 255 is 127.5, and 128 shows that the opacity is rounded, not cut off.
    EXPECT_EQ(list.quads[0].color.a, 128);
}

TEST_F(DataTileMap, MissingOrMalformedFilesGiveNull) {
    EXPECT_EQ(eng::TileMap::fromFile("absent.tmx"), nullptr);
    // level.tmx does exist in the package root, but a path that steps out of the root still gives
    // null.
    EXPECT_EQ(eng::TileMap::fromFile("../level.tmx"), nullptr);
    dir.write("broken.tmx", "<map>\n<layer");
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng::TileMap::fromFile("broken.tmx"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken.tmx:2:"), std::string::npos);
    // A map whose tileset picture is missing still loads; its tiles simply draw nothing.
    std::filesystem::remove(dir.file("tiles.png"));
    eng::Ref<eng::TileMap> map = eng::TileMap::fromFile("level.tmx");
    ASSERT_NE(map, nullptr);
    eng::DrawList list;
    map->layer("roads")->draw(list, eng::Affine{}, 1.0f);
    EXPECT_TRUE(list.quads.empty());
}

}  // namespace
