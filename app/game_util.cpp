/*
 * Plays effects and scene music through the engine's audio, each call checking the shared sound
 * flag first.
 */
#include "app/game_util.h"

#include "engine/runtime/engine.h"
#include "engine/services/audio.h"

bool GameUtil::isSoundOpen = true;

namespace game {

void playEffect(const std::string& file) {
    if (!GameUtil::isSoundOpen) return;
    eng::engine().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void startSceneMusic(const std::string& file) {
    // The flag is read only at this moment; clearing it later does not stop music already playing.
    if (!GameUtil::isSoundOpen) return;
    eng::Audio& audio = eng::engine().audio();
    if (audio.isMusicPlaying()) audio.stopMusic();
    audio.playMusic(file, true);
}

}  // namespace game
