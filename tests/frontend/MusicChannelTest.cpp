// The mixer's music channel, mixed by hand (the device held): the loop point, the music's
// own gain, the ducking under dialogs, and a theme carried from one source to the next.
// SDL's dummy driver stands in for a sound card.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "frontend/SdlAudioMixer.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/WavBytes.h"

namespace {

constexpr int kRate = 44100;  // the device's: nothing is resampled

// A mono 16-bit PCM clip of `values` at kRate.
void WriteClip(const std::filesystem::path& file, const std::vector<int16_t>& values) {
    engine::test::WriteWav(file, values, {.rate = kRate});
}

// The left channel of `frames` frames mixed by hand.
std::vector<float> Left(SdlAudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
    return left;
}

class MusicChannelTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
        // A rising ramp: every frame of the loop differs, so a gap or a restart shows.
        std::vector<int16_t> ramp(kRampFrames);
        for (int i = 0; i < kRampFrames; ++i) ramp[static_cast<size_t>(i)] = static_cast<int16_t>(i * 4);
        WriteClip(folder.Path() / "ramp_music.wav", ramp);
        WriteClip(folder.Path() / "steady_music.wav", std::vector<int16_t>(1000, 16384));
        WriteClip(folder.Path() / "steady.wav", std::vector<int16_t>(1000, 16384));
        mixer = std::make_unique<SdlAudioMixer>(folder.Path());
        ASSERT_TRUE(mixer->Open());
        mixer->Hold(true);
    }
    void TearDown() override {
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static constexpr int kRampFrames = 3000;
    engine::test::TempFolder folder;
    std::unique_ptr<SdlAudioMixer> mixer;
};

TEST_F(MusicChannelTest, MusicClipsAreThoseNamedMusic) {
    EXPECT_TRUE(SdlAudioMixer::IsMusic("music"));
    EXPECT_TRUE(SdlAudioMixer::IsMusic("menu_music"));
    EXPECT_FALSE(SdlAudioMixer::IsMusic("musical_box"));
    EXPECT_FALSE(SdlAudioMixer::IsMusic("rifle_shot"));
}

TEST_F(MusicChannelTest, ALoopingThemeRunsFromItsLastFrameStraightIntoItsFirst) {
    mixer->Play({1, 1}, engine::AudioClip{"ramp_music"}, true, 1.0f, {});
    const std::vector<float> heard = Left(*mixer, 2 * kRampFrames + 10);
    const float step = 4.0f / 32768;
    EXPECT_NEAR(heard[kRampFrames - 1], (kRampFrames - 1) * step, 1e-5f);
    // No silence, no repeated frame: the next frame is the first again, and so on round.
    for (int i = 0; i < kRampFrames + 10; ++i)
        ASSERT_FLOAT_EQ(heard[static_cast<size_t>(kRampFrames + i)], heard[static_cast<size_t>(i)]) << i;
    EXPECT_FLOAT_EQ(heard[kRampFrames], 0.0f);
}

TEST_F(MusicChannelTest, TheMusicGainScalesTheMusicAndNothingElse) {
    mixer->SetMusicGain(0.25f);
    mixer->Play({1, 1}, engine::AudioClip{"steady_music"}, true, 1.0f, {});
    EXPECT_NEAR(Left(*mixer, 100).back(), 0.5f * 0.25f, 1e-5f);
    mixer->Stop({1, 1});
    Left(*mixer, kRate);  // the theme's fade-out
    mixer->Play({2, 1}, engine::AudioClip{"steady"}, true, 1.0f, {});
    EXPECT_NEAR(Left(*mixer, 100).back(), 0.5f, 1e-5f);
    mixer->SetMusicGain(3.0f);  // at most full
    mixer->Stop({2, 1});
    mixer->Play({3, 1}, engine::AudioClip{"steady_music"}, true, 1.0f, {});
    EXPECT_NEAR(Left(*mixer, 100).back(), 0.5f, 1e-5f);
}

