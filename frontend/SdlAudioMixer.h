#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_audio.h>

#include "engine/audio/AudioSink.h"
#include "frontend/AudioPanner.h"
#include "frontend/WavFile.h"

/// Plays what the game's audio sources play, through SDL2 audio: each clip is
/// data/audio/<name>.wav, read once. A missing or unreadable file is reported once and the
/// clip stays silent. Without an audio device the mixer stays silent. Stereo: placed sounds
/// are attenuated and panned for the listener (AudioPanner), which Follow moves to the
/// drawing camera each frame, moving each playing source's sound with its object.
///
/// Music: a clip named "music" or "..._music" plays on the music channel, at its own gain,
/// ducked while a dialog stands over the game. A theme asked for again while it still
/// sounds (the next scene's source, a resume) carries on where it is; a stopped theme fades
/// out rather than cuts.
class SdlAudioMixer : public engine::AudioSink {
  public:
    explicit SdlAudioMixer(std::filesystem::path audioFolder);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    /// Opens the device; false (with the reason on stderr) when there is none.
    bool Open();

    void Play(engine::Handle source, const engine::AudioClip& clip, bool loop, float volume,
              const engine::AudioPlacement& at) override;
    void PlayOneShot(engine::Handle source, const engine::AudioClip& clip, float volume,
                     const engine::AudioPlacement& at) override;
    void Stop(engine::Handle source) override;

    /// The listener to the camera that draws, and each playing source's sound to
    /// where its object is now. Once a frame, on the main thread.
    void Follow();
    void SetListener(const AudioPanner::Listener& listener);
    /// Stops (true) or restarts the device's own mixing, so that a caller can mix by hand.
    void Hold(bool held);
    /// Mixes the next `frames` stereo frames (left, right) into `out`, as the device does.
    void Mix(float* out, int frames);

    /// The music channel: its gain (0..1), and ducked (true) under a dialog: the music
    /// falls to kDuckedLevel over kDuckSeconds and comes back as smoothly.
    static constexpr float kDuckedLevel = 0.3f;
    static constexpr float kDuckSeconds = 0.5f;
    /// A stopped theme fades out over this long.
    static constexpr float kMusicFadeSeconds = 0.75f;
    static bool IsMusic(const std::string& clipName);
    void SetMusicGain(float gain);
    void SetMusicDucked(bool ducked);
    /// The player's volumes, 0..1: everything heard, and the game's sounds.
    void SetMasterGain(float gain);
    void SetEffectsGain(float gain);

  private:
    struct Voice {
        engine::Handle source;
        std::shared_ptr<const WavFile> sound;
        size_t position = 0;
        bool loop = false;
        bool oneShot = false;
        float volume = 1;
        engine::AudioPlacement at;
        AudioPanner::Gains gains;
        bool music = false;
        float fade = 1;  // a stopped theme's way out: 1 down to 0
        bool fadingOut = false;
    };

    std::shared_ptr<const WavFile> Sound(const std::string& name);
    void Start(Voice voice);
    static void Callback(void* self, Uint8* stream, int length);
    void UpdateGains(Voice& voice) const;
    /// A music voice already playing `sound` takes over as `source`'s; false for none.
    bool CarryOnMusic(engine::Handle source, const std::shared_ptr<const WavFile>& sound,
                      bool loop, float volume);
    /// What `source` plays stops (with its one-shots when `oneShotsToo`); its theme fades
    /// out. Under the device lock.
    void Release(engine::Handle source, bool oneShotsToo);
    static void FadeOut(Voice& voice);
    /// The music's level at the `frame`th frame of this mix, and so on from it.
    float DuckAt(int frame) const;

    std::filesystem::path audioFolder;
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    std::map<std::string, std::shared_ptr<const WavFile>> sounds;
    std::vector<Voice> voices;  // touched under the device lock
    AudioPanner::Listener listener;
    float musicGain = 1;
    float duck = 1;  // the music's duck level at the start of the next mix
    float duckTarget = 1;
    float masterGain = 1;   // touched under the device lock
    float effectsGain = 1;  // touched under the device lock
};
