#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
struct RaycastHit;
}  // namespace engine

/// The scene's look of a gunshot, for every kit Gun (the player's and the enemies'):
/// a muzzle flash at the muzzle, a tracer from the muzzle to where the ray ended, and
/// an impact puff picked by what was struck: `blood` on a character's body (a collider
/// marked `characterBody`), `sparks` on an object whose layer is in `metalLayers`
/// (vehicles), `dust` on anything else; `launchFlash` where a rocket or shell leaves. Only while
/// particles are wanted (a window draws them); the copies come from the pool "fx", carry nothing
/// but drawing components, and go back when their emitters are done, so no game result changes.
/// Impacts and launches also sound at their point, in the same window-only way.
class ShotEffects : public engine::Behaviour {
  public:
    engine::TemplateRef muzzleFlash;
    engine::TemplateRef tracer;
    engine::TemplateRef dust;
    engine::TemplateRef sparks;
    engine::TemplateRef blood;
    /// Where a rocket or shell leaves its launcher or cannon.
    engine::TemplateRef launchFlash;
    int32_t metalLayers = 0;
    /// What an impact sounds like on each surface, and a launch; may be empty.
    engine::AudioClip dustSound;
    engine::AudioClip metalSound;
    engine::AudioClip bloodSound;
    engine::AudioClip launchSound;

    /// What struck surface an impact shows there.
    const engine::TemplateRef& ImpactFor(const engine::RaycastHit& hit) const;
    /// The sound of that impact.
    const engine::AudioClip& ImpactSoundFor(const engine::RaycastHit& hit) const;

    /// The effects of one shot from `from` along `along`; `hit` is null for a miss that
    /// flew `range` metres.
    static void OnShot(engine::Vector3 from, engine::Vector3 along, float range,
                       const engine::RaycastHit* hit);
    /// The flash and smoke of a projectile leaving `from` along `along`.
    static void OnLaunch(engine::Vector3 from, engine::Vector3 along);
    /// A copy of `effect` from the pool "fx" at `position`, its up axis along `up`,
    /// given back once its particles are done; null when particles are not wanted.
    static engine::SceneObject* Spawn(const engine::TemplateRef& effect, engine::Vector3 position,
                                      engine::Vector3 up);

    static void Register();

  private:
    // The current world's live ShotEffects, while particles are wanted; else null.
    static const ShotEffects* Live();
};
