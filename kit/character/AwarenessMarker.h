#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AIController;

/// Shows the MapMarker on its object only while the AI of the character above it knows of
/// its enemy and its motor is alive: the map shows who is after the player, not every
/// guard of the level. Checked late in every frame.
class AwarenessMarker : public engine::Behaviour {
  public:
    /// The AI; absent: the nearest AIController on this object or above it.
    engine::Ref<AIController> ai;

    /// The AI knows of its enemy and its character lives.
    bool Shows() const;

    void LateUpdate() override;
    static void Register();

  private:
    AIController* FindAI() const;
};
