#pragma once
// A decoded picture: straight (non-premultiplied) RGBA8 pixels, top row first, plus the filter
// a backend uses to draw it. Backends upload it lazily and keep their GPU copy in `gpu`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    // Anti-aliased (linear) filtering when true, nearest when false. Default: linear.
    void setAntiAlias(bool on) { antiAlias_ = on; }
    bool antiAlias() const { return antiAlias_; }
    // Bumped whenever pixels change, so a backend knows to upload again.
    unsigned generation() const { return generation_; }
    void replacePixels(int width, int height, std::vector<uint8_t> rgba);

    // Backend-owned GPU copy (opaque to the engine).
    mutable std::shared_ptr<void> gpu;
    mutable unsigned gpuGeneration = 0;

private:
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
    bool antiAlias_ = true;
    unsigned generation_ = 1;
};

}  // namespace eng
