#include "frontend/SdlAudioMixer.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include <SDL2/SDL.h>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "frontend/DataFileName.h"

namespace {

constexpr size_t kMaxVoices = 32;
constexpr int kChannels = 2;

}  // namespace

SdlAudioMixer::SdlAudioMixer(std::filesystem::path audioFolder)
    : audioFolder(std::move(audioFolder)) {}

SdlAudioMixer::~SdlAudioMixer() {
    // Another sink may have been installed since, and that one must stay.
    if (engine::AudioSink::Installed() == this)
        engine::AudioSink::Install(nullptr);
    // Closing stops the callback before the voices it reads are destroyed.
    if (device)
        SDL_CloseAudioDevice(device);
}

bool SdlAudioMixer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "canyon: no sound: " << SDL_GetError() << '\n';
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioMixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) {
        std::cerr << "canyon: no sound device: " << SDL_GetError() << '\n';
        return false;
    }
    rate = got.freq;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

std::shared_ptr<const WavFile> SdlAudioMixer::Sound(const std::string& name) {
    if (auto it = sounds.find(name); it != sounds.end())
        return it->second;
    std::shared_ptr<const WavFile> sound;
    const std::filesystem::path file = audioFolder / (name + ".wav");
    if (!DataFileName::IsPlain(name)) {
        std::cerr << "canyon: clip name \"" << name << "\" is not a plain file name\n";
    } else if (std::ifstream in(file, std::ios::binary); !in) {
        std::cerr << "canyon: no sound file " << file.string() << '\n';
    } else {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        if (std::optional<WavFile> wav = WavFile::Parse(bytes, error)) {
            sound = std::make_shared<const WavFile>(wav->Resampled(rate));
        } else {
            std::cerr << "canyon: " << file.string() << ": " << error << '\n';
        }
    }
    // A failed load is stored as null, which Start ignores.
    sounds[name] = sound;  // a failure is reported once
    return sound;
}

void SdlAudioMixer::UpdateGains(Voice& voice) const {
    voice.gains = AudioPanner::For(listener, voice.at, voice.volume);
}

void SdlAudioMixer::Start(Voice voice) {
    if (!device || !voice.sound || voice.sound->samples.empty())
        return;
    SDL_LockAudioDevice(device);
    UpdateGains(voice);
    if (voices.size() >= kMaxVoices) {
        // The oldest one-shot gives way; a loop only when nothing else plays.
        auto oldest = std::find_if(voices.begin(), voices.end(),
                                   [](const Voice& v) { return !v.loop; });
        voices.erase(oldest != voices.end() ? oldest : voices.begin());
    }
    voices.push_back(std::move(voice));
    SDL_UnlockAudioDevice(device);
}

void SdlAudioMixer::Play(engine::Handle source, const engine::AudioClip& clip, bool loop,
                         float volume, const engine::AudioPlacement& at) {
    if (!device)
        return;
    const bool music = IsMusic(clip.name);
    std::shared_ptr<const WavFile> sound = Sound(clip.name);
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (music && CarryOnMusic(source, sound, loop, volume))
        return;
    SDL_LockAudioDevice(device);
    Release(source, false);
    SDL_UnlockAudioDevice(device);
    Voice voice{source, std::move(sound), 0, loop, false, volume, at, {}};
    voice.music = music;
    Start(std::move(voice));
}

bool SdlAudioMixer::IsMusic(const std::string& clipName) {
    constexpr std::string_view kMusic = "music";
    return clipName == kMusic || clipName.ends_with("_music");
}

bool SdlAudioMixer::CarryOnMusic(engine::Handle source, const std::shared_ptr<const WavFile>& sound,
                                 bool loop, float volume) {
    if (!sound)
        return false;
    SDL_LockAudioDevice(device);
    auto theme = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) {
        return v.music && !v.oneShot && v.sound == sound;
    });
    const bool found = theme != voices.end();
    if (found) {
        theme->source = source;
        theme->loop = loop;
        theme->volume = volume;
        theme->fadingOut = false;
        theme->fade = 1;
        UpdateGains(*theme);
        // What else the source played gives way, as on any Play.
        const Voice* kept = &*theme;
        std::erase_if(voices, [&](const Voice& v) {
            return &v != kept && v.source == source && !v.oneShot;
        });
    }
    SDL_UnlockAudioDevice(device);
    return found;
}

void SdlAudioMixer::Release(engine::Handle source, bool oneShotsToo) {
    for (Voice& v : voices) {
        if (v.source == source && v.music && !v.oneShot)
            FadeOut(v);
    }
    std::erase_if(voices, [&](const Voice& v) {
        return v.source == source && (oneShotsToo || !v.oneShot);
    });
}

void SdlAudioMixer::FadeOut(Voice& voice) {
    voice.fadingOut = true;
    voice.source = {};  // no source of its own now: only a new Play can take it over
}

