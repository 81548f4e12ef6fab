/*
 * Takes over a picture's pixel bytes by move, leaving it to the caller to pass width * height * 4
 * of them.
 */
#include "engine/resources/texture.h"

namespace eng {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++generation_;
}

}  // namespace eng
