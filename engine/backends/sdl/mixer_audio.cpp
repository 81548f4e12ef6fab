/*
 * Playback hangs on open_: it turns true only once SDL audio and the mixer device are both up, and
 * without it the calls load and play nothing. Names are resolved through the engine's package;
 * music then goes into a single slot, replaced when the file changes, while effects go into a
 * cache that lives until the destructor. Music volume is kept as a fraction and converted to the
 * mixer's scale when applied.
 */
#include "engine/backends/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/resources/package.h"
#include "engine/runtime/engine.h"

namespace eng::sdl {

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kEffectChannels);
}

// Playback stops and the sounds are freed before the device closes, so the mixer is not left
// playing freed data.
MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // A file that failed to load leaves music_ null, so it is looked up again on each call; the
    // same loaded file just restarts.
    if (file != musicFile_ || !music_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_ = file;
        const std::string path = engine().package().path(file);
        if (!path.empty()) music_ = Mix_LoadMUS(path.c_str());
    }
    if (!music_) return;
    Mix_VolumeMusic(int(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
    // -1 repeats until halted; 1 plays the file once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

bool MixerAudio::isMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(int(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

Mix_Chunk* MixerAudio::effect(const std::string& file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    const std::string path = engine().package().path(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    effects_[file] = chunk;
    return chunk;
}

int MixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    if (!open_) return 0;
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // pan -1 (left) .. 1 (right); 0 leaves both sides at full volume.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: pan 0.5 gives left 128, right 255.
    const auto left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    // SDL channels start at 0, so adding 1 keeps 0 free to mean that nothing played.
    return channel + 1;
}

void MixerAudio::preloadEffect(const std::string& file) {
    if (open_) effect(file);
}

void MixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace eng::sdl
