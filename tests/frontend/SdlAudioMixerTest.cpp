// The mixer plays on SDL's audio thread while the game starts and stops voices: SDL's dummy
// driver runs that thread without a sound card.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "frontend/SdlAudioMixer.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/WavBytes.h"

namespace {

// A mono 16-bit PCM tone of `frames` frames at 22050 Hz.
void WriteTone(const std::filesystem::path& file, int frames) {
    std::vector<int16_t> tone(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) tone[static_cast<size_t>(i)] = (i % 50 < 25) ? 8000 : -8000;
    engine::test::WriteWav(file, tone);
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

// A mixer of a 4000-frame tone on SDL's dummy device, held: the tests mix by hand.
class HeldMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
        WriteTone(folder.Path() / "tone.wav", 4000);
        mixer = std::make_unique<SdlAudioMixer>(folder.Path());
        ASSERT_TRUE(mixer->Open());
        mixer->Hold(true);
    }
    void TearDown() override {
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static constexpr float kToneLevel = 8000.0f / 32768;
    const engine::AudioClip tone{"tone"};
    engine::test::TempFolder folder;
    std::unique_ptr<SdlAudioMixer> mixer;
};

TEST_F(HeldMixerTest, PlacedSoundsFadeWithDistanceAndPanToTheSideTheyLieOn) {
    // The listener at the origin; his right is +x.
    mixer->SetListener({{0, 0, 0}, {1, 0, 0}});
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
        mixer->PlayOneShot({i + 1, 1}, tone, 1.0f, c.at);
        const auto [left, right] = Peaks(*mixer, 512);
        EXPECT_NEAR(left, kToneLevel * c.left, 0.01f);
        EXPECT_NEAR(right, kToneLevel * c.right, 0.01f);
        mixer->Stop({i + 1, 1});
    }
    // Moving the listener moves what he hears: the sound once on his right is now ahead.
    mixer->PlayOneShot({20, 1}, tone, 1.0f, {true, {20, 0, 0}, 5, 100});
    mixer->SetListener({{20, 0, -4}, {1, 0, 0}});
    const auto [left, right] = Peaks(*mixer, 512);
    EXPECT_NEAR(left, kToneLevel, 0.01f);
    EXPECT_NEAR(right, kToneLevel, 0.01f);
}

// The player's volumes: the effects' gain on each sound, the master gain on everything.
TEST_F(HeldMixerTest, TheMasterAndEffectsVolumesScaleWhatIsHeard) {
    const struct {
        float master, effects, heard;
    } cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {1, 0.25f, 0.25f}, {0.5f, 0.5f, 0.25f},
                 {0, 1, 0}, {2, -1, 0}};
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        mixer->SetMasterGain(cases[i].master);
        mixer->SetEffectsGain(cases[i].effects);
        mixer->PlayOneShot({i + 1, 1}, tone, 1.0f, {});
        const auto [left, right] = Peaks(*mixer, 512);
        EXPECT_NEAR(left, kToneLevel * cases[i].heard, 0.01f);
        EXPECT_NEAR(right, kToneLevel * cases[i].heard, 0.01f);
        mixer->Stop({i + 1, 1});
    }
}

}  // namespace
