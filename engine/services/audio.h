#pragma once
// Simple audio: one looping background music and short effects. A missing or undecodable file
// is silence; a machine without an audio device plays silently.

#include <string>

namespace eng {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // Stops the music; its data stays loaded for a quick restart.
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    // Plays an effect once (or looped); returns an id (0 when nothing plays).
    virtual int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace eng
