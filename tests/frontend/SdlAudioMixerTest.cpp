// The mixer plays on SDL's audio thread while the game starts and stops voices: SDL's dummy
// driver runs that thread without a sound card.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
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
            mixer.Play({i % 7, 1}, tone, i % 2 == 0, 0.5f, {});
            mixer.PlayOneShot({i % 5, 1}, tone, 1.0f, {true, {float(i % 9), 0, 3}, 1, 50});
            if (i % 10 == 0)
                mixer.Follow();
            SDL_Delay(2);
            mixer.Stop({i % 7, 1});
            SDL_Delay(2);
        }
        testing::internal::CaptureStderr();
        mixer.Play({9, 1}, missing, false, 1.0f, {});
        mixer.PlayOneShot({9, 1}, missing, 1.0f, {});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "canyon: no sound file " + (folder.Path() / "missing.wav").string() + "\n");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The loudest left and right values of `frames` stereo frames mixed by hand.
std::pair<float, float> Peaks(SdlAudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    float left = 0, right = 0;
    for (int i = 0; i < frames; ++i) {
        left = std::max(left, std::abs(out[2 * static_cast<size_t>(i)]));
        right = std::max(right, std::abs(out[2 * static_cast<size_t>(i) + 1]));
    }
    return {left, right};
}

TEST(SdlAudioMixerTest, PlacedSoundsFadeWithDistanceAndPanToTheSideTheyLieOn) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    engine::test::TempFolder folder;
    WriteTone(folder.Path() / "tone.wav", 4000);
    const engine::AudioClip tone{"tone"};
    constexpr float kToneLevel = 8000.0f / 32768;
    {
        SdlAudioMixer mixer(folder.Path());
        ASSERT_TRUE(mixer.Open());
        mixer.Hold(true);
        // The listener at the origin; his right is +x.
        mixer.SetListener({{0, 0, 0}, {1, 0, 0}});
        struct Case {
            const char* name;
            engine::AudioPlacement at;
            float left;
            float right;
        };
        // Equal power: a sound at one side is full there and silent across; at the centre as
        // loud as a flat sound in each ear.
        const float side = 1;
        const float centre = 1;
        const Case cases[] = {
            {"flat", {}, 1, 1},
            {"ahead, within minDistance", {true, {0, 0, 4}, 5, 100}, centre, centre},
            {"on the right, 20 m, heard from 5", {true, {20, 0, 0}, 5, 100}, 0, side * 0.25f},
            {"on the left, 10 m", {true, {-10, 0, 0}, 5, 100}, side * 0.5f, 0},
            // Half way to the side: √2·cos((1 + 1/√2)·π/4) on the left, full on the right.
            {"behind on the right", {true, {3, 0, -3}, 10, 100}, 0.3229f, 1},
            {"past maxDistance", {true, {0, 0, 120}, 5, 100}, 0, 0},
        };
        for (uint32_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            mixer.PlayOneShot({i + 1, 1}, tone, 1.0f, c.at);
            const auto [left, right] = Peaks(mixer, 512);
            EXPECT_NEAR(left, kToneLevel * c.left, 0.01f);
            EXPECT_NEAR(right, kToneLevel * c.right, 0.01f);
            mixer.Stop({i + 1, 1});
        }
        // Moving the listener moves what he hears: the sound once on his right is now ahead.
        mixer.PlayOneShot({20, 1}, tone, 1.0f, {true, {20, 0, 0}, 5, 100});
        mixer.SetListener({{20, 0, -4}, {1, 0, 0}});
        const auto [left, right] = Peaks(mixer, 512);
        EXPECT_NEAR(left, kToneLevel, 0.01f);
        EXPECT_NEAR(right, kToneLevel, 0.01f);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The player's volumes: the effects' gain on each sound, the master gain on everything.
TEST(SdlAudioMixerTest, TheMasterAndEffectsVolumesScaleWhatIsHeard) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    engine::test::TempFolder folder;
    WriteTone(folder.Path() / "tone.wav", 4000);
    const engine::AudioClip tone{"tone"};
    constexpr float kToneLevel = 8000.0f / 32768;
    {
        SdlAudioMixer mixer(folder.Path());
        ASSERT_TRUE(mixer.Open());
        mixer.Hold(true);
        const struct {
            float master, effects, heard;
        } cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {1, 0.25f, 0.25f}, {0.5f, 0.5f, 0.25f},
                     {0, 1, 0}, {2, -1, 0}};
        for (uint32_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            mixer.SetMasterGain(cases[i].master);
            mixer.SetEffectsGain(cases[i].effects);
            mixer.PlayOneShot({i + 1, 1}, tone, 1.0f, {});
            const auto [left, right] = Peaks(mixer, 512);
            EXPECT_NEAR(left, kToneLevel * cases[i].heard, 0.01f);
            EXPECT_NEAR(right, kToneLevel * cases[i].heard, 0.01f);
            mixer.Stop({i + 1, 1});
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
