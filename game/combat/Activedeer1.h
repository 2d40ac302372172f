#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

namespace engine {
class SceneObject;
struct TriggerEvent;
}  // namespace engine

/// The alert and escape behaviour of scripted characters. Its object's name picks its role:
/// "ForL333" (a sentry who starts walking late), "Onheliii" (the helicopter's pick-up trigger),
/// "GameFailedd" (the failure zone); any other object is a plain character or, with
/// `Isactivemanger`, a group manager that alerts its `deers` when it starts.
class Activedeer1 : public engine::Behaviour {
  public:
    engine::ObjectRef FinalPath;  // not read
    engine::ObjectRef Anim2;      // the walking model, with its own animator
    engine::ObjectRef heli;       // on the pick-up trigger: the helicopter's path follower
    bool Isactivemanger = false;
    std::vector<engine::ObjectRef> deers;

    void Start() override;
    void OnTriggerEnter(const engine::TriggerEvent& other) override;

    /// Alerts this character: the kit's motor and AI take over, aware at once, and its path
    /// followers stop. One way: nothing puts it back on its path.
    void RunnDeer();
    /// The sentry's late start: after 15 s it walks its path to the alarm.
    engine::TimedSequence forL3();
    /// The helicopter's departure: it sets off 3 s after a pick-up and reaches speed 5 at 7 s;
    /// each pick-up starts one.
    engine::TimedSequence forL7();

    static void Register();

  private:
    void FailMission();
    void PickUp(engine::SceneObject& passenger, engine::SceneObject* bodyObject);

    bool alerted = false;
};
