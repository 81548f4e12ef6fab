// The content checker: every rule on a valid in-memory catalogue and on a table of broken ones,
// the level-map and manifest rules, and the whole checker on packages written to a temp folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/data/tmx.h"
#include "tools/content/lint/check_package.h"
#include "tools/content/lint/rules.h"

namespace {

namespace fs = std::filesystem;
using Catalogue = std::map<std::string, std::string>;

// Builds a complete valid catalogue in memory, breaks one thing at a time and looks for the
// matching fault line in the checker's report. Catalogue tests go through checkCatalogue, which
// runs the five text rules into one report; map tests break a valid tile map in the same way. The
// package tests write such a catalogue, the maps and empty picture files to a temporary directory
// and run the whole checker on it, once as a separate command. Because the broken cases start from
// the valid data, the tests that expect no fault there are the base for the others.
std::string utf8(char32_t cp) {
    std::string out;
    // The branches write the lead byte and any middle bytes for two, three and four byte forms.
    // There is no one-byte form, so the code point must be 0x80 or above. The character 一 (U+4E00)
    // takes the middle branch and becomes E4 B8 80.
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    // The last six bits are encoded alike in the three forms, so this byte is shared.
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// Builds a catalogue key or file name from a printf pattern. A pattern with a single %d simply
// leaves b unused, which printf allows. Results longer than 63 characters would be cut.
std::string key(const char* pattern, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// A catalogue that satisfies every rule: distinct Chinese characters stand in for real texts.
Catalogue validCatalogue() {
    Catalogue c;
    c["loading"] = "加载中…";
    c["yszc_yyxy_title"] = "隐私政策和用户协议";
    c["yszc_yyxy_content"] = "本游戏只在设备上保存进度。";
    c["yszc_yyxy_dianjichakan"] = "点击查看";
    c["yszc_title"] = "《隐私政策》";
    c["yszc_yyxy_ji"] = "及";
    c["yhxy_title"] = "《用户协议》";
    c["second_yszc_yhxy_title"] = "温馨提示";
    c["second_yszc_yyxy_content"] = "同意后才能使用本游戏。";
    c["please_input"] = "请输入";
    for (int n = 1; n <= 300; ++n) {
        c[key("game655_ask_%d", n)] = "第" + std::to_string(n) + "题？";
        c[key("game655_answerA_%d", n)] = "甲";
        c[key("game655_answerB_%d", n)] = "乙";
        c[key("game655_answerC_%d", n)] = "丙";
        c[key("game655_answerD_%d", n)] = "丁";
        // The right answers run 1, 2, 3, 4, 1 and so on, which makes 75 of each over 300 questions
        // and satisfies the rule that they be spread evenly.
        c[key("game655_right_%d", n)] = std::to_string((n - 1) % 4 + 1);
    }
    for (int level = 1; level <= 140; ++level) {
        // The two full-width blanks in the sentence have to agree with the answer count of 2 set
        // on the next line.
        c[key("game656_q_%d", level)] = "床前明月光，疑是地上＿＿。";
        c[key("game656_an_%d", level)] = "2";
        c[key("game656_af_%d_%d", level, 1)] = "白";
        c[key("game656_af_%d_%d", level, 2)] = "霜";
        c[key("game656_sn_%d", level)] = "4";
        // Both answer characters, 白 and 霜, have to be among these, and their number has to match
        // the count of 4 above.
        const char* candidates[] = {"雪", "霜", "白", "冰"};
        for (int i = 1; i <= 4; ++i) c[key("game656_sf_%d_%d", level, i)] = candidates[i - 1];
    }
    // Idiom g spells character set g mod 30 in its (g / 30)-th ordering: all 615 differ, and the
    // at most 15 consecutive idioms of a level use different sets, so they share no character.
    const std::u32string pool = U"一二三四五六七八九十百千万上下左右前后东西南北中大小多少天地人山水火木金土日月星云风雨雪花草树鸟鱼虫马牛羊猪狗猫鸡鸭春夏秋冬红黄蓝绿白黑青紫长短高低远近新旧早晚开关出入来去心手口目耳头足身文字书画笔纸歌舞琴棋诗词米面饭菜茶酒油盐河江湖海桥路";
    for (int g = 0; g < 615; ++g) {
        // The 30 sets of four use up the 120 characters of the pool. Idiom 31 takes set 1, which
        // is 五六七八, and is reordered once.
        std::u32string idiom = pool.substr(4 * (g % 30), 4);
        // At most 20 steps are made, for idiom 614. Four different characters have 24 orderings,
        // so the sequence doesn't come round to an earlier one.
        for (int p = 0; p < g / 30; ++p) std::next_permutation(idiom.begin(), idiom.end());
        // Font ids count from 1 and run on across idioms: idiom 0 fills ids 1 to 4, idiom 614
        // fills 2457 to 2460.
        for (int j = 0; j < 4; ++j) c[key("game657_font_%d", 4 * g + j + 1)] = utf8(idiom[j]);
    }
    // Six consecutive items share a group, which leaves one to spare above the minimum of five.
    // Items 1 to 6 are in 组0 and item 7 opens 组1.
    for (int n = 1; n <= 336; ++n)
        c[key("game658_obj_%d", n)] = "物" + std::to_string(n) + "|组" + std::to_string((n - 1) / 6);
    return c;
}

// The returned function refers to the catalogue instead of copying it, so the catalogue has to
// live as long as the lookup is used. A missing key gives nullopt, which the rules tell apart from
// an empty text.
lint::Lookup lookupOf(const Catalogue& catalogue) {
    return [&catalogue](const std::string& k) -> std::optional<std::string> {
        auto it = catalogue.find(k);
        if (it == catalogue.end()) return std::nullopt;
        return it->second;
    };
}

// Runs the catalogue rules into one report. Pictures need no disk here: a file counts as present
// unless its name is in missingFiles.
lint::Report checkCatalogue(const Catalogue& catalogue, const std::set<std::string>& missingFiles = {}) {
    lint::Report report;
    lint::Lookup lookup = lookupOf(catalogue);
    lint::checkShellTexts(lookup, lint::labelTextFits, report);
    lint::checkPlatformQuiz(lookup, lint::labelTextFits, report);
    lint::checkFillIn(lookup, lint::labelTextFits, report);
    lint::checkIdiomBoard(lookup, report);
    lint::checkPictureQuiz(lookup, [&](const std::string& f) { return !missingFiles.count(f); }, report);
    return report;
}

// Joins the fault lines with a line feed after each, so an empty string means that there was no
// fault. The exact comparisons further down rely on this.
std::string allLines(const lint::Report& report) {
    std::string out;
    for (const lint::Fault& fault : report.faults()) out += fault.line() + "\n";
    return out;
}

TEST(ContentLintRules, ValidCatalogueHasNoFault) {
    lint::Report report = checkCatalogue(validCatalogue());
    EXPECT_TRUE(report.clean()) << allLines(report);
}

// The expected ids tie the level table to the catalogue. Level 1 covers ids 1 to 12, which is
// three idioms of four characters. For level 45 the first id plus four per idiom, less one, must
// land on 2460, the last of 615 idioms.
TEST(ContentLintRules, IdiomLevelTableMatchesTheBoard) {
    EXPECT_EQ(lint::firstFontIdOfLevel(1), 1);
    EXPECT_EQ(lint::firstFontIdOfLevel(2), 13);
    EXPECT_EQ(lint::firstFontIdOfLevel(4), 61);
    EXPECT_EQ(lint::firstFontIdOfLevel(7), 169);
    EXPECT_EQ(lint::firstFontIdOfLevel(11), 361);
    EXPECT_EQ(lint::firstFontIdOfLevel(45) + 4 * lint::idiomsOfLevel(45) - 1, 2460);
}

struct BrokenCase {
    const char* name;
    std::function<void(Catalogue&)> breakIt;
    const char* expectedLine;  // a fault line that must be reported (a substring of it)
};

class ContentLintBroken : public ::testing::TestWithParam<BrokenCase> {};

// Looks for the expected line anywhere in the report. Other faults may stand beside it, because
// one change can break more than one rule: moving two items to a new group also shrinks the group
// they left.
TEST_P(ContentLintBroken, ReportsTheFault) {
    Catalogue catalogue = validCatalogue();
    GetParam().breakIt(catalogue);
    lint::Report report = checkCatalogue(catalogue);
    EXPECT_NE(allLines(report).find(GetParam().expectedLine), std::string::npos)
        << "expected: " << GetParam().expectedLine << "\ngot:\n" << allLines(report);
}

// Each entry changes a fresh valid catalogue, so the cases don't affect one another. Ids are
// chosen to fit the generated data: font ids 2401 to 2404 are idiom 600, and overwriting them with
// ids 1 to 4 repeats 一二三四. Item 8 takes the text of item 7, because both belong to 组1.
const BrokenCase kBrokenCases[] = {
    {"MissingShellText", [](Catalogue& c) { c.erase("loading"); }, "strings.plist: loading: missing"},
    {"ConsentBodyTooLong", [](Catalogue& c) { c["yszc_yyxy_content"] = std::string(900, 'y'); },
     "strings.plist: yszc_yyxy_content: text does not fit its label (690 x 500 at size 38)"},
    {"SecondBodyTooLong", [](Catalogue& c) { c["second_yszc_yyxy_content"] = c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"] + c["yszc_yyxy_title"]; },
     "strings.plist: second_yszc_yyxy_content: text does not fit"},
    {"LinkLineWrong", [](Catalogue& c) { c["yhxy_title"] = "《用户须知》"; }, "the link line reads \"点击查看《隐私政策》及《用户须知》\""},
    {"InvalidUtf8", [](Catalogue& c) { c["please_input"] = "\xE8\xAF"; }, "strings.plist: please_input: not valid UTF-8"},
    {"ReplacementCharacter", [](Catalogue& c) { c["game655_ask_4"] = "\xEF\xBF\xBD?"; }, "game655_ask_4: holds the replacement character"},
    {"TraditionalCharacter", [](Catalogue& c) { c["game655_answerB_5"] = "疑是地上霜，舉頭望明月"; },
     "strings.plist: game655_answerB_5: holds the traditional character 舉 (simplified: 举)"},
    {"TraditionalCandidate", [](Catalogue& c) { c["game656_sf_3_1"] = "鄉"; }, "game656_sf_3_1: holds the traditional character 鄉"},
    {"EmptyQuestion", [](Catalogue& c) { c["game655_ask_12"] = ""; }, "strings.plist: game655_ask_12: empty text"},
    {"RepeatedAnswer", [](Catalogue& c) { c["game655_answerB_7"] = c["game655_answerA_7"]; },
     "strings.plist: game655_answerA_7: the four answers are not all different"},
    {"RightOutOfRange", [](Catalogue& c) { c["game655_right_3"] = "5"; },
     "strings.plist: game655_right_3: must be an integer from 1 to 4, is \"5\""},
    {"RightNotANumber", [](Catalogue& c) { c["game655_right_8"] = "B"; }, "game655_right_8: must be an integer from 1 to 4, is \"B\""},
    {"RightAlwaysA", [](Catalogue& c) { for (int n = 1; n <= 300; ++n) c[key("game655_right_%d", n)] = "1"; },
     "strings.plist: game655_right_*: right answers are A 300, B 0, C 0, D 0; spread them evenly"},
    {"AnswerTooLong", [](Catalogue& c) { c["game655_answerC_9"] = "一二三四五六七八九"; }, "game655_answerC_9: answer of 9 characters overflows its plate"},
    {"QuestionMissing", [](Catalogue& c) { c.erase("game655_answerD_300"); }, "strings.plist: game655_answerD_300: missing"},
    {"AnswerCountTooBig", [](Catalogue& c) { c["game656_an_5"] = "5"; }, "game656_an_5: must be an integer from 1 to 4, is \"5\""},
    {"CandidateCountTooBig", [](Catalogue& c) { c["game656_sn_6"] = "22"; }, "game656_sn_6: must be an integer from 1 to 21, is \"22\""},
    {"AnswerNotACandidate", [](Catalogue& c) { c["game656_af_7_1"] = "月"; },
     "strings.plist: game656_af_7_1: answer character \"月\" is not among the candidates"},
    {"CandidateOfTwoCharacters", [](Catalogue& c) { c["game656_sf_8_2"] = "白霜"; }, "game656_sf_8_2: must be exactly one Chinese character"},
    {"MissingCandidate", [](Catalogue& c) { c.erase("game656_sf_9_4"); }, "strings.plist: game656_sf_9_4: missing"},
    {"BlanksDoNotMatchAnswer", [](Catalogue& c) { c["game656_q_10"] = "床前明月光，疑是地上＿。"; },
     "game656_q_10: shows 1 blanks (＿) for an answer of 2 characters"},
    {"MissingAnswerCharacter", [](Catalogue& c) { c.erase("game656_af_140_2"); }, "strings.plist: game656_af_140_2: missing"},
    {"IdiomFontNotChinese", [](Catalogue& c) { c["game657_font_100"] = "A"; }, "game657_font_100: must be exactly one Chinese character"},
    {"IdiomRepeated", [](Catalogue& c) { for (int j = 0; j < 4; ++j) c[key("game657_font_%d", 2401 + j)] = c[key("game657_font_%d", 1 + j)]; },
     "game657_font_2401: idiom 一二三四 already used at font id 1"},
    {"IdiomsOfALevelShareACharacter", [](Catalogue& c) { c["game657_font_18"] = c["game657_font_13"]; },
     "game657_font_17: idiom"},
    {"IdiomFontMissing", [](Catalogue& c) { c.erase("game657_font_2460"); }, "strings.plist: game657_font_2460: missing"},
    {"ItemWithoutBar", [](Catalogue& c) { c["game658_obj_10"] = "苹果"; }, "game658_obj_10: must be \"text|group\" with both parts, is \"苹果\""},
    {"ItemNull", [](Catalogue& c) { c["game658_obj_11"] = "null"; }, "game658_obj_11: must be \"text|group\""},
    {"ItemWithoutGroup", [](Catalogue& c) { c["game658_obj_12"] = "苹果|"; }, "game658_obj_12: must be \"text|group\""},
    {"GroupTooSmall", [](Catalogue& c) { c["game658_obj_1"] = "甲|小组"; c["game658_obj_2"] = "乙|小组"; },
     "strings.plist: game658_obj_1: group \"小组\" has 2 items, needs at least 5"},
    {"ItemTextTooLong", [](Catalogue& c) { c["game658_obj_13"] = "一二三四五六七八九|组2"; },
     "game658_obj_13: text of 9 characters is too long for the screen (at most 8)"},
    {"TextTwiceInAGroup", [](Catalogue& c) { c["game658_obj_8"] = "物7|组1"; }, "game658_obj_8: text \"物7\" occurs twice in group \"组1\""},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(ContentCases, ContentLintBroken, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentLintRules, IdiomSharingNamesBothIdioms) {
    Catalogue catalogue = validCatalogue();
    catalogue["game657_font_18"] = catalogue["game657_font_13"];  // level 2: idioms at 13 and 17
    std::string lines = allLines(checkCatalogue(catalogue));
    // The fault is reported at the later idiom, whose second character is font id 18, and names
    // the earlier one it clashes with.
    EXPECT_NE(lines.find("game657_font_17: idiom " + catalogue["game657_font_17"]), std::string::npos) << lines;
    EXPECT_NE(lines.find("with the idiom at font id 13 of level 2"), std::string::npos) << lines;
}

TEST(ContentLintRules, MissingPictureIsReportedByFileName) {
    std::string lines = allLines(checkCatalogue(validCatalogue(), {"game658_pic20.png"}));
    // The exact comparison also proves that one missing picture causes no further fault.
    EXPECT_EQ(lines, "game658_pic20.png: game658_obj_20: picture file missing from the package\n");
}

TEST(ContentLintRules, TextFitFollowsTheLabelLayout) {
    const std::string line = "本游戏只在设备上保存进度";  // twelve characters: one line at size 38 in 690 points
    // Twelve characters of about 38 points come to 456, inside the width of 690. Twice the text
    // needs about 912 and has to wrap.
    EXPECT_TRUE(lint::labelTextFits(line, 38, 690, 60));
    EXPECT_FALSE(lint::labelTextFits(line + line, 38, 690, 60));  // wraps onto a second line
    EXPECT_FALSE(lint::labelTextFits(line + "\n" + line, 38, 690, 60));
    // The same two lines pass once the label is tall enough, which shows that the height was what
    // failed before.
    EXPECT_TRUE(lint::labelTextFits(line + "\n" + line, 38, 690, 200));
}

// ---------------------------------------------------------------- level maps

eng::TmxMap validMap() {
    // Builds the smallest map that passes the level rules; the map cases below damage one part of
    // it. The roads layer comes first and the eats layer second, and the cases reach them by these
    // indexes.
    eng::TmxMap map;
    map.width = 80, map.height = 40, map.tileWidth = 40, map.tileHeight = 40;
    map.tilesets.push_back({});
    map.tilesets.back().name = "tiles";
    map.tilesets.back().image = "game655_tiles.png";
    for (const char* name : {"roads", "eats"}) {
        eng::TmxLayer layer;
        layer.name = name;
        layer.width = 80, layer.height = 40;
        // Tiles are stored row by row, so the tile at a row and column has index row * 80 +
        // column. Gid 0 is an empty cell.
        layer.gids.assign(80 * 40, 0);
        map.layers.push_back(layer);
    }
    // Row 39 is the bottom row, filled across its full width.
    for (int i = 0; i < 80; ++i) map.layers[0].gids[39 * 80 + i] = 1;
    // Twenty question tiles in row 30, three columns apart: columns 5, 8 and so on up to 62.
    for (int i = 0; i < 20; ++i) map.layers[1].gids[30 * 80 + 3 * i + 5] = 2;
    eng::TmxObjectGroup objects;
    objects.name = "objs";
    objects.objects.push_back({});
    objects.objects.back().name = "door";
    map.objectGroups.push_back(objects);
    return map;
}

struct MapCase {
    const char* name;
    std::function<void(eng::TmxMap&)> breakIt;
    const char* expectedLine;
};

class ContentLintMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(ContentLintMap, ReportsTheFault) {
    eng::TmxMap map = validMap();
    GetParam().breakIt(map);
    lint::Report report;
    // The file test knows only the tileset picture, so renaming the image in the map is enough to
    // make it missing.
    lint::checkLevelMap(map, "game655_gate2.tmx", [](const std::string& f) { return f == "game655_tiles.png"; }, report);
    std::string lines = allLines(report);
    // An empty expectation means that the map must pass. It needs its own branch, since searching
    // for an empty string always succeeds and would check nothing.
    if (std::string(GetParam().expectedLine).empty())
        EXPECT_TRUE(report.clean()) << lines;
    else
        EXPECT_NE(lines.find(GetParam().expectedLine), std::string::npos) << lines;
}

// The question cases sit on both sides of the required count. Clearing column 5 of row 30 removes
// the first of the twenty, and setting the top left cell adds one. That cell gets gid 7 instead of
// 2, so the count can't depend on one particular gid.
const MapCase kMapCases[] = {
    {"Valid", [](eng::TmxMap&) {}, ""},
    {"WrongTileSize", [](eng::TmxMap& m) { m.tileWidth = 32; }, "game655_gate2.tmx: tilewidth: tiles are 32 x 40, expected 40 x 40"},
    {"WrongMapSize", [](eng::TmxMap& m) { m.width = 60; }, "game655_gate2.tmx: width: map is 60 x 40 tiles, expected 80 x 40"},
    {"NoEatsLayer", [](eng::TmxMap& m) { m.layers.pop_back(); }, "game655_gate2.tmx: eats: tile layer missing"},
    {"RoadsLayerSmaller", [](eng::TmxMap& m) { m.layers[0].height = 30; }, "game655_gate2.tmx: roads: layer is 80 x 30 tiles, expected 80 x 40"},
    {"NineteenQuestions", [](eng::TmxMap& m) { m.layers[1].gids[30 * 80 + 5] = 0; }, "game655_gate2.tmx: eats: 19 question tiles, expected 20"},
    {"TwentyOneQuestions", [](eng::TmxMap& m) { m.layers[1].gids[0] = 7; }, "game655_gate2.tmx: eats: 21 question tiles, expected 20"},
    {"NoObjectGroup", [](eng::TmxMap& m) { m.objectGroups.clear(); }, "game655_gate2.tmx: objs: object group missing"},
    {"NoDoor", [](eng::TmxMap& m) { m.objectGroups[0].objects[0].name = "exit"; }, "game655_gate2.tmx: objs: no object named \"door\""},
    {"TilesetPictureMissing", [](eng::TmxMap& m) { m.tilesets[0].image = "ground.png"; },
     "game655_gate2.tmx: tileset tiles: picture ground.png missing from the package"},
};

INSTANTIATE_TEST_SUITE_P(ContentCases, ContentLintMap, ::testing::ValuesIn(kMapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text mixes a header, a blank line, a carriage return and a commented-out file name. Only the
// name that is really listed and absent may be reported, without the carriage return in it.
TEST(ContentLintRules, ManifestListsMissingFilesOnly) {
    lint::Report report;
    lint::checkManifest("# file\tsource\nmenubg.png\tdrawn\n\nef_btn.mp3\tsynth\r\n#game_gate.png\n",
                        "media_manifest.tsv", [](const std::string& f) { return f == "menubg.png"; }, report);
    EXPECT_EQ(allLines(report), "ef_btn.mp3: media_manifest.tsv: listed in the media manifest but missing\n");
}

// ---------------------------------------------------------------- whole packages on disk

std::string xmlEscape(const std::string& text) {
    // Works through the text once, so the ampersands it writes are not escaped again. Going byte
    // by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes.
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

void writeFile(const fs::path& path, const std::string& text) {
    // Opening the stream empties an existing file, which lets a test overwrite a valid file with a
    // broken one.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void writePlist(const fs::path& path, const Catalogue& catalogue) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : catalogue) {
        // These counts and answer numbers are written as plist integers and the other values as
        // strings, so the loader has to deliver both kinds as text for the rules to pass.
        bool number = k.rfind("game655_right_", 0) == 0 || k.rfind("game656_an_", 0) == 0 || k.rfind("game656_sn_", 0) == 0;
        xml += "\t<key>" + xmlEscape(k) + "</key>\n";
        xml += number ? "\t<integer>" + v + "</integer>\n" : "\t<string>" + xmlEscape(v) + "</string>\n";
    }
    writeFile(path, xml + "</dict>\n</plist>\n");
}

// Writes a level map as TMX text with the given number of question tiles. They go into every third
// column of row 30, which has room for 27, so a larger number would be cut off there.
std::string tmxText(int questionTiles) {
    std::string roads, eats;
    int placed = 0;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 80; ++column) {
            // The very last cell gets no comma, as one would start an extra value in the CSV data.
            bool last = row == 39 && column == 79;
            roads += std::string(row == 39 ? "1" : "0") + (last ? "" : ",");
            bool question = row == 30 && column % 3 == 0 && placed < questionTiles;
            // Adds 1 for a question tile and 0 otherwise; the condition above stops placing once
            // the count is reached. With 20 tiles the last one is in column 57.
            placed += question;
            eats += std::string(question ? "2" : "0") + (last ? "" : ",");
        }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"80\" height=\"40\" "
           "tilewidth=\"40\" tileheight=\"40\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"2\">\n"
           " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"40\" tileheight=\"40\" tilecount=\"4\" columns=\"2\">\n"
           "  <image source=\"game655_tiles.png\" width=\"80\" height=\"80\"/>\n </tileset>\n"
           " <layer id=\"1\" name=\"roads\" width=\"80\" height=\"40\"><data encoding=\"csv\">" + roads + "</data></layer>\n"
           " <layer id=\"2\" name=\"eats\" width=\"80\" height=\"40\"><data encoding=\"csv\">" + eats + "</data></layer>\n"
           " <objectgroup id=\"3\" name=\"objs\">\n  <object id=\"1\" name=\"door\" x=\"3000\" y=\"1400\" width=\"80\" height=\"120\"/>\n"
           " </objectgroup>\n</map>\n";
}

class ContentLintPackage : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        dir_ = fs::temp_directory_path() / ("pellorin-lint-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an aborted run under the same name would change the result, so the
        // directory starts empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writePlist(dir_ / "strings.plist", validCatalogue());
        for (int level = 1; level <= 15; ++level) writeFile(dir_ / key("game655_gate%d.tmx", level), tmxText(20));
        // The pictures are empty files, which is enough because the checker looks only at whether
        // they exist.
        writeFile(dir_ / "game655_tiles.png", "");
        for (int n = 1; n <= 336; ++n) writeFile(dir_ / key("game658_pic%d.png", n), "");
    }
    // Also runs after a failed assertion, so the directory doesn't stay behind.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the whole checker on the directory and returns its report as text. With the default
    // argument no manifest is named.
    std::string check(const std::string& manifest = "") {
        lint::Report report;
        lint::checkPackage(dir_.string(), manifest, lint::labelTextFits, report);
        return allLines(report);
    }

    fs::path dir_;
};

TEST_F(ContentLintPackage, ValidPackagePasses) { EXPECT_EQ(check(), ""); }

TEST_F(ContentLintPackage, BrokenFilesAreFaults) {
    // The string element is never closed, so the catalogue as a whole can't be loaded. The map
    // faults are expected all the same: one unreadable file must not end the check.
    writeFile(dir_ / "strings.plist", "<plist><dict><key>loading</key><string>加载</dict></plist>");
    fs::remove(dir_ / "game655_gate3.tmx");
    writeFile(dir_ / "game655_gate4.tmx", tmxText(18));
    // A tag cut off in the middle of an attribute, which makes this a parse fault, unlike the
    // missing map 3 and the readable but short map 4.
    writeFile(dir_ / "game655_gate5.tmx", "<map width=");
    std::string lines = check();
    EXPECT_NE(lines.find("strings.plist: -: cannot be loaded: "), std::string::npos) << lines;
    EXPECT_NE(lines.find("game655_gate3.tmx: -: level map missing from the package"), std::string::npos) << lines;
    EXPECT_NE(lines.find("game655_gate4.tmx: eats: 18 question tiles, expected 20"), std::string::npos) << lines;
    EXPECT_NE(lines.find("game655_gate5.tmx: -: cannot be parsed: "), std::string::npos) << lines;
}

TEST_F(ContentLintPackage, ManifestIsCheckedOnlyWhenItExists) {
    fs::path manifest = dir_ / "media_manifest.tsv";
    // The path is passed but the file isn't there yet, and that is no fault. The same call after
    // the file is written has to report its missing picture.
    EXPECT_EQ(check(manifest.string()), "");
    writeFile(manifest, "# file\tkind\nmenubg.png\tpicture\n");
    EXPECT_EQ(check(manifest.string()), "menubg.png: media_manifest.tsv: listed in the media manifest but missing\n");
}

TEST_F(ContentLintPackage, CommandPrintsFaultsAndExitStatus) {
    // The command comes from the environment, so the test fails when it is run without
    // PELLORIN_LINT set.
    const char* lintCommand = std::getenv("PELLORIN_LINT");
    ASSERT_NE(lintCommand, nullptr);
    // Both output files land inside the checked directory, and the shell creates them before the
    // checker starts. The first run still has to succeed with them there.
    std::string run = std::string(lintCommand) + " " + dir_.string() + " > " + (dir_ / "out.txt").string() + " 2> " + (dir_ / "err.txt").string();
    EXPECT_EQ(std::system(run.c_str()), 0);
    fs::remove(dir_ / "game658_pic7.png");
    // The second run reuses the command line, and the redirection empties out.txt first, so the
    // line read below belongs to this run. Faults are expected on standard output with exit status
    // 1.
    int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(dir_ / "out.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "game658_pic7.png: game658_obj_7: picture file missing from the package");
}

}  // namespace
