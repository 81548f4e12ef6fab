/*
 * Parses script text into a list of commands, a line at a time. Each line is trimmed and split
 * into words; the first word selects the command and the rules for its arguments. Parsing stops at
 * the first bad line, and each command keeps its line number so that failures during the run can
 * point back to it.
 */
#include "tools/headless/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace headless {
namespace {

// Removing '\r' lets scripts with Windows line ends parse the same way. Spaces inside the text are
// kept.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole word must be a finite number: "1.5s" fails because strtod stops at 's', "1e999"
// because it overflows, and "inf" on the final check.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool parseCoord(const std::string& word, Coord& out) {
    std::string w = word;
    // "50%" gives the value 50 with percent set. A lone "%" becomes an empty word, which
    // parseNumber refuses.
    out.percent = !w.empty() && w.back() == '%';
    if (out.percent) w.pop_back();
    double v = 0;
    if (!parseNumber(w, v)) return false;
    out.value = float(v);
    return true;
}

// Goes through double, which holds every 32-bit integer exactly, so the range check comes before
// the cast. "3.0" is accepted as 3, and "3.5" is refused.
bool parseInt(const std::string& word, int& out) {
    double v = 0;
    if (!parseNumber(word, v) || v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) return false;
    out = int(v);
    return true;
}

// The rest of the line after the command word, as one text (so it may hold spaces).
std::string restAfter(const std::string& line, const std::string& word) {
    // The line is already trimmed and starts with the command word, so find() returns 0. For "type
    // a # b" the result is "a # b".
    return trim(line.substr(line.find(word) + word.size()));
}

}  // namespace

bool parseScript(const std::string& source, std::vector<Command>& out, std::string& error) {
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // '#' starts a comment, except inside a text argument that holds it (tap-text, type).
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        std::vector<std::string> args;
        for (std::string a; words >> a;) args.push_back(a);
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return false;
        };
        // Drops everything from the first word that begins with '#': "tap 10 20 # start" keeps 10
        // and 20. A '#' later in a word, as in "a#b", is part of that word.
        auto stripComment = [&]() {
            std::vector<std::string> kept;
            for (auto& a : args) {
                if (!a.empty() && a[0] == '#') break;
                kept.push_back(a);
            }
            args = kept;
        };
        Command c;
        c.line = lineNo;
        if (word == "wait") {
            stripComment();
            // The size test comes first, so args[0] is read only when it exists; the other
            // commands rely on the same order.
            if (args.size() != 1 || !parseNumber(args[0], c.seconds) || c.seconds < 0) return bad("wait takes seconds >= 0");
            c.op = Op::Wait;
        } else if (word == "tap" || word == "down" || word == "move" || word == "up") {
            stripComment();
            if (args.size() != 2 || !parseCoord(args[0], c.x) || !parseCoord(args[1], c.y))
                return bad(word + " takes X Y (points, or percent with %)");
            c.op = word == "tap" ? Op::Tap : word == "down" ? Op::Down : word == "move" ? Op::Move : Op::Up;
        } else if (word == "tap-picture") {
            stripComment();
            // The name is a single word, so a picture name with spaces cannot be given. Without N
            // the number stays at its default of 1.
            if (args.empty() || args.size() > 2) return bad("tap-picture takes NAME [N]");
            c.text = args[0];
            if (args.size() == 2 && (!parseInt(args[1], c.number) || c.number < 1)) return bad("N must be 1 or more");
            c.op = Op::TapPicture;
        } else if (word == "tap-text") {
            c.text = restAfter(line, word);
            if (c.text.empty()) return bad("tap-text takes TEXT");
            c.op = Op::TapText;
        } else if (word == "key") {
            stripComment();
            if (args.size() != 1 || args[0] != "back") return bad("only 'key back' is known");
            c.op = Op::KeyBack;
        } else if (word == "type") {
            c.text = restAfter(line, word);
            c.op = Op::Type;
        } else if (word == "store") {
            stripComment();
            if (args.size() != 2 || !parseInt(args[1], c.number)) return bad("store takes KEY INTEGER");
            c.text = args[0];
            c.op = Op::Store;
        } else if (word == "dump") {
            c.op = Op::Dump;
        } else {
            return bad("unknown command '" + word + "'");
        }
        // Commands are appended as they parse, so after a failure out still holds those from
        // before the bad line.
        out.push_back(c);
    }
    return true;
}

}  // namespace headless
