#include "engine/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSink.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Trace.h"

namespace engine {
namespace {

// What a source created by PlayClipAtPoint would be called; no object is made for it.
constexpr const char* kPointSourceName = "One shot audio";

void RecordCall(const char* call, const AudioClip& clip, const SceneObject* object) {
    Trace::Record(
        "audio",
        {{"call", call}, {"clip", clip.name}, {"object", object ? object->Name() : std::string()}});
}

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume(other.volume),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance) {}

AudioPlacement AudioSource::Placement() const {
    AudioPlacement at;
    at.spatial = spatialBlend >= 0.5f;
    if (const SceneObject* object = Object())
        at.position = object->GetTransform().Position();
    at.minDistance = minDistance;
    at.maxDistance = maxDistance;
    return at;
}

void AudioSource::Play() {
    // Without a clip there is nothing to hear, so nothing is recorded.
    if (!clip.IsSet())
        return;
    // Headless, a clip has no length: a non-looping clip counts as playing until it
    // is stopped or played again, as a looping one does.
    playing = true;
    RecordCall("play", clip, Object());
    if (AudioSink* sink = AudioSink::Installed())
        sink->Play(GetHandle(), clip, loop, volume, Placement());
}

void AudioSource::Stop() {
    playing = false;
    RecordCall("stop", clip, Object());
    if (AudioSink* sink = AudioSink::Installed())
        sink->Stop(GetHandle());
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    if (!oneShot.IsSet())
        return;
    RecordCall("one_shot", oneShot, Object());
    if (AudioSink* sink = AudioSink::Installed())
        sink->PlayOneShot(GetHandle(), oneShot, volume, Placement());
}

void AudioSource::PlayClipAtPoint(const AudioClip& clip, Vector3 point) {
    if (!clip.IsSet())
        return;
    Trace::Record("audio", {{"call", "one_shot_at"},
                            {"clip", clip.name},
                            {"object", kPointSourceName},
                            {"point", {point.x, point.y, point.z}}});
    if (AudioSink* sink = AudioSink::Installed())
        sink->PlayOneShot(Handle{}, clip, 1.0f,
                          {true, point, kPointMinDistance, kPointMaxDistance});
}

void AudioSource::OnEnabled() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisabled() {
    playing = false;
    if (AudioSink* sink = AudioSink::Installed())
        sink->Stop(GetHandle());
}

void AudioSource::Register() {
    TypeRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("volume", &AudioSource::volume)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop);
}

}  // namespace engine
