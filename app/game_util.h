#pragma once
// The process-wide sound flag and the two sound calls every scene makes through it.

#include <string>

class GameUtil {
public:
    // True at every launch and never stored; only the main menu's sound button toggles it.
    static bool isSoundOpen;
};

namespace game {

// Plays an effect once (pitch 1, pan 0, gain 1), only while the sound flag is on.
void playEffect(const std::string& file);

// A scene's music at build time: while the sound flag is on, stops the music that plays and
// starts `file` looped; with the flag off it does nothing (the running music is left alone).
void startSceneMusic(const std::string& file);

}  // namespace game
