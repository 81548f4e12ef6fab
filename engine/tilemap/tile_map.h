#pragma once
// A tile map node: draws its tile layers with their tileset pictures, in file order. Tiles can be
// read and removed; object groups report objects with y measured from the map's BOTTOM (the
// scene's convention), converted from the file's top-based y.

#include "engine/data/tmx.h"
#include "engine/resources/texture.h"
#include "engine/scene/node.h"

namespace eng {

class TileMap;

class TileLayer : public Node {
public:
    const char* kind() const override { return "tilelayer"; }
    const std::string& layerName() const { return data_.name; }
    Size layerSize() const { return {float(data_.width), float(data_.height)}; }  // in tiles
    // Tile id at (column, row), row 0 = top; 0 = empty or outside.
    uint32_t tileGid(int column, int row) const { return data_.gid(column, row); }
    void removeTile(int column, int row);
    void draw(DrawList& out, const Affine& world, float opacity) const override;

private:
    friend class TileMap;
    TmxLayer data_;
    TileMap* map_ = nullptr;
    size_t index_ = 0;  // position in the map's data().layers, kept in step by removeTile
};

struct MapObject {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // map pixels, y from the bottom-left corner
    std::map<std::string, std::string> properties;
};

class TileMap : public Node {
public:
    // Loads a map from the package by bare file name; null when missing or malformed (a malformed
    // map also prints its error, file and line, to stderr).
    static Ref<TileMap> fromFile(const std::string& file);
    static Ref<TileMap> fromData(TmxMap data);
    const char* kind() const override { return "tilemap"; }
    TileLayer* layer(const std::string& name) const;
    // The objects of a group, in file order; empty when there is no such group.
    std::vector<MapObject> objects(const std::string& group) const;
    Size mapSize() const { return {float(data_.width), float(data_.height)}; }  // tiles
    Size tileSize() const { return {float(data_.tileWidth), float(data_.tileHeight)}; }
    const TmxMap& data() const { return data_; }

private:
    TmxMap data_;
    std::vector<Ref<Texture>> tilesetTextures_;
    friend class TileLayer;
};

}  // namespace eng
