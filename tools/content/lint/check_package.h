#pragma once
// Runs every content rule on a built game package: the catalogue "strings.plist", the fifteen
// level maps, the picture-quiz pictures and, when a manifest is given and exists, every media file
// it lists. Files that cannot be read or parsed are faults too; nothing throws.

#include <string>

#include "tools/content/lint/rules.h"

namespace lint {

// Whether text fits a label box, laid out as the game lays out its labels: the engine's text service
// with the labels' font "Arial" (Chinese falls back to a CJK font), wrapped at the box width.
bool labelTextFits(const std::string& text, float fontSize, float width, float height);

// manifestPath may be empty, or name a file that does not exist yet: then media files are not checked.
void checkPackage(const std::string& packageDir, const std::string& manifestPath, const TextFits& fits,
                  Report& report);

}  // namespace lint
