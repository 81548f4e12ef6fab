#pragma once
// The headless driver's script language: one command a line, '#' starts a comment.
//   wait S | tap X Y | tap X% Y% | down X Y | move X Y | up X Y | tap-picture NAME [N]
//   tap-text TEXT | key back | type TEXT | store KEY VALUE | dump

#include <string>
#include <vector>

namespace headless {

enum class Op { Wait, Tap, Down, Move, Up, TapPicture, TapText, KeyBack, Type, Store, Dump };

struct Coord {
    float value = 0;
    bool percent = false;  // of the window size
};

struct Command {
    Op op = Op::Dump;
    int line = 0;
    double seconds = 0;    // wait
    Coord x, y;            // tap, down, move, up
    std::string text;      // tap-picture name, tap-text, type, store key
    int number = 1;        // tap-picture N (1-based), store value
};

// Parses a whole script; on a bad line returns false with "line N: what is wrong" in error.
bool parseScript(const std::string& source, std::vector<Command>& out, std::string& error);

}  // namespace headless
