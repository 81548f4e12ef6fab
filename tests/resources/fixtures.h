#pragma once
// Shared helpers of the resource and data tests: a temporary folder that removes itself, and
// writers that make real PNG and JPEG files with libpng and libjpeg.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const { writeTo(file(name), bytes); }
    static void writeTo(const std::string& path, const std::string& bytes);

private:
    std::string path_;
};

// libpng colour types: PNG_COLOR_TYPE_GRAY 0, RGB 2, PALETTE 3, GRAY_ALPHA 4, RGBA 6.
struct PngSpec {
    int width = 0, height = 0;
    int colorType = 6;
    int bitDepth = 8;
    std::vector<uint8_t> samples;               // packed rows in the colour type's layout
    std::vector<uint8_t> palette;               // RGB triples (palette images)
    std::vector<uint8_t> paletteAlpha;          // tRNS entries (palette images)
    bool interlaced = false;                    // Adam7
};
bool writePng(const std::string& path, const PngSpec& picture);

// An RGB JPEG at the given quality.
bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality);

std::string readFile(const std::string& path);

}  // namespace fixtures