TEST_F(MusicChannelTest, UnderADialogTheMusicDucksSmoothlyAndComesBackTheSameWay) {
    mixer->Play({1, 1}, engine::AudioClip{"steady_music"}, true, 1.0f, {});
    mixer->Play({2, 1}, engine::AudioClip{"steady"}, true, 0.2f, {});
    const float effects = 0.5f * 0.2f;
    const int ramp = static_cast<int>(SdlAudioMixer::kDuckSeconds * kRate);
    // The largest step one frame may take: the whole fall spread over the ramp.
    const float smooth = 0.5f * (1 - SdlAudioMixer::kDuckedLevel) / static_cast<float>(ramp) * 1.01f;
    for (const bool ducked : {true, false}) {
        SCOPED_TRACE(ducked ? "ducking" : "coming back");
        mixer->SetMusicDucked(ducked);
        // In several mixes, as the device asks for them.
        std::vector<float> heard;
        for (int part = 0; part < 6; ++part) {
            const std::vector<float> more = Left(*mixer, ramp / 4);
            heard.insert(heard.end(), more.begin(), more.end());
        }
        float last = ducked ? 0.5f + effects : 0.5f * SdlAudioMixer::kDuckedLevel + effects;
        for (size_t i = 0; i < heard.size(); ++i) {
            ASSERT_LE(std::abs(heard[i] - last), smooth) << i;
            ASSERT_TRUE(ducked ? heard[i] <= last : heard[i] >= last) << i;
            last = heard[i];
        }
        // Half way through it is half way there; at the end it is there.
        const float from = ducked ? 0.5f : 0.5f * SdlAudioMixer::kDuckedLevel;
        const float to = ducked ? 0.5f * SdlAudioMixer::kDuckedLevel : 0.5f;
        EXPECT_NEAR(heard[static_cast<size_t>(ramp / 2)], (from + to) / 2 + effects, 0.01f);
        EXPECT_NEAR(heard.back(), to + effects, 1e-5f);
    }
}

TEST_F(MusicChannelTest, AStoppedThemeFadesOutAndTheNextSceneAskingForItCarriesItOn) {
    const engine::AudioClip theme{"ramp_music"};
    mixer->Play({1, 1}, theme, true, 1.0f, {});
    Left(*mixer, 1000);
    // The scene is left: its source stops, and the theme fades rather than cuts.
    mixer->Stop({1, 1});
    const std::vector<float> fading = Left(*mixer, 100);
    const float step = 4.0f / 32768;
    EXPECT_NEAR(fading[0], 1000 * step, 0.01f);
    EXPECT_LT(fading[99], 1099 * step);
    // The next scene's source plays the same theme: it goes on from where it was, at full
    // level again, and it is that source's now.
    mixer->Play({2, 1}, theme, true, 1.0f, {});
    const std::vector<float> carried = Left(*mixer, 10);
    EXPECT_NEAR(carried[0], 1100 * step, 1e-5f);
    mixer->Stop({2, 1});
    Left(*mixer, static_cast<int>(SdlAudioMixer::kMusicFadeSeconds * kRate) + 10);
    EXPECT_FLOAT_EQ(Left(*mixer, 10).back(), 0.0f) << "faded out and gone";
    // A theme asked for again by the source that plays it (a resume) does not restart.
    mixer->Play({3, 1}, theme, true, 1.0f, {});
    Left(*mixer, 500);
    mixer->Play({3, 1}, theme, true, 1.0f, {});
    EXPECT_NEAR(Left(*mixer, 1)[0], 500 * step, 1e-5f);
    // Anything else stops at once, as before.
    mixer->Play({4, 1}, engine::AudioClip{"steady"}, true, 1.0f, {});
    mixer->Stop({3, 1});
    Left(*mixer, static_cast<int>(SdlAudioMixer::kMusicFadeSeconds * kRate) + 10);
    mixer->Stop({4, 1});
    EXPECT_FLOAT_EQ(Left(*mixer, 10).back(), 0.0f);
}

}  // namespace
