// SDL_mixer audio on SDL's dummy device: real files play, missing and broken ones are silence,
// effects take channels of their own, and without a device everything is silent.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>

#include "engine/backends/sdl/mixer_audio.h"
#include "engine/resources/package.h"
#include "engine/runtime/engine.h"

namespace desktoptest {
namespace {

using namespace eng;
using eng::sdl::MixerAudio;

// A mono 16-bit WAV of `seconds` of a square wave.
void writeWav(const std::filesystem::path& file, double seconds) {
    // 0.2 seconds gives 4410 samples, and 5 seconds gives 110250.
    const int rate = 22050, samples = int(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts everything after this field: 36 bytes of header and two bytes per
    // sample. For 4410 samples that is 8856.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    // The format block: its length 16, PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out << "data";
    u32(samples * 2);
    // The sign flips every 50 samples, so a full wave takes 100, about 220 Hz.
    for (int i = 0; i < samples; ++i) u16(uint16_t((i / 50) % 2 ? 8000 : -8000));
}

class DesktopAudio : public ::testing::Test {
protected:
    // The driver must be chosen before a test constructs its MixerAudio. The process id in the
    // folder name keeps test processes running side by side apart.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::reset();
        dir_ = std::filesystem::temp_directory_path() / ("pellorin-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        writeWav(dir_ / "beep.wav", 0.2);
        writeWav(dir_ / "tune.wav", 5.0);
        std::ofstream(dir_ / "broken.mp3") << "this is not a sound";
        engine().package().setRoot(dir_.string());
    }
    void TearDown() override {
        Engine::reset();
        std::filesystem::remove_all(dir_);
        // One test selects a driver that does not exist, so the dummy is put back for whatever
        // runs next in this process.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::filesystem::path dir_;
};

TEST_F(DesktopAudio, EffectsPlayFromThePackageAndBadFilesAreSilence) {
    MixerAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    struct Case {
        const char* file;
        bool plays;
    };
    const Case cases[] = {{"beep.wav", true}, {"missing.mp3", false}, {"broken.mp3", false}, {"../beep.wav", false}};
    // playEffect returns 0 when nothing plays, and any other value names the playing effect.
    for (const Case& c : cases) EXPECT_EQ(audio.playEffect(c.file) != 0, c.plays) << c.file;
    audio.preloadEffect("broken.mp3");  // a second try is silence too
    EXPECT_EQ(audio.playEffect("broken.mp3"), 0);
}

TEST_F(DesktopAudio, EachEffectGetsItsOwnChannelUntilAllAreBusy) {
    MixerAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    std::vector<int> ids;
    for (int i = 0; i < MixerAudio::kEffectChannels; ++i) ids.push_back(audio.playEffect("beep.wav", true));
    // unique finds only neighbouring duplicates, so the ids must be sorted first. Sorting also
    // brings a 0, meaning no channel, to the front of the positive ids.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_NE(ids.front(), 0);
    EXPECT_EQ(audio.playEffect("beep.wav"), 0);  // every channel is taken
    audio.stopAllEffects();
    EXPECT_NE(audio.playEffect("beep.wav"), 0);
}

TEST_F(DesktopAudio, MusicLoopsStopsAndRestarts) {
    MixerAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    audio.setMusicVolume(0.5f);
    audio.playMusic("tune.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("tune.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    // The tune lasts 5 seconds and would still be playing here, so the silence comes from this
    // call.
    audio.playMusic("missing.mp3", true);  // replaces the music with silence
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(DesktopAudio, WithoutADeviceEverythingIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MixerAudio audio;
    EXPECT_FALSE(audio.hasDevice());
    audio.playMusic("tune.wav", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.playEffect("beep.wav"), 0);
    // These last calls have no result to check. They only have to return normally without a
    // device.
    audio.preloadEffect("beep.wav");
    audio.stopAllEffects();
    audio.stopMusic();
}

}  // namespace
}  // namespace desktoptest
