/*
 * Opens a built package and turns its contents into the callbacks, parsed maps and plain text that
 * the rules work on. The catalogue comes first, then the level maps by number, then the manifest,
 * and all of them append to the same report. A part that cannot be loaded costs its own checks
 * while the rest still run.
 */
#include "tools/content/lint/check_package.h"

#include <fstream>
#include <sstream>

#include "engine/data/catalogue.h"
#include "engine/data/tmx.h"
#include "engine/resources/package.h"
#include "engine/resources/text.h"
#include "engine/scene/label.h"

namespace lint {

bool labelTextFits(const std::string& text, float fontSize, float width, float height) {
    eng::TextLayout layout = eng::TextService::instance().layout(text, "Arial", fontSize, eng::Size(width, height),
                                                                 eng::HAlign::Left, eng::VAlign::Top);
    // The box width has already shaped the wrapping, so height is what remains to compare: three
    // lines of height 50 need 150, which fits a box 150 high but not one of 149.
    return layout.lineHeight * static_cast<float>(layout.lines.size()) <= height;
}

void checkPackage(const std::string& packageDir, const std::string& manifestPath, const TextFits& fits,
                  Report& report) {
    eng::Package package;
    package.setRoot(packageDir);
    FileExists exists = [&package](const std::string& file) { return package.exists(file); };

    eng::Catalogue catalogue;
    eng::PlistError plistError;
    // Without a catalogue each key would be reported as missing, so one fault stands in for all
    // the text checks.
    if (!catalogue.loadFromPackage(package, kCatalogueFile, plistError)) {
        report.add(kCatalogueFile, "-", "cannot be loaded: " + plistError.text());
    } else {
        Lookup lookup = [&catalogue](const std::string& key) -> std::optional<std::string> {
            // Absence is tested apart from the value, so the rules can tell a missing key from an
            // empty text.
            if (!catalogue.has(key)) return std::nullopt;
            return catalogue.text(key);
        };
        checkShellTexts(lookup, fits, report);
        checkPlatformQuiz(lookup, fits, report);
        checkFillIn(lookup, fits, report);
        checkIdiomBoard(lookup, report);
        checkPictureQuiz(lookup, exists, report);
    }

    for (int level = 1; level <= kQuizLevels; ++level) {
        const std::string file = "game655_gate" + std::to_string(level) + ".tmx";
        std::string xml;
        if (!package.read(file, xml)) {
            report.add(file, "-", "level map missing from the package");
            continue;
        }
        eng::TmxMap map;
        eng::TmxError tmxError;
        // Lets the parser fetch tilesets by name from the same package as the map.
        auto readTileset = [&package](const std::string& name, std::string& text) { return package.read(name, text); };
        if (!eng::parseTmx(xml, file, map, tmxError, readTileset)) {
            report.add(file, "-", "cannot be parsed: " + tmxError.text());
            continue;
        }
        checkLevelMap(map, file, exists, report);
    }

    if (!manifestPath.empty()) {
        std::ifstream in(manifestPath, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            // For a bare name find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
            // whole string.
            std::string name = manifestPath.substr(manifestPath.find_last_of('/') + 1);
            checkManifest(text.str(), name, exists, report);
        }
    }
}

}  // namespace lint
