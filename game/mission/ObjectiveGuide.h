#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
class Waypoint;
}  // namespace engine

struct Objective;

/// Tells the player what to do now, from the objective being played: a one-line order
/// ("Kill the guards 2/5", "Reach the hut", "Carry the medic to the jeep", "Destroy the
/// fuel barrel"), how many enemies are left, and the thing to go to, which the waypoint
/// marker and the minimap point at: the nearest living enemy of a kill objective, the
/// route's current checkpoint, the mission object to destroy, the checkpoint to reach.
/// The count shows while an objective runs; the order and the target only while the player
/// is in control too (not over the briefing, a dialog or the last shot's camera). Nothing
/// is shown between objectives (the fade) and after the last.
/// Worked out late in every frame; it changes nothing of the game.
class ObjectiveGuide : public engine::Behaviour {
  public:
    /// The one-line order; may be absent.
    engine::Ref<engine::Text> objectiveText;
    /// Shown while there is an order to read (the shade behind it); may be absent.
    engine::ObjectRef objectivePanel;
    /// The kills counted so far (a number); may be absent.
    engine::Ref<engine::Text> killsText;
    /// "Enemies left: N"; may be absent.
    engine::Ref<engine::Text> enemiesLeftText;
    /// The marker whose target this sets; may be absent.
    engine::Ref<engine::Waypoint> waypoint;
    /// Distances are measured from here; absent: the object tagged "Player".
    engine::ObjectRef player;

    /// What the player should go to now, or null while he is not in control.
    engine::SceneObject* Target() const { return target.Get(); }
    const std::string& Line() const { return line; }
    int32_t EnemiesLeft() const { return enemiesLeft; }

    void LateUpdate() override;
    static void Register();

    /// The words a player reads for a level object's name: "L1_FuelBarrel" -> "fuel
    /// barrel", "L0_CP_Jeep" -> "jeep", "L1_Checkpoint2" -> "checkpoint", "L5_APC" -> "APC".
    static std::string SpokenName(const std::string& objectName);

  private:
    /// The objective the player is in now, or null while none runs.
    const Objective* Running() const;
    bool PlayerInControl() const;
    engine::SceneObject* Player() const;
    engine::SceneObject* NearestEnemy(const Objective& objective) const;
    engine::SceneObject* PlaceToGo(const Objective& objective, bool& destroy) const;
    std::string LineFor(const Objective& objective, const engine::SceneObject* to,
                        bool destroy) const;
    int32_t LivingEnemies() const;
    void Show();

    engine::ObjectRef target;
    std::string line;
    bool guiding = false;
    int32_t enemiesLeft = 0;
};
