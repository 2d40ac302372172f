#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The character kit's AI: awareness and the five distances the game tunes.
/// Fighting (sight, cover, firing) grows on this in the combat work.
class AIController : public engine::Behaviour {
  public:
    float sightDistance = 25;
    float noticeDistance = 10;
    float friendHurtDistance = 10;
    float minStandDistance = 5;
    float maxStandDistance = 20;
    engine::ObjectRef target;  // who it fights; the player when not set

    /// Makes the AI aware of its enemy at once.
    void Isaware_active();
    bool IsAware() const { return aware; }

    void Update() override;
    static void Register();

  private:
    bool aware = false;
};
