/*
 * Reads the two tab-separated tables of the asset builder into memory: the media manifest and the
 * emoji list of the quiz. Both loaders read the whole file first, then go through it line by line
 * with splitTabs, dropping a trailing carriage return. They differ in strictness: the manifest
 * stops at the first bad line with a message, while the emoji table passes over lines it cannot
 * use.
 */
#include "manifest.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace pellorin::assets {
namespace {

// Keeps empty fields, so columns do not shift: "a<tab><tab>b" gives "a", "" and "b". An empty line
// gives one empty field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Accepts plain digits, no sign or spaces. Nine digits at most keep the value below the int limit
// of 2147483647, and zero is refused at the end.
bool parsePositiveInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::atoi(text.c_str());
    return value > 0;
}

// The strict comparison demands something before the suffix, so ".png" alone is not a valid name.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lineMessage(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Stops at the first error. entries then still holds the lines accepted before it, so callers must
// go by the return value.
bool parseManifest(const std::string& text, std::vector<MediaEntry>& entries, std::string& error) {
    entries.clear();
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = splitTabs(line);
        // Columns after the fifth are ignored; an empty description still passes as long as its
        // tab is there.
        if (f.size() < 5) {
            error = lineMessage(lineNo, "expected 5 tab-separated columns");
            return false;
        }
        MediaEntry e;
        e.name = f[0];
        e.line = lineNo;
        e.description = f[4];
        std::string extension;
        if (f[1] == "png") {
            e.kind = MediaKind::Png;
            extension = ".png";
        } else if (f[1] == "jpg") {
            e.kind = MediaKind::Jpeg;
            extension = ".jpg";
        } else if (f[1] == "mp3") {
            e.kind = MediaKind::Mp3;
            extension = ".mp3";
        } else {
            error = lineMessage(lineNo, "unknown kind '" + f[1] + "'");
            return false;
        }
        if (!endsWith(e.name, extension) || e.name.find('/') != std::string::npos) {
            error = lineMessage(lineNo, "file name '" + e.name + "' is not a bare " + extension + " name");
            return false;
        }
        if (!parsePositiveInt(f[2], e.width) || !parsePositiveInt(f[3], e.height)) {
            error = lineMessage(lineNo, "width and height must be positive integers");
            return false;
        }
        // Two entries with one name would write to the same output file.
        if (!seen.insert(e.name).second) {
            error = lineMessage(lineNo, "duplicate file name '" + e.name + "'");
            return false;
        }
        entries.push_back(e);
    }
    if (entries.empty()) {
        error = "manifest lists no files";
        return false;
    }
    return true;
}

bool loadManifest(const std::string& path, std::vector<MediaEntry>& entries, std::string& error) {
    std::string text;
    if (!readWholeFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    if (!parseManifest(text, entries, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

long soundSampleCount(const MediaEntry& entry) {
    // Adding 500 rounds to the nearest sample: 333 ms at 22050 Hz is 7342650, plus 500, divided by
    // 1000, giving 7343.
    return (static_cast<long>(entry.width) * entry.height + 500) / 1000;
}

bool loadEmojiTable(const std::string& path, std::map<int, std::string>& emojiById, std::string& error) {
    emojiById.clear();
    std::string text;
    if (!readWholeFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = splitTabs(line);
        int id = 0;
        // A header such as "id" fails the number check and is passed over like a short line.
        if (f.size() < 5 || !parsePositiveInt(f[0], id)) continue;  // header or foreign line
        // An empty emoji is left out, so a lookup finds no entry. A repeated id keeps the last
        // text.
        if (!f[4].empty()) emojiById[id] = f[4];
    }
    return true;
}

}  // namespace pellorin::assets
