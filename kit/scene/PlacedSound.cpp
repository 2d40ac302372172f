#include "kit/scene/PlacedSound.h"

#include "engine/audio/AudioSink.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void PlacedSound::OnEnabled() {
    engine::AudioSink* sink = engine::AudioSink::Installed();
    if (!sink || !clip.IsSet())
        return;
    sink->PlayOneShot({}, clip, volume,
                      {true, GetTransform().Position(), minDistance, maxDistance});
}

void PlacedSound::Register() {
    engine::TypeRegistry::Register<PlacedSound>("PlacedSound")
        .Field("clip", &PlacedSound::clip)
        .Field("volume", &PlacedSound::volume)
        .Field("minDistance", &PlacedSound::minDistance)
        .Field("maxDistance", &PlacedSound::maxDistance);
}
