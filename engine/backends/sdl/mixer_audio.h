#pragma once
// eng::Audio on SDL2_mixer: one looping music and effects on their own channels (16). Files are
// found by bare name in the engine's package. Effects are decoded once and kept by name; the
// last music stays loaded for a quick restart. A missing or undecodable file is silence; when no
// audio device opens, everything plays silently. Pitch is not supported (played at 1.0).

#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/services/audio.h"

namespace eng::sdl {

class MixerAudio : public Audio {
public:
    static constexpr int kEffectChannels = 16;
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool hasDevice() const { return open_; }
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) override;
    void preloadEffect(const std::string& file) override;
    void stopAllEffects() override;

private:
    Mix_Chunk* effect(const std::string& file);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> effects_;  // null entries remember files that failed
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    float musicVolume_ = 1.0f;
};

}  // namespace eng::sdl
