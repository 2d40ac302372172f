#pragma once

namespace engine {
class SceneObject;
}
class CharacterMotor;

/// The game's changes to the character kit: the pause gate, the motor's death and
/// re-spawn steps and the soldiers' skill by difficulty, installed into
/// CharacterKitHooks; and the reach to a character's health that those steps and the
/// mission controller share.
class MissionKitHooks {
  public:
    /// Installs the hooks; called when the game registers its types.
    static void Install();

    /// True while the mission controller exists and is Paused.
    static bool IsPaused();
    /// First "OnDead" of a character: an enemy counts as killed and its body
    /// goes away; the player's death fails the mission 3 s later.
    static void DeathStep(CharacterMotor& motor);
    /// End of ReSpawn: the character's health back to its maximum, and its hit-point
    /// pool (the player's) revived.
    static void RespawnStep(CharacterMotor& motor);

    /// A character's health left, 0..1 (1 without a health behaviour).
    static float HealthLeft(const engine::SceneObject& character);
    /// Sets Health and MaxHealth of the character's health behaviour to
    /// `health`; false when the object carries none.
    static bool SetHealth(engine::SceneObject& character, float health);
    /// Sets Health to MaxHealth; false when the object carries no health behaviour.
    static bool RefillHealth(engine::SceneObject& character);
};
