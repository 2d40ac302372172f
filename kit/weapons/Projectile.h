#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// A shell or rocket: flies along its forward at `speed` metres per second,
/// ray-casting each frame's step so it cannot pass a thin wall. The first
/// solid it meets (not `owner` nor its parts) gets the message "ApplyDamage"
/// with `damage`; the `explosion` template is spawned at the point and the
/// projectile is gone. After `lifetime` seconds in the air it is gone too.
/// It holds still at the pause gate.
class Projectile : public engine::Behaviour {
  public:
    float speed = 40;
    int32_t damage = 100;
    engine::TemplateRef explosion;
    /// Who fired it: its colliders are not struck.
    engine::ObjectRef owner;
    float lifetime = 5;
    /// Layers it can strike, one bit per layer; -1 is every layer.
    int32_t layerMask = -1;

    bool HasHit() const { return done; }

    /// Told after every strike's damage, with whether the struck object was active before it
    /// (the game's HUD feedback listens); may be empty.
    static std::function<void(const Projectile&, engine::SceneObject& struck, bool wasActive)>
        onStrike;

    /// Spawns `shot` at `from` facing `direction`. A Projectile on the copy
    /// gets `owner`; a copy that flies by a dynamic body instead gets the
    /// velocity `bodySpeed` along `direction`. Returns the copy.
    static engine::SceneObject* Launch(engine::World& world, const engine::SceneObject& shot,
                                       engine::Vector3 from, engine::Vector3 direction,
                                       engine::SceneObject* owner, float bodySpeed);

    void Update() override;
    static void Register();

  private:
    /// False (reported, and the projectile removed) for a speed or lifetime it cannot fly by.
    bool CheckSettings();
    void Strike(engine::SceneObject& struck, engine::Vector3 point);

    float age = 0;
    bool done = false;
};
