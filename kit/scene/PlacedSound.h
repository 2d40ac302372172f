#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

/// A sound heard from where its object appears, each time it becomes live: the blast of an
/// explosion's copy. Like the particles it goes with, it is the window's: straight to the
/// installed sink, untraced; without one (headless) nothing happens.
class PlacedSound : public engine::Behaviour {
  public:
    engine::AudioClip clip;
    float volume = 1;
    float minDistance = 20;
    float maxDistance = 600;

    void OnEnabled() override;
    static void Register();
};
