#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

/// The bullet model of the bullet camera: touching the last enemy ends the
/// slow motion and kills him. Sits on the model, which has a physics body.
class LastBulletHitt : public engine::Behaviour {
  public:
    engine::ObjectRef bulletcam;  // the rig: Bullet_Anim and an audio source
    engine::TemplateRef bloodd;   // the blood burst left on the enemy
    engine::ObjectRef Brendr1;
    engine::ObjectRef Brendr2;
    engine::ObjectRef ObjConn;

    void OnContactEnter(const engine::ContactEvent& contact) override;

    static void Register();

  private:
    void Arrive(engine::SceneObject& enemy, engine::Vector3 point);
};
