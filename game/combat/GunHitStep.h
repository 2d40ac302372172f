#pragma once

namespace engine {
class SceneObject;
}
class AIController;
class Gun;
struct HitRecord;

/// The game's hit step for the kit's gun: a shot on an AI character wakes its
/// group, and the shot that can finish the last enemy of a kill objective is
/// not applied but turned into the slow-motion bullet camera.
class GunHitStep {
  public:
    /// Puts Run in place of the gun's plain hit step (GunHooks::hitStep).
    static void Install();
    /// The step for one shot of `gun` that struck `struck`.
    static void Run(Gun& gun, engine::SceneObject& struck, const HitRecord& record);

  private:
    /// A shot of the player's on a target counts towards his accuracy.
    static void CountPlayerHit(const Gun& gun, const engine::SceneObject& struck);
    /// Freezes the enemy, marks where the bullet went in and cuts to the bullet camera.
    static void StartLastShot(const Gun& gun, engine::SceneObject& enemy, AIController& ai,
                              const HitRecord& record);
};
