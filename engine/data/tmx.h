#pragma once
// Reads TMX tile maps (the XML map format of the Tiled editor): orthogonal maps, tile layers with
// CSV, base64, base64+zlib or base64+gzip data, embedded or external (.tsx) tilesets, object
// groups with their properties. Errors name the file and line; nothing throws.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct TmxTileset {
    int firstGid = 1;
    std::string name, image;  // image: bare file name of the picture
    int tileWidth = 0, tileHeight = 0, columns = 0, tileCount = 0, imageWidth = 0, imageHeight = 0;
    int margin = 0, spacing = 0;
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;      // in tiles
    std::vector<uint32_t> gids;     // row-major, row 0 = top row; 0 = empty; flip bits cleared
    bool visible = true;
    float opacity = 1;
    uint32_t gid(int column, int row) const;  // 0 outside the layer
};

struct TmxObject {
    std::string name, type;
    // Map pixels, y from the TOP to the object's top, as the file writes it (a tile object, which
    // the file places by its bottom, is converted to the same rule).
    float x = 0, y = 0, width = 0, height = 0;
    std::map<std::string, std::string> properties;
};

struct TmxObjectGroup {
    std::string name;
    std::vector<TmxObject> objects;
};

struct TmxMap {
    int width = 0, height = 0, tileWidth = 0, tileHeight = 0;  // tiles; pixels per tile
    std::string orientation;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;            // in file (draw) order
    std::vector<TmxObjectGroup> objectGroups;
    const TmxLayer* layer(const std::string& name) const;
    const TmxObjectGroup* objectGroup(const std::string& name) const;
};

struct TmxError {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "file:line: message"
};

// `name` is used in errors. `readFile` loads an external tileset (.tsx) by its bare file name;
// when it is empty or fails, the map is an error.
bool parseTmx(const std::string& xml, const std::string& name, TmxMap& out, TmxError& err,
              const std::function<bool(const std::string& file, std::string& text)>& readFile = {});

}  // namespace eng
