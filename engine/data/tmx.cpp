/*
 * Reads a Tiled map into a TmxMap. parseTmx loads the XML, checks the map's own attributes, then
 * reads the tilesets, fetching external ones through the caller's readFile, and last the layers
 * and object groups. A Reader works on one document and records a failure's file and line; once a
 * step has failed the later ones are skipped, so the first error stands. Tile data in plain XML,
 * CSV or Base64 ends up as one list of ids per layer, row by row, with the flag bits removed. On
 * failure the map handed back is empty.
 */
#include "engine/data/tmx.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>
#include <zlib.h>

#include "engine/data/base64.h"
#include "engine/data/xml_location.h"

namespace eng {

std::string TmxError::text() const { return file + ":" + std::to_string(line) + ": " + message; }

// Returns 0, Tiled's id for an empty cell, outside the layer. With a width of 80, column 5 of row
// 2 is entry 165.
uint32_t TmxLayer::gid(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    size_t index = size_t(row) * width + column;
    return index < gids.size() ? gids[index] : 0;
}

// Finds the first layer of that name, including ones that came from inside group layers. The
// pointer goes into layers, so it lasts only until that list changes.
const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const TmxLayer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
    for (const TmxObjectGroup& g : objectGroups)
        if (g.name == name) return &g;
    return nullptr;
}

