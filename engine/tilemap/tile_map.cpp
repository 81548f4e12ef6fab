#include "engine/tilemap/tile_map.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/draw_list.h"
#include "engine/resources/package.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"

namespace eng {

void TileLayer::removeTile(int column, int row) {
    if (column < 0 || row < 0 || column >= data_.width || row >= data_.height) return;
    size_t index = size_t(row) * data_.width + column;
    if (index >= data_.gids.size()) return;
    data_.gids[index] = 0;
    if (map_ && index_ < map_->data_.layers.size()) map_->data_.layers[index_].gids[index] = 0;
}

void TileLayer::draw(DrawList& out, const Affine& world, float opacity) const {
    if (!map_ || !data_.visible) return;
    const TmxMap& map = map_->data_;
    const auto alpha = uint8_t(std::clamp(opacity * data_.opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (alpha == 0) return;
    const Color4 color{255, 255, 255, alpha};
    for (int row = 0; row < data_.height; ++row) {
        // Row 0 is the top of the map; the node's origin is its bottom-left corner.
        const float y = float((data_.height - 1 - row) * map.tileHeight);
        for (int column = 0; column < data_.width; ++column) {
            const uint32_t gid = data_.gids[size_t(row) * data_.width + column];
            if (gid == 0) continue;
            // The tileset a gid belongs to is the last one starting at or below it.
            int set = -1;
            for (size_t i = 0; i < map.tilesets.size(); ++i)
                if (uint32_t(map.tilesets[i].firstGid) <= gid) set = int(i);
            if (set < 0) continue;
            const TmxTileset& tileset = map.tilesets[set];
            const Texture* texture = map_->tilesetTextures_[set].get();
            if (!texture || tileset.columns <= 0) continue;
            const uint32_t local = gid - uint32_t(tileset.firstGid);
            if (tileset.tileCount > 0 && local >= uint32_t(tileset.tileCount)) continue;
            const float u0 = float(tileset.margin + int(local % tileset.columns) * (tileset.tileWidth + tileset.spacing));
            const float v0 = float(tileset.margin + int(local / tileset.columns) * (tileset.tileHeight + tileset.spacing));
            // Tiles larger than the grid stand on their cell's bottom-left corner, as in Tiled.
            const Rect cell(float(column * map.tileWidth), y, float(tileset.tileWidth), float(tileset.tileHeight));
            // Half a pixel in from each edge: linear filtering of a magnified map would otherwise
            // blend in the neighbouring tile of the sheet and draw seams between tiles.
            const float inset = texture->antiAlias() ? 0.5f : 0.0f;
            out.addImage(texture, cell, u0 + inset, v0 + inset, u0 + float(tileset.tileWidth) - inset,
                         v0 + float(tileset.tileHeight) - inset, world, color);
        }
    }
}

Ref<TileMap> TileMap::fromFile(const std::string& file) {
    const Package& package = engine().package();
    std::string xml;
    if (!package.read(file, xml)) return nullptr;
    TmxMap data;
    TmxError err;
    auto readFile = [&package](const std::string& name, std::string& text) { return package.read(name, text); };
    if (!parseTmx(xml, file, data, err, readFile)) {
        std::fprintf(stderr, "%s\n", err.text().c_str());
        return nullptr;
    }
    return fromData(std::move(data));
}

Ref<TileMap> TileMap::fromData(TmxMap data) {
    auto map = std::make_shared<TileMap>();
    map->data_ = std::move(data);
    for (const TmxTileset& tileset : map->data_.tilesets)
        map->tilesetTextures_.push_back(tileset.image.empty() ? nullptr : engine().textures().load(tileset.image));
    const Size pixels(float(map->data_.width * map->data_.tileWidth), float(map->data_.height * map->data_.tileHeight));
    map->setContentSize(pixels);
    for (size_t i = 0; i < map->data_.layers.size(); ++i) {
        auto layer = std::make_shared<TileLayer>();
        layer->data_ = map->data_.layers[i];
        layer->map_ = map.get();
        layer->index_ = i;
        layer->setContentSize(pixels);
        map->addChild(layer);
    }
    return map;
}

TileLayer* TileMap::layer(const std::string& name) const {
    for (const Ref<Node>& child : children())
        if (auto* layer = dynamic_cast<TileLayer*>(child.get()); layer && layer->layerName() == name) return layer;
    return nullptr;
}

std::vector<MapObject> TileMap::objects(const std::string& group) const {
    std::vector<MapObject> result;
    const TmxObjectGroup* found = data_.objectGroup(group);
    if (!found) return result;
    const float mapHeight = float(data_.height * data_.tileHeight);
    for (const TmxObject& o : found->objects) {
        // The file measures y down from the top to the object's top; the scene measures up
        // from the bottom to the object's bottom.
        result.push_back({o.name, o.x, mapHeight - o.y - o.height, o.width, o.height, o.properties});
    }
    return result;
}

}  // namespace eng
