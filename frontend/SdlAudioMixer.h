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
    };

    std::shared_ptr<const WavFile> Sound(const std::string& name);
    void Start(Voice voice);
    static void Callback(void* self, Uint8* stream, int length);
    void UpdateGains(Voice& voice) const;

    std::filesystem::path audioFolder;
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    std::map<std::string, std::shared_ptr<const WavFile>> sounds;
    std::vector<Voice> voices;  // touched under the device lock
    AudioPanner::Listener listener;
    float masterGain = 1;   // touched under the device lock
    float effectsGain = 1;  // touched under the device lock
};
