// The media manifest: one line per file of the game's package that the asset builder makes.
// Parsing never throws; a malformed file yields false and a message naming the line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pellorin::assets {

enum class MediaKind { Png, Jpeg, Mp3 };

struct MediaEntry {
    std::string name;         // bare file name in the package, e.g. "btn_main.png"
    MediaKind kind = MediaKind::Png;
    int width = 0;            // pictures: pixels; sounds: clip length in milliseconds
    int height = 0;           // pictures: pixels; sounds: sample rate in hertz
    std::string description;
    int line = 0;             // line number in the manifest, for messages
};

// Reads the tab-separated manifest text. Lines that are empty or start with '#' are skipped.
// Rejects short lines, unknown kinds, non-positive sizes, a name whose extension does not
// match its kind, and duplicate names.
bool parseManifest(const std::string& text, std::vector<MediaEntry>& entries, std::string& error);
bool loadManifest(const std::string& path, std::vector<MediaEntry>& entries, std::string& error);

// Number of samples of a sound entry (length in ms at its sample rate, rounded).
long soundSampleCount(const MediaEntry& entry);

// The picture-quiz items: item id -> emoji text, read from the content table whose columns
// are id, text, group, hexcode, emoji. A header line and '#' lines are skipped; a missing
// file gives an empty map and false.
bool loadEmojiTable(const std::string& path, std::map<int, std::string>& emojiById, std::string& error);

bool readWholeFile(const std::string& path, std::string& text);

}  // namespace pellorin::assets