namespace {

// The flip and rotation flags Tiled keeps in a gid's top four bits.
constexpr uint32_t kGidMask = 0x0FFFFFFF;
// Far above any map this game has (80 × 40); refuses forged sizes before allocating.
constexpr long long kMaxTiles = 1LL << 24;

// The package is flat: a tileset or picture path written relative to the map keeps its file name.
std::string bareName(const std::string& path) {
    // Both slash kinds are cut, so "..\tiles\ground.png" also gives "ground.png"; a path ending in
    // a slash gives "".
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Inflates zlib or gzip data (windowBits 15 + 32 detects which) into exactly `expected` bytes.
bool inflateExact(const std::string& in, size_t expected, std::string& out) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    out.assign(expected, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = uInt(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(expected);
    int result = inflate(&stream, Z_FINISH);
    // Longer data stops before the stream's end and shorter data leaves total_out below expected;
    // either way the result is refused.
    bool exact = result == Z_STREAM_END && stream.total_out == expected;
    inflateEnd(&stream);
    return exact;
}

// Reads one XML document, the map or an external tileset. It keeps references to the text and the
// error, which must outlive it, and its own copy of the name. The reading methods return false
// after fail() has filled the error.
class Reader {
public:
    Reader(const std::string& xml, const std::string& name, TmxError& err) : xml_(xml), name_(name), err_(err) {}

    bool fail(const pugi::xml_node& at, const std::string& message) {
        err_.file = name_;
        err_.line = at ? lineAtOffset(xml_, at.offset_debug()) : 1;
        err_.message = message;
        return false;
    }

    // A missing optional attribute counts as success and leaves out as it was, so the caller's
    // default survives. A value below minimum, with trailing characters or beyond 32 bits fails,
    // so "32px" is refused.
    bool intAttribute(const pugi::xml_node& node, const char* name, int& out, bool required, int minimum = 0) {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) {
            if (required) return fail(node, std::string("<") + node.name() + "> has no \"" + name + "\"");
            return true;
        }
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(attribute.value(), &end, 10);
        if (end == attribute.value() || *end != '\0' || errno == ERANGE || value < minimum || value > INT32_MAX)
            return fail(node, std::string("bad \"") + name + "\" value \"" + attribute.value() + "\"");
        out = int(value);
        return true;
    }

    bool floatAttribute(const pugi::xml_node& node, const char* name, float& out) {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) return true;
        char* end = nullptr;
        float value = std::strtof(attribute.value(), &end);
        if (end == attribute.value() || *end != '\0')
            return fail(node, std::string("bad \"") + name + "\" value \"" + attribute.value() + "\"");
        out = value;
        return true;
    }

    // Serves both tilesets written inside the map and external files; firstgid is not read here
    // because it belongs to the map.
    bool tileset(const pugi::xml_node& node, TmxTileset& out) {
        if (!node.attribute("name").empty()) out.name = node.attribute("name").value();
        // Tile sizes of at least 1 and a spacing of at least 0 keep the division below from having
        // a zero divisor.
        if (!intAttribute(node, "tilewidth", out.tileWidth, true, 1) ||
            !intAttribute(node, "tileheight", out.tileHeight, true, 1) ||
            !intAttribute(node, "tilecount", out.tileCount, false) || !intAttribute(node, "columns", out.columns, false) ||
            !intAttribute(node, "margin", out.margin, false) || !intAttribute(node, "spacing", out.spacing, false))
            return false;
        pugi::xml_node image = node.child("image");
        if (image) {
            out.image = bareName(image.attribute("source").value());
            if (out.image.empty()) return fail(image, "<image> has no \"source\"");
            if (!intAttribute(image, "width", out.imageWidth, false) || !intAttribute(image, "height", out.imageHeight, false))
                return false;
        }
        // Works out columns the file leaves out. The last column has no spacing after it, so one
        // is added before dividing: four 32-wide tiles with margin 1 and spacing 2 make a picture
        // 136 wide, and (136 - 2 + 2) / 34 gives 4.
        if (out.columns == 0 && out.imageWidth > 0)
            out.columns = (out.imageWidth - 2 * out.margin + out.spacing) / (out.tileWidth + out.spacing);
        return true;
    }

    // Fills gids with exactly width times height ids or fails. Each encoding has its own branch,
    // and the count is checked once more at the end, since XML and CSV data can hold too few or
    // too many.
    bool tiles(const pugi::xml_node& data, int width, int height, std::vector<uint32_t>& gids) {
        const size_t count = size_t(width) * height;
        const std::string encoding = data.attribute("encoding").value();
        const std::string compression = data.attribute("compression").value();
        gids.clear();
        gids.reserve(count);
        if (data.child("chunk")) return fail(data, "infinite maps (chunks) are not supported");
        if (encoding.empty()) {
            if (!compression.empty()) return fail(data, "compression without an encoding");
            // A tile element without a gid reads as 0, an empty cell.
            for (pugi::xml_node tile : data.children("tile")) gids.push_back(uint32_t(tile.attribute("gid").as_ullong()) & kGidMask);
        } else if (encoding == "csv") {
            const std::string text = data.child_value();
            const char* p = text.c_str();
            // Runs of separators count as one, so "1,,2" yields two ids and a trailing comma adds
            // none.
            while (*p) {
                while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
                if (!*p) break;
                // strtoull would accept a sign, so the first character must be a digit.
                if (*p < '0' || *p > '9') return fail(data, std::string("bad tile id in CSV near \"") + std::string(p, strnlen(p, 12)) + "\"");
                errno = 0;
                char* end = nullptr;
                unsigned long long gid = std::strtoull(p, &end, 10);
                if (errno == ERANGE || gid > 0xFFFFFFFFULL) return fail(data, "tile id out of range in CSV");
                if (*end && *end != ',' && *end != ' ' && *end != '\n' && *end != '\r' && *end != '\t')
                    return fail(data, std::string("bad tile id in CSV near \"") + std::string(p, strnlen(p, 12)) + "\"");
                gids.push_back(uint32_t(gid) & kGidMask);
                // One id too many already settles the failure below, so an overlong list is not
                // read to its end.
                if (gids.size() > count) break;
                p = end;
            }
        } else if (encoding == "base64") {
            std::string bytes;
            if (!decodeBase64(data.child_value(), bytes)) return fail(data, "bad base64 tile data");
            if (compression == "zlib" || compression == "gzip") {
                std::string raw;
                // Each id takes four bytes, so an 80 by 40 layer must inflate to 12800.
                if (!inflateExact(bytes, count * 4, raw)) return fail(data, "tile data does not inflate to the layer's size");
                bytes.swap(raw);
            } else if (!compression.empty()) {
                return fail(data, "unsupported compression \"" + compression + "\"");
            }
            if (bytes.size() != count * 4) return fail(data, "tile data does not match the layer's size");
            for (size_t i = 0; i < count; ++i) {
                const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
                // Ids are stored lowest byte first; building them from single bytes works on a
                // host of either byte order. The bytes 5, 0, 0, 128 make 0x80000005, and the mask
                // leaves 5.
                gids.push_back((uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24) & kGidMask);
            }
        } else {
            return fail(data, "unsupported encoding \"" + encoding + "\"");
        }
        if (gids.size() != count)
            return fail(data, "layer has " + std::to_string(gids.size()) + " tiles, expected " + std::to_string(count));
        return true;
    }

    bool layer(const pugi::xml_node& node, TmxLayer& out) {
        out.name = node.attribute("name").value();
        if (!intAttribute(node, "width", out.width, true, 1) || !intAttribute(node, "height", out.height, true, 1))
            return false;
        // Widened before multiplying, as two large ints would overflow. The check has to come
        // before tiles(), which reserves room for the whole count; 4096 by 4096 is the largest
        // square allowed.
        if ((long long)out.width * out.height > kMaxTiles) return fail(node, "layer too large");
        out.visible = node.attribute("visible").as_int(1) != 0;
        if (!floatAttribute(node, "opacity", out.opacity)) return false;
        pugi::xml_node data = node.child("data");
        if (!data) return fail(node, "layer \"" + out.name + "\" has no <data>");
        return tiles(data, out.width, out.height, out.gids);
    }

    bool objectGroup(const pugi::xml_node& node, TmxObjectGroup& out) {
        out.name = node.attribute("name").value();
        for (pugi::xml_node object : node.children("object")) {
            TmxObject o;
            o.name = object.attribute("name").value();
            // Tiled 1.9 renamed "type" to "class".
            o.type = object.attribute("type") ? object.attribute("type").value() : object.attribute("class").value();
            if (!floatAttribute(object, "x", o.x) || !floatAttribute(object, "y", o.y) ||
                !floatAttribute(object, "width", o.width) || !floatAttribute(object, "height", o.height))
                return false;
            // A tile object (one with a gid) is placed by its bottom-left corner; bring it in
            // line with every other object, which the file places by its top-left.
            if (object.attribute("gid")) o.y -= o.height;
            for (pugi::xml_node property : object.child("properties").children("property")) {
                pugi::xml_attribute value = property.attribute("value");
                // Tiled writes a multi-line text value as the element's content instead of a value
                // attribute. A repeated name keeps its last value.
                o.properties[property.attribute("name").value()] = value ? value.value() : property.child_value();
            }
            out.objects.push_back(std::move(o));
        }
        return true;
    }

    // Layers and object groups in file order, looking inside group layers.
    bool contents(const pugi::xml_node& parent, TmxMap& out) {
        // Group layers are flattened: their children join the same two lists at the place where
        // the group stands. Tags other than these three are passed over.
        for (pugi::xml_node child : parent.children()) {
            const std::string tag = child.name();
            if (tag == "layer") {
                out.layers.emplace_back();
                if (!layer(child, out.layers.back())) return false;
            } else if (tag == "objectgroup") {
                out.objectGroups.emplace_back();
                if (!objectGroup(child, out.objectGroups.back())) return false;
            } else if (tag == "group") {
                if (!contents(child, out)) return false;
            }
        }
        return true;
    }

    const std::string& xml_;
    std::string name_;
    TmxError& err_;
};

bool loadDocument(const std::string& xml, const std::string& name, pugi::xml_document& doc, TmxError& err) {
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (parsed) return true;
    err.file = name;
    err.line = lineAtOffset(xml, parsed.offset);
    err.message = parsed.description();
    return false;
}

}  // namespace

