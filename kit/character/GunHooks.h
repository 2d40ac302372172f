#pragma once

#include <functional>

namespace engine {
class SceneObject;
}
class Gun;
struct HitRecord;

/// Where the game changes the kit gun's hit step. The kit never includes game
/// headers: the game installs its step when it registers its types.
struct GunHooks {
    /// Replaces the plain hit step (Gun::SendHit) for every shot that struck
    /// something: the gun that fired, the struck object and the hit record.
    static std::function<void(Gun&, engine::SceneObject&, const HitRecord&)> hitStep;

    static void ResetForTests();
};
