// The mixer plays on SDL's audio thread while the game starts and stops voices: SDL's dummy
// driver runs that thread without a sound card.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "frontend/SdlAudioMixer.h"
#include "tests/engine/services/TempFolder.h"

namespace {

void PutLittleEndian(std::vector<char>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}

// A mono 16-bit PCM tone of `frames` frames at 22050 Hz.
void WriteTone(const std::filesystem::path& file, int frames) {
    std::vector<char> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    PutLittleEndian(b, 0, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(b, 16, 4);
    PutLittleEndian(b, 1, 2);  // PCM
    PutLittleEndian(b, 1, 2);  // mono
    PutLittleEndian(b, 22050, 4);
    PutLittleEndian(b, 22050 * 2, 4);
    PutLittleEndian(b, 2, 2);
    PutLittleEndian(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(b, static_cast<uint32_t>(frames * 2), 4);
    for (int i = 0; i < frames; ++i) PutLittleEndian(b, (i % 50 < 25) ? 8000 : 0xe0c0, 2);
    std::ofstream(file, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

TEST(SdlAudioMixerTest, StartsAndStopsVoicesWhileTheDeviceMixesAndReportsAMissingClipOnce) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    engine::test::TempFolder folder;
    WriteTone(folder.Path() / "tone.wav", 2000);
    const engine::AudioClip tone{"tone"};
    const engine::AudioClip missing{"missing"};
    {
        SdlAudioMixer mixer(folder.Path());
        ASSERT_TRUE(mixer.Open());
        // Each call is followed by a pause, so that the device mixes after every kind of call
        // (about 40 mixes in all).
        for (uint32_t i = 1; i <= 200; ++i) {
            mixer.Play({i % 7, 1}, tone, i % 2 == 0, 0.5f);
            mixer.PlayOneShot({i % 5, 1}, tone, 1.0f);
            SDL_Delay(2);
            mixer.Stop({i % 7, 1});
            SDL_Delay(2);
        }
        testing::internal::CaptureStderr();
        mixer.Play({9, 1}, missing, false, 1.0f);
        mixer.PlayOneShot({9, 1}, missing, 1.0f);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "canyon: no sound file " + (folder.Path() / "missing.wav").string() + "\n");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
