#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

struct HitRecord;

/// Puts a pooled impact effect where a bullet struck (pool "hits"), up axis along the hit
/// record's direction, and gives it back to the pool 4 s later.
class HitEffect_Drulani : public engine::Behaviour {
  public:
    static constexpr double kEffectLifetime = 4;

    engine::TemplateRef Effect;  // may be empty

    /// Not used when the game runs (the effect always lives kEffectLifetime).
    float DestroyAfter() const { return destroyAfter; }
    /// Kept at 0 or above.
    void SetDestroyAfter(float value);

    void OnHit(const HitRecord& hit);

    static void Register();

  private:
    float destroyAfter = 5;
};