void SdlAudioMixer::SetMusicGain(float gain) {
    if (device)
        SDL_LockAudioDevice(device);
    musicGain = std::clamp(gain, 0.0f, 1.0f);
    if (device)
        SDL_UnlockAudioDevice(device);
}

void SdlAudioMixer::SetMusicDucked(bool ducked) {
    if (device)
        SDL_LockAudioDevice(device);
    duckTarget = ducked ? kDuckedLevel : 1.0f;
    if (device)
        SDL_UnlockAudioDevice(device);
}

float SdlAudioMixer::DuckAt(int frame) const {
    const float step = (1 - kDuckedLevel) / (kDuckSeconds * static_cast<float>(rate));
    const float moved = step * static_cast<float>(frame + 1);
    return duck < duckTarget ? std::min(duckTarget, duck + moved)
                             : std::max(duckTarget, duck - moved);
}

void SdlAudioMixer::PlayOneShot(engine::Handle source, const engine::AudioClip& clip,
                                float volume, const engine::AudioPlacement& at) {
    if (!device)
        return;
    Start({source, Sound(clip.name), 0, false, true, std::clamp(volume, 0.0f, 1.0f), at, {}});
}

void SdlAudioMixer::Stop(engine::Handle source) {
    if (!device)
        return;
    SDL_LockAudioDevice(device);
    Release(source, true);
    SDL_UnlockAudioDevice(device);
}

void SdlAudioMixer::SetListener(const AudioPanner::Listener& to) {
    if (device)
        SDL_LockAudioDevice(device);
    listener = to;
    for (Voice& v : voices) UpdateGains(v);
    if (device)
        SDL_UnlockAudioDevice(device);
}

void SdlAudioMixer::Follow() {
    if (!device)
        return;
    AudioPanner::Listener ear = listener;
    if (const engine::Camera* camera = engine::Camera::Active()) {
        const engine::Transform& t = camera->Object()->GetTransform();
        ear = {t.Position(), t.Right()};
    }
    SDL_LockAudioDevice(device);
    listener = ear;
    // A loop whose source is gone (its scene was left) falls silent; a theme fades out,
    // unless the next scene asks for it again.
    const auto sourceGone = [](const Voice& v) {
        engine::Ref<engine::Component> source;
        source.handle = v.source;
        return v.loop && !v.source.IsNull() && !source.Get();
    };
    for (Voice& v : voices) {
        if (v.music && sourceGone(v))
            FadeOut(v);
    }
    std::erase_if(voices, sourceGone);
    for (Voice& v : voices) {
        engine::Ref<engine::Component> source;
        source.handle = v.source;
        if (const engine::Component* playing = source.Get(); playing && playing->Object())
            v.at.position = playing->Object()->GetTransform().Position();
        UpdateGains(v);
    }
    SDL_UnlockAudioDevice(device);
}

void SdlAudioMixer::Hold(bool held) {
    if (device)
        SDL_PauseAudioDevice(device, held ? 1 : 0);
}

void SdlAudioMixer::Callback(void* self, Uint8* stream, int length) {
    static_cast<SdlAudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                           length / static_cast<int>(sizeof(float) * kChannels));
}

void SdlAudioMixer::Mix(float* out, int frames) {
    const int values = frames * kChannels;
    std::fill(out, out + values, 0.0f);
    const float fadeStep = 1 / (kMusicFadeSeconds * static_cast<float>(rate));
    for (Voice& v : voices) {
        const std::vector<float>& samples = v.sound->samples;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= samples.size()) {
                if (!v.loop)
                    break;
                v.position = 0;
            }
            float sample = samples[v.position++];
            if (v.music) {
                if (v.fadingOut)
                    v.fade = std::max(0.0f, v.fade - fadeStep);
                sample *= musicGain * DuckAt(i) * v.fade;
            } else {
                sample *= effectsGain;
            }
            out[kChannels * i] += sample * v.gains.left;
            out[kChannels * i + 1] += sample * v.gains.right;
        }
    }
    if (frames > 0)
        duck = DuckAt(frames - 1);
    for (int i = 0; i < values; ++i) out[i] = std::clamp(out[i] * masterGain, -1.0f, 1.0f);
    std::erase_if(voices, [](const Voice& v) {
        return (!v.loop && v.position >= v.sound->samples.size()) || (v.fadingOut && v.fade <= 0);
    });
}

void SdlAudioMixer::SetMasterGain(float gain) {
    if (device)
        SDL_LockAudioDevice(device);
    masterGain = std::clamp(gain, 0.0f, 1.0f);
    if (device)
        SDL_UnlockAudioDevice(device);
}

void SdlAudioMixer::SetEffectsGain(float gain) {
    if (device)
        SDL_LockAudioDevice(device);
    effectsGain = std::clamp(gain, 0.0f, 1.0f);
    if (device)
        SDL_UnlockAudioDevice(device);
}
