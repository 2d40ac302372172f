#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
struct ContactEvent;
}  // namespace engine

/// Turns destroyed things into explosions. On a rocket: a traffic car it touches becomes a
/// wreck that bursts into loose pieces. On the level's destruction hubs (tags "controls"
/// and "control"): `show_damgaecar` replaces an object out of health by an explosion and
/// does the mission bookkeeping (objective progress, linked objects going up with it).
class Drulani_RocketColisionChecker : public engine::Behaviour {
  public:
    engine::TemplateRef bulletCarExplosion;
    engine::TemplateRef dummyCar;
    engine::TemplateRef bulletImpactFX;          // not used here
    std::vector<engine::ObjectRef> Mission_OBJ;  // by level index
    std::vector<engine::ObjectRef> Explosives;
    std::vector<engine::ObjectRef> Assosiated_Obj;  // parallel to Explosives
    engine::AudioClip expsound;
    int32_t curLevel = 0;
    engine::ObjectRef temp;  // the Explosives entry last examined

    void Start() override;
    void OnContactEnter(const engine::ContactEvent& contact) override;

    /// Destruction request for an object that ran out of health.
    void show_damgaecar(engine::SceneObject* obj);

    static void Register();

  private:
    void ExplodeAt(const engine::SceneObject& target);
    void SmashTrafficCar(engine::SceneObject& car);
};
