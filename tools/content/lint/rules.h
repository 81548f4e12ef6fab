#pragma once
// The content rules of a game package, one check per family of catalogue keys or files.
// Each check adds one Fault per problem it finds and never stops early, so one run lists them all.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
struct TmxMap;
}

namespace lint {

struct Fault {
    std::string file, key, message;
    std::string line() const;  // "FILE: KEY: message"
};

class Report {
public:
    void add(std::string file, std::string key, std::string message);
    const std::vector<Fault>& faults() const { return faults_; }
    bool clean() const { return faults_.empty(); }

private:
    std::vector<Fault> faults_;
};

// A catalogue value as text (an <integer> as its decimal text); nullopt for a missing key.
using Lookup = std::function<std::optional<std::string>(const std::string& key)>;
// Whether text fits a label box (width × height points) at a font size.
using TextFits = std::function<bool(const std::string& text, float fontSize, float width, float height)>;
// Whether the package holds a file of that bare name.
using FileExists = std::function<bool(const std::string& file)>;

inline constexpr const char* kCatalogueFile = "strings.plist";
inline constexpr int kQuizLevels = 15, kQuestionsPerLevel = 20;
inline constexpr int kFillLevels = 140, kMaxAnswerChars = 4, kMaxCandidates = 21;
inline constexpr int kIdiomLevels = 45;
inline constexpr int kPictureItems = 336, kMinGroupSize = 5;
inline constexpr int kMaxItemTextChars = 8;     // the picture quiz's text line between the pictures and buttons
inline constexpr int kMaxAnswerPlateChars = 8;  // what an answer plate of game 655 shows in one line
inline constexpr const char* kBlank = "＿";    // marks an answer slot in a fill-in question

// Idioms of an idiom-board level (3 to 15), and the first font id of the level.
int idiomsOfLevel(int level);
int firstFontIdOfLevel(int level);

void checkShellTexts(const Lookup& catalogue, const TextFits& fits, Report& report);
void checkPlatformQuiz(const Lookup& catalogue, const TextFits& fits, Report& report);
void checkFillIn(const Lookup& catalogue, const TextFits& fits, Report& report);
void checkIdiomBoard(const Lookup& catalogue, Report& report);
void checkPictureQuiz(const Lookup& catalogue, const FileExists& exists, Report& report);
// One platform-game level map: size, tiles, layers, the door, the tileset pictures.
void checkLevelMap(const eng::TmxMap& map, const std::string& file, const FileExists& exists, Report& report);
// Every file named in the first column of the media manifest (lines with # are comments).
void checkManifest(const std::string& manifestText, const std::string& manifestName, const FileExists& exists,
                   Report& report);

}  // namespace lint