// readFile gives an external tileset's text by bare file name. It may be empty, and then a map
// with an external tileset fails while others still load.
bool parseTmx(const std::string& xml, const std::string& name, TmxMap& out, TmxError& err,
              const std::function<bool(const std::string& file, std::string& text)>& readFile) {
    out = TmxMap();
    err = TmxError();
    pugi::xml_document doc;
    if (!loadDocument(xml, name, doc, err)) return false;
    Reader reader(xml, name, err);
    pugi::xml_node map = doc.document_element();
    if (std::strcmp(map.name(), "map") != 0) return reader.fail(map, "the root element is not <map>");
    out.orientation = map.attribute("orientation").as_string("orthogonal");
    bool ok = true;
    // From here ok carries the result: each later step runs only while it holds, so nothing
    // overwrites the first error.
    if (out.orientation != "orthogonal") ok = reader.fail(map, "unsupported orientation \"" + out.orientation + "\"");
    else if (map.attribute("infinite").as_int(0) != 0) ok = reader.fail(map, "infinite maps are not supported");
    ok = ok && reader.intAttribute(map, "width", out.width, true, 1) && reader.intAttribute(map, "height", out.height, true, 1) &&
         reader.intAttribute(map, "tilewidth", out.tileWidth, true, 1) &&
         reader.intAttribute(map, "tileheight", out.tileHeight, true, 1);

    for (pugi::xml_node node = map.child("tileset"); ok && node; node = node.next_sibling("tileset")) {
        TmxTileset tileset;
        // firstgid stands in the map even for an external tileset, since it depends on which
        // tilesets precede it.
        ok = reader.intAttribute(node, "firstgid", tileset.firstGid, true, 1);
        if (!ok) break;
        pugi::xml_attribute source = node.attribute("source");
        if (!source) {
            ok = reader.tileset(node, tileset);
        } else {
            // An external tileset: its own file, its own line numbers in errors.
            const std::string file = bareName(source.value());
            std::string text;
            if (!readFile || !readFile(file, text)) {
                ok = reader.fail(node, "cannot read the tileset \"" + file + "\"");
                break;
            }
            pugi::xml_document tsx;
            // err already names the tileset file, so this leaves at once; the comma expression
            // empties out and returns false.
            if (!loadDocument(text, file, tsx, err)) return out = TmxMap(), false;
            Reader tsxReader(text, file, err);
            pugi::xml_node root = tsx.document_element();
            if (std::strcmp(root.name(), "tileset") != 0) {
                tsxReader.fail(root, "the root element is not <tileset>");
                return out = TmxMap(), false;
            }
            if (!tsxReader.tileset(root, tileset)) return out = TmxMap(), false;
        }
        if (ok) out.tilesets.push_back(std::move(tileset));
    }
    ok = ok && reader.contents(map, out);
    // Throws away what was read before the error.
    if (!ok) out = TmxMap();
    return ok;
}

}  // namespace eng
