// The asset builder's parts: picture and sound recipes, file writers, the contact sheet.
// Every recipe is a pure function of the manifest entry (and, for quiz pictures, the emoji),
// so the same sources always give the same bytes.
#pragma once

#include "canvas.h"
#include "manifest.h"

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

namespace pellorin::assets {

struct PictureArgs {
    std::string base;   // file name without extension
    int number = 0;     // trailing number of a numbered family, 0 for a plain name
    std::string emoji;  // picture-quiz items only
};

// Draws the manifest entry's picture into a new ARGB surface of its manifest size.
// Returns null and sets error when no recipe knows the name.
cairo_surface_t* drawPicture(const MediaEntry& entry, const std::map<int, std::string>& emojiById,
                             PangoFontMap* fontMap, std::string& error);
bool hasPictureRecipe(const std::string& fileName);

// Renders the sound as mono float samples of exactly soundSampleCount(entry) samples.
bool synthesizeSound(const MediaEntry& entry, std::vector<float>& samples, std::string& error);
bool hasSoundRecipe(const std::string& fileName);
bool isMusic(const std::string& fileName);

bool writePng(cairo_surface_t* surface, const std::string& path);
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality);
bool encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps, std::vector<unsigned char>& mp3);
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

struct Thumbnail {
    std::string name;
    int width = 0, height = 0;
    cairo_surface_t* image = nullptr;  // owned by the caller of makeThumbnail
};
Thumbnail makeThumbnail(const std::string& name, cairo_surface_t* picture, int box);
bool writeContactSheet(const std::vector<Thumbnail>& thumbs, int box, PangoFontMap* fontMap, const std::string& path);

// Splits "title_3.png" into base "title_" and number 3; plain names keep number 0.
void splitNumberedName(const std::string& fileName, std::string& stem, std::string& base, int& number);

}  // namespace pellorin::assets
