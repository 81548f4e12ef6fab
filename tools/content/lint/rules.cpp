/*
 * Applies the content rules and records what breaks them as faults in a Report. Catalogue checks
 * build numbered keys, pass them to the require helpers, and go on to length, fit or uniqueness
 * tests when a helper returns a value. An empty optional from a helper means the fault is already
 * reported, so callers skip dependent tests in silence. A returned value also means the key
 * exists, which is why callers dereference a second lookup directly; the lookup must therefore
 * answer the same way throughout a run. Map and manifest checks use the same report but not the
 * text helpers.
 */
#include "tools/content/lint/rules.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/data/tmx.h"

namespace lint {

std::string Fault::line() const { return file + ": " + key + ": " + message; }

// Faults keep the order in which they were added, and duplicates are not merged.
void Report::add(std::string file, std::string key, std::string message) {
    faults_.push_back({std::move(file), std::move(key), std::move(message)});
}

namespace {

// The result is cut to 95 characters plus the terminator, so texts of unknown length, such as a
// group name, are joined on outside the call. The pattern must take exactly one int.
std::string format(const char* pattern, int a) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

std::string format(const char* pattern, int a, int b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// Code points of a UTF-8 text; nullopt when the bytes are not well-formed UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of continuation bytes: 0xE4 >> 4 is 0xE,
        // so two follow. A stray continuation byte such as 0x80 matches no form and yields -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The negative case has to be tested first, because adding -1 to the unsigned index would
        // wrap. The second test rejects a sequence cut off by the end of the text, before the loop
        // below reads past it.
        if (extra < 0 || i + extra >= text.size()) return std::nullopt;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes. For E4 B8 AD the value grows from 0x4 to 0x138 to 0x4E2D.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Smallest code point that needs each length, indexed by the number of continuation bytes.
        // It rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes require.
        // Surrogates and values above U+10FFFF are refused as well.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct CharacterPair {
    char32_t traditional, simplified;
};

// Entries must be in ascending order of the traditional character, since the lookup below is a
// binary search and would miss entries that are out of order.
const CharacterPair kTraditional[] = {
#include "tools/content/lint/traditional_table.inc"
};

// The simplified form of a character that only traditional Chinese writes, or 0.
char32_t simplifiedFormOf(char32_t cp) {
    auto it = std::lower_bound(std::begin(kTraditional), std::end(kTraditional), cp,
                               [](const CharacterPair& pair, char32_t value) { return pair.traditional < value; });
    // lower_bound gives the first entry not less than cp, which may be a different character or
    // the end, so equality is checked before the entry is used. Zero lets the caller test the
    // result as a condition.
    return it != std::end(kTraditional) && it->traditional == cp ? it->simplified : 0;
}

// Inverse of decodeUtf8 for one code point, used to quote characters in messages. The value's
// range picks the length: 0x4E2D lies below 0x10000 and becomes E4 B8 AD. It does no validation,
// so cp must already be a valid code point.
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Covers the main CJK block, extension A, the range U+20000 to U+2EBEF and the compatibility
// ideographs. Punctuation such as U+3002 falls outside, as do Latin letters and digits.
bool isChineseCharacter(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x20000 && cp <= 0x2EBEF) ||
           (cp >= 0xF900 && cp <= 0xFAFF);
}

// Shared by every text check: present, well-formed, simplified Chinese, free of replacement and
// control characters.
// Returns the code points of a usable text.
std::optional<std::vector<char32_t>> requireText(const Lookup& catalogue, const std::string& key, Report& report) {
    std::optional<std::string> value = catalogue(key);
    if (!value) {
        report.add(kCatalogueFile, key, "missing");
        return std::nullopt;
    }
    std::optional<std::vector<char32_t>> cps = decodeUtf8(*value);
    if (!cps) {
        report.add(kCatalogueFile, key, "not valid UTF-8");
        return std::nullopt;
    }
    // An empty string decodes successfully to no code points and would pass the loop below, so it
    // needs its own test.
    if (cps->empty()) {
        report.add(kCatalogueFile, key, "empty text");
        return std::nullopt;
    }
    // Stops at the first bad character, so a text adds at most one fault here however many it
    // holds.
    for (char32_t cp : *cps) {
        if (cp == 0xFFFD) {
            report.add(kCatalogueFile, key, "holds the replacement character U+FFFD (broken encoding)");
            return std::nullopt;
        }
        // A line break is the one character below 0x20 that is allowed; a tab is reported.
        if ((cp < 0x20 && cp != '\n') || cp == 0x7F) {
            report.add(kCatalogueFile, key, "holds a control character");
            return std::nullopt;
        }
        if (char32_t simplified = simplifiedFormOf(cp)) {
            report.add(kCatalogueFile, key, "holds the traditional character " + encodeUtf8(cp) + " (simplified: " +
                                                encodeUtf8(simplified) + ")");
            return std::nullopt;
        }
    }
    return cps;
}

// A text that must be exactly one Chinese character.
std::optional<std::string> requireOneCharacter(const Lookup& catalogue, const std::string& key, Report& report) {
    std::optional<std::vector<char32_t>> cps = requireText(catalogue, key, report);
    if (!cps) return std::nullopt;
    // Counts code points, not bytes: one Chinese character takes three or four bytes in UTF-8.
    if (cps->size() != 1 || !isChineseCharacter((*cps)[0])) {
        report.add(kCatalogueFile, key, "must be exactly one Chinese character, is \"" + *catalogue(key) + "\"");
        return std::nullopt;
    }
    // Returns the encoded string rather than the code point, so callers can join characters and
    // use them as set or map keys.
    return catalogue(key);
}

// A decimal integer in [low, high].
std::optional<int> requireInteger(const Lookup& catalogue, const std::string& key, int low, int high,
                                  Report& report) {
    std::optional<std::string> value = catalogue(key);
    if (!value) {
        report.add(kCatalogueFile, key, "missing");
        return std::nullopt;
    }
    // The limit of nine digits keeps std::stoi from throwing, as 999999999 still fits a 32-bit
    // int. Signs, spaces and the empty string fail the digit test, while leading zeros pass: "007"
    // reads as 7.
    bool digits = !value->empty() && value->size() <= 9 &&
                  std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; });
    int number = digits ? std::stoi(*value) : 0;
    if (!digits || number < low || number > high) {
        report.add(kCatalogueFile, key, "must be an integer from " + std::to_string(low) + " to " +
                                            std::to_string(high) + ", is \"" + *value + "\"");
        return std::nullopt;
    }
    return number;
}

