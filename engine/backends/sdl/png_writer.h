#pragma once
// Writes straight RGBA8 pixels (top row first) as a PNG file. False when the file cannot be
// written; a partly written file is removed.

#include <cstdint>
#include <string>
#include <vector>

namespace eng::sdl {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng::sdl