// Expects a text that requireText has accepted. The measuring itself is left to the callback, so
// the rules do not depend on a font or layout engine.
void requireFits(const std::string& key, const std::string& text, const TextFits& fits, float size, float width,
                 float height, Report& report) {
    if (!fits(text, size, width, height)) {
        std::ostringstream message;
        message << "text does not fit its label (" << width << " x " << height << " at size " << size << ")";
        report.add(kCatalogueFile, key, message.str());
    }
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Resumes after the whole match, so matches do not overlap. part must not be empty, or the
    // search would never advance.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

// Steps of three idioms at levels 2, 4, 7 and 11. Over the 45 levels this makes 3 + 12 + 27 + 48 +
// 525 = 615 idioms, or 2460 font ids, so changing a step moves the ids of all later levels.
int idiomsOfLevel(int level) {
    if (level <= 1) return 3;
    if (level <= 3) return 6;
    if (level <= 6) return 9;
    if (level <= 10) return 12;
    return 15;
}

// Font ids run on across levels, four per idiom, starting at 1. Level 3 has 3 + 6 = 9 idioms
// before it, so it starts at 4 * 9 + 1 = 37.
int firstFontIdOfLevel(int level) {
    int before = 0;
    for (int below = 1; below < level; ++below) before += idiomsOfLevel(below);
    return 4 * before + 1;
}

void checkShellTexts(const Lookup& catalogue, const TextFits& fits, Report& report) {
    // These keys have to be present and well-formed; their size on screen is not checked.
    for (const char* key : {"loading", "yszc_yyxy_title", "second_yszc_yhxy_title", "please_input"})
        requireText(catalogue, key, report);

    struct Body {
        const char* key;
        float width, height;
    };
    // Both bodies are measured at font size 38, each against its own box.
    for (Body body : {Body{"yszc_yyxy_content", 690, 500}, Body{"second_yszc_yyxy_content", 710, 200}}) {
        if (requireText(catalogue, body.key, report))
            requireFits(body.key, *catalogue(body.key), fits, 38, body.width, body.height, report);
    }

    // The link line is four labels side by side; together they read as one sentence.
    std::string linkLine;
    bool complete = true;
    for (const char* key : {"yszc_yyxy_dianjichakan", "yszc_title", "yszc_yyxy_ji", "yhxy_title"}) {
        if (requireText(catalogue, key, report))
            linkLine += *catalogue(key);
        else
            complete = false;
    }
    const std::string expected = "点击查看《隐私政策》及《用户协议》";
    // The sentence is compared when all four parts are usable, since a missing part has its own
    // fault and would make the comparison fail again. A mismatch is filed under the first of the
    // four keys.
    if (complete && linkLine != expected)
        report.add(kCatalogueFile, "yszc_yyxy_dianjichakan", "the link line reads \"" + linkLine + "\", expected \"" +
                                                                 expected + "\"");
}

void checkPlatformQuiz(const Lookup& catalogue, const TextFits& fits, Report& report) {
    // Indexed by the answer number 1 to 4; slot 0 stays unused.
    int rightCount[5] = {};
    // Questions are numbered straight through the levels, 15 * 20 = 300 in all, not restarted for
    // each level.
    for (int n = 1; n <= kQuizLevels * kQuestionsPerLevel; ++n) {
        std::string askKey = format("game655_ask_%d", n);
        if (requireText(catalogue, askKey, report)) requireFits(askKey, *catalogue(askKey), fits, 48, 800, 400, report);

        std::set<std::string> answers;
        bool allPresent = true;
        // Builds keys such as game655_answerC_7 for the third answer to question 7.
        for (char letter : {'A', 'B', 'C', 'D'}) {
            std::string key = "game655_answer" + std::string(1, letter) + format("_%d", n);
            std::optional<std::vector<char32_t>> cps = requireText(catalogue, key, report);
            if (!cps) {
                allPresent = false;
                continue;
            }
            // The length is in code points, and a line break counts as one. An answer that is too
            // long still joins the set, so the test for duplicates sees all four.
            if (cps->size() > static_cast<size_t>(kMaxAnswerPlateChars))
                report.add(kCatalogueFile, key,
                           format("answer of %d characters overflows its plate (at most %d)",
                                  static_cast<int>(cps->size()), kMaxAnswerPlateChars));
            answers.insert(*catalogue(key));
        }
        // Equal answers collapse in the set, so a size below 4 means a repeat. With an answer
        // missing the size would be below 4 anyway, hence the allPresent condition.
        if (allPresent && answers.size() != 4)
            report.add(kCatalogueFile, format("game655_answerA_%d", n), "the four answers are not all different");
        if (std::optional<int> right = requireInteger(catalogue, format("game655_right_%d", n), 1, 4, report))
            ++rightCount[*right];
    }
    auto [low, high] = std::minmax({rightCount[1], rightCount[2], rightCount[3], rightCount[4]});
    // The allowed gap is 300 / 20 = 15 between the most and the least used letter: counts of 83
    // and 68 pass, 84 and 68 do not. Questions whose right answer could not be read are left out
    // of the counts.
    if (high - low > kQuizLevels * kQuestionsPerLevel / 20) {
        std::ostringstream message;
        message << "right answers are A " << rightCount[1] << ", B " << rightCount[2] << ", C " << rightCount[3]
                << ", D " << rightCount[4] << "; spread them evenly";
        report.add(kCatalogueFile, "game655_right_*", message.str());
    }
}

void checkFillIn(const Lookup& catalogue, const TextFits& fits, Report& report) {
    for (int level = 1; level <= kFillLevels; ++level) {
        // The two counts stay optional, because the later tests of this level depend on them. If
        // one is missing or out of range, the tests that need it are skipped rather than run
        // against a made-up number.
        std::optional<int> answerCount =
            requireInteger(catalogue, format("game656_an_%d", level), 1, kMaxAnswerChars, report);
        std::optional<int> candidateCount =
            requireInteger(catalogue, format("game656_sn_%d", level), 1, kMaxCandidates, report);

        std::string questionKey = format("game656_q_%d", level);
        if (requireText(catalogue, questionKey, report)) {
            const std::string question = *catalogue(questionKey);
            requireFits(questionKey, question, fits, 50, 680, 800, report);
            // The question must show one blank per answer character: a count of 4 needs four
            // blanks, wherever they stand in the text.
            if (answerCount && countOf(question, kBlank) != static_cast<size_t>(*answerCount))
                report.add(kCatalogueFile, questionKey,
                           format("shows %d blanks (＿) for an answer of %d characters",
                                  static_cast<int>(countOf(question, kBlank)), *answerCount));
        }

        // Holds the candidates that passed their own check. One that failed is absent, so an
        // answer character relying on it is reported below as well.
        std::set<std::string> candidates;
        for (int i = 1; candidateCount && i <= *candidateCount; ++i)
            if (std::optional<std::string> c = requireOneCharacter(catalogue, format("game656_sf_%d_%d", level, i), report))
                candidates.insert(*c);
        // Compares the two declared numbers, not the size of the set, so repeated or faulty
        // candidates do not trigger this fault.
        if (candidateCount && answerCount && *candidateCount < *answerCount)
            report.add(kCatalogueFile, format("game656_sn_%d", level), "fewer candidates than answer characters");

        for (int i = 1; answerCount && i <= *answerCount; ++i) {
            std::string key = format("game656_af_%d_%d", level, i);
            std::optional<std::string> c = requireOneCharacter(catalogue, key, report);
            // Membership is tested only if the candidate count was readable; otherwise the set is
            // empty and each answer character would be reported.
            if (c && candidateCount && !candidates.count(*c))
                report.add(kCatalogueFile, key, "answer character \"" + *c + "\" is not among the candidates");
        }
    }
}

void checkIdiomBoard(const Lookup& catalogue, Report& report) {
    // Lives across all levels, because an idiom may appear once on the whole board game, whereas a
    // character has to be unique to one idiom within a level.
    std::map<std::string, int> firstFontIdOfIdiom;
    for (int level = 1; level <= kIdiomLevels; ++level) {
        const int first = firstFontIdOfLevel(level);
        std::map<std::string, int> idiomOfCharacter;  // character -> first font id of its idiom
        for (int k = 0; k < idiomsOfLevel(level); ++k) {
            // An idiom takes four consecutive ids. Level 2 starts at 13, so its second idiom (k =
            // 1) holds ids 17 to 20.
            const int fontId = first + 4 * k;
            std::string idiom;
            // A set, so that an idiom that repeats a character, such as 人山人海, does not clash with
            // itself below.
            std::set<std::string> characters;
            bool complete = true;
            for (int j = 0; j < 4; ++j) {
                std::optional<std::string> c = requireOneCharacter(catalogue, format("game657_font_%d", fontId + j), report);
                if (!c) {
                    complete = false;
                    continue;
                }
                idiom += *c;
                characters.insert(*c);
            }
            // A partial idiom enters neither map, since comparing three characters as if they were
            // an idiom would give misleading faults.
            if (!complete) continue;
            std::string key = format("game657_font_%d", fontId);
            // emplace leaves an existing entry as it is, so a repeat is reported against the first
            // use, even at the third occurrence.
            auto [seen, fresh] = firstFontIdOfIdiom.emplace(idiom, fontId);
            if (!fresh)
                report.add(kCatalogueFile, key, "idiom " + idiom + format(" already used at font id %d", seen->second));
            for (const std::string& c : characters) {
                // An idiom repeated inside one level also fails here, once per distinct character,
                // in addition to the fault above.
                auto [other, unique] = idiomOfCharacter.emplace(c, fontId);
                if (!unique)
                    report.add(kCatalogueFile, key,
                               "idiom " + idiom + " shares \"" + c +
                                   format("\" with the idiom at font id %d of level %d", other->second, level));
            }
        }
    }
}

void checkPictureQuiz(const Lookup& catalogue, const FileExists& exists, Report& report) {
    std::map<std::string, std::vector<int>> itemsOfGroup;
    std::map<std::string, std::set<std::string>> textsOfGroup;
    for (int n = 1; n <= kPictureItems; ++n) {
        std::string key = format("game658_obj_%d", n);
        if (!requireText(catalogue, key, report)) continue;
        const std::string value = *catalogue(key);
        size_t bar = value.find('|');
        // Both parts must hold something: "|animals" has its bar at 0, and "cat|" has nothing
        // after the bar.
        if (value == "null" || bar == std::string::npos || bar == 0 || bar + 1 == value.size()) {
            report.add(kCatalogueFile, key, "must be \"text|group\" with both parts, is \"" + value + "\"");
            continue;
        }
        // Splits at the first bar, so a further bar would belong to the group name: "a|b|c" gives
        // text "a" and group "b|c".
        std::string text = value.substr(0, bar), group = value.substr(bar + 1);
        // Decoded again because the count from requireText would include the bar and the group.
        std::optional<std::vector<char32_t>> textCps = decodeUtf8(text);
        if (textCps && textCps->size() > static_cast<size_t>(kMaxItemTextChars))
            report.add(kCatalogueFile, key, format("text of %d characters is too long for the screen (at most %d)",
                                                   static_cast<int>(textCps->size()), kMaxItemTextChars));
        // Recorded before the duplicate test, so a repeated text still counts towards the size of
        // its group. Entries rejected above do not count.
        itemsOfGroup[group].push_back(n);
        if (!textsOfGroup[group].insert(text).second)
            report.add(kCatalogueFile, key, "text \"" + text + "\" occurs twice in group \"" + group + "\"");
        // Picture numbers follow item numbers, so item 12 needs game658_pic12.png. The fault is
        // filed under the picture, with the catalogue key that asks for it.
        std::string picture = format("game658_pic%d.png", n);
        if (!exists(picture)) report.add(picture, key, "picture file missing from the package");
    }
    // Runs after all items are read, because a group's members may be spread over the whole number
    // range. Items were added in ascending order, so front() is the lowest number and names the
    // fault.
    for (const auto& [group, items] : itemsOfGroup)
        if (items.size() < static_cast<size_t>(kMinGroupSize))
            report.add(kCatalogueFile, format("game658_obj_%d", items.front()),
                       "group \"" + group + format("\" has %d items, needs at least %d",
                                                   static_cast<int>(items.size()), kMinGroupSize));
}

void checkLevelMap(const eng::TmxMap& map, const std::string& file, const FileExists& exists, Report& report) {
    // The expected map is 80 * 40 = 3200 by 40 * 40 = 1600 units. The messages below spell these
    // numbers out, so they must change together with the constants.
    constexpr int kColumns = 80, kRows = 40, kTile = 40;
    if (map.tileWidth != kTile || map.tileHeight != kTile)
        report.add(file, "tilewidth", format("tiles are %d x %d, expected 40 x 40", map.tileWidth, map.tileHeight));
    if (map.width != kColumns || map.height != kRows)
        report.add(file, "width", format("map is %d x %d tiles, expected 80 x 40", map.width, map.height));
    for (const char* name : {"roads", "eats"}) {
        const eng::TmxLayer* layer = map.layer(name);
        if (!layer) {
            report.add(file, name, "tile layer missing");
            continue;
        }
        // Checked apart from the map's own size, because a layer carries its own width and height.
        if (layer->width != kColumns || layer->height != kRows)
            report.add(file, name, format("layer is %d x %d tiles, expected 80 x 40", layer->width, layer->height));
    }
    if (const eng::TmxLayer* eats = map.layer("eats")) {
        // A gid of 0 is an empty cell in TMX, so each other cell counts as one question, whichever
        // tile it shows. The total must match the 20 questions a level has in the catalogue.
        int questions = static_cast<int>(std::count_if(eats->gids.begin(), eats->gids.end(), [](uint32_t g) { return g != 0; }));
        if (questions != kQuestionsPerLevel)
            report.add(file, "eats", format("%d question tiles, expected %d", questions, kQuestionsPerLevel));
    }
    const eng::TmxObjectGroup* objects = map.objectGroup("objs");
    // An empty group also ends in the door fault, because none_of is true for an empty range.
    if (!objects)
        report.add(file, "objs", "object group missing");
    else if (std::none_of(objects->objects.begin(), objects->objects.end(),
                          [](const eng::TmxObject& o) { return o.name == "door"; }))
        report.add(file, "objs", "no object named \"door\"");
    // A tileset without a picture name is passed over.
    for (const eng::TmxTileset& tileset : map.tilesets)
        if (!tileset.image.empty() && !exists(tileset.image))
            report.add(file, "tileset " + tileset.name, "picture " + tileset.image + " missing from the package");
}

void checkManifest(const std::string& manifestText, const std::string& manifestName, const FileExists& exists,
                   Report& report) {
    std::istringstream lines(manifestText);
    std::string line;
    while (std::getline(lines, line)) {
        // getline strips the line feed but leaves the carriage return of a CRLF file, which would
        // otherwise end up in the name of a line without tabs.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Without a tab, find gives npos and substr returns the whole line, so a plain list of
        // names works too. A line that starts with a tab gives an empty name and is skipped.
        std::string file = line.substr(0, line.find('\t'));
        if (!file.empty() && !exists(file)) report.add(file, manifestName, "listed in the media manifest but missing");
    }
}

}  // namespace lint
