#include "game/combat/Activedeer1.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/DebugLog.h"
#include "game/combat/CharterScript.h"
#include "game/combat/Chartertwoo.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/MissionTally.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"

namespace {

constexpr std::string_view kLateWalker = "ForL333";
constexpr std::string_view kPickUp = "Onheliii";
constexpr std::string_view kFailZone = "GameFailedd";
constexpr std::string_view kEnemyTag = "Enemy";
constexpr const char* kWalkState = "Rifle Walk";
constexpr double kLateWalkDelay = 15;

engine::Animator* AnimatorOf(const engine::ObjectRef& object) {
    engine::SceneObject* found = object.Get();
    return found ? found->GetComponent<engine::Animator>() : nullptr;
}

// Null covers both an object that is gone and one without a plain CharterScript, so callers need a
// single test.
CharterScript* PathOf(const engine::ObjectRef& object) {
    engine::SceneObject* found = object.Get();
    return found ? CharterScript::FindOn(*found) : nullptr;
}

// Two lookups are needed because FindOn matches the exact type and passes over a Chartertwoo.
// Either follower may be missing.
void SetPathsEnabled(engine::SceneObject& character, bool enabled) {
    if (CharterScript* path = CharterScript::FindOn(character))
        path->SetEnabled(enabled);
    if (auto* twin = character.GetComponent<Chartertwoo>())
        twin->SetEnabled(enabled);
}

}  // namespace

// With a health component present, its `Deerparts` replaces whatever the level data put in
// `Anim2`.
void Activedeer1::Start() {
    if (auto* health = GetComponent<Selvari_CharacterHealth>())
        Anim2 = health->Deerparts;
    if (Isactivemanger) {
        // Members that are gone or carry no Activedeer1 are skipped, so a list with gaps still
        // alerts the rest.
        for (const engine::ObjectRef& member : deers) {
            engine::SceneObject* object = member.Get();
            if (auto* deer = object ? object->GetComponent<Activedeer1>() : nullptr)
                deer->RunnDeer();
        }
    }
    if (Object()->Name() == kLateWalker)
        StartSequence(forL3());
}

// A dead character is left as it is, and `alerted` stays false for it. Otherwise each component is
// handled on its own: a missing motor, AI or animator does not keep the remaining steps from
// running.
void Activedeer1::RunnDeer() {
    engine::SceneObject* character = Object();
    if (!character)
        return;
    auto* health = character->GetComponent<Selvari_CharacterHealth>();
    if (health && health->IsDeath)
        return;
    alerted = true;
    if (auto* motor = character->GetComponent<CharacterMotor>())
        motor->SetEnabled(true);
    if (auto* ai = character->GetComponent<AIController>()) {
        ai->SetEnabled(true);
        ai->Isaware_active();
    }
    if (auto* own = character->GetComponent<engine::Animator>())
        own->SetEnabled(true);
    // Only the animator of the walking model stops here; the model's object stays active until
    // something such as PickUp hides it.
    if (engine::Animator* walking = AnimatorOf(Anim2))
        walking->SetEnabled(false);
    if (CharterScript* path = CharterScript::FindOn(*character))
        path->SetEnabled(false);
    engine::DebugLog::Log("Runnn Deer");
    if (auto* twin = character->GetComponent<Chartertwoo>())
        twin->SetEnabled(false);
}

// The conditions are tested after the wait, not before, because an alert can arrive at any moment
// during it. Only the plain CharterScript is switched on; a Chartertwoo keeps its state.
engine::TimedSequence Activedeer1::forL3() {
    co_await engine::WaitSeconds(kLateWalkDelay);
    // An alert in the meantime is final: the sentry fights instead of walking to the alarm.
    if (alerted || !Object())
        co_return;
    if (CharterScript* path = CharterScript::FindOn(*Object()))
        path->SetEnabled(true);
    if (engine::Animator* walking = AnimatorOf(Anim2))
        walking->Play(kWalkState);
}

// The waits add up: the path starts at 3 s, speed becomes 3 at 5 s, 4 at 6 s and 5 at 7 s. Between
// 3 s and 5 s the helicopter moves at the speed already set on its follower.
engine::TimedSequence Activedeer1::forL7() {
    co_await engine::WaitSeconds(3);
    if (CharterScript* path = PathOf(heli))
        path->SetEnabled(true);
    // The helicopter is looked up again at every step: it may have been shot down.
    co_await engine::WaitSeconds(2);
    if (CharterScript* path = PathOf(heli))
        path->speed = 3;
    co_await engine::WaitSeconds(1);
    if (CharterScript* path = PathOf(heli))
        path->speed = 4;
    co_await engine::WaitSeconds(1);
    if (CharterScript* path = PathOf(heli))
        path->speed = 5;
}

void Activedeer1::OnTriggerEnter(const engine::TriggerEvent& other) {
    engine::SceneObject* entering = other.otherObject.Get();
    if (!entering)
        return;
    const std::string& role = Object()->Name();
    // The failure zone reacts to enemies and also to the pick-up trigger itself, which is
    // recognised by name and needs no tag.
    if (role == kFailZone && (entering->CompareTag(kEnemyTag) || entering->Name() == kPickUp)) {
        FailMission();
        return;
    }
    if (role == kPickUp && entering->CompareTag(kEnemyTag))
        PickUp(*entering, other.otherBodyObject.Get());
}

void Activedeer1::FailMission() {
    engine::DebugLog::Log("Failllllll");
    MissionTally::NoteFailure(MissionTally::Failure::RunnerEscaped);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Failed();
    // Fires once: the zone's trigger goes off.
    for (engine::Collider* collider : Object()->GetComponents<engine::Collider>()) {
        if (collider->isTrigger)
            collider->SetEnabled(false);
    }
}

void Activedeer1::PickUp(engine::SceneObject& passenger, engine::SceneObject* bodyObject) {
    // Every pick-up starts the departure again: a later passenger restarts the ramp.
    StartSequence(forL7());
    engine::SceneObject* carrier = bodyObject ? bodyObject : &passenger;
    if (auto* body = carrier->GetComponent<engine::Rigidbody>()) {
        body->velocity = {};
        body->angularVelocity = {};
        body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    }
    if (auto* deer = passenger.GetComponent<Activedeer1>(); deer && deer->Anim2)
        deer->Anim2->SetActive(false);
    // Both followers: one still walking would pull the passenger off the helicopter.
    SetPathsEnabled(passenger, false);
    if (auto* capsule = passenger.GetComponent<engine::CapsuleCollider>())
        capsule->SetEnabled(false);
    engine::SceneObject* helicopter = heli.Get();
    if (!helicopter)
        helicopter = Object()->Parent() ? Object()->Parent() : Object();
    passenger.SetParent(helicopter);
}

void Activedeer1::Register() {
    using T = Activedeer1;
    // The two sequences are wrapped because calling forL3 or forL7 only yields a TimedSequence;
    // StartSequence has to receive it for the steps to run.
    engine::TypeRegistry::Register<T>("Activedeer1")
        .Field("FinalPath", &T::FinalPath)
        .Field("Anim2", &T::Anim2)
        .Field("heli", &T::heli)
        .Field("Isactivemanger", &T::Isactivemanger)
        .Field("deers", &T::deers)
        .Handler("RunnDeer", &T::RunnDeer)
        .Handler("forL3",
                 std::function<void(T&)>([](T& deer) { deer.StartSequence(deer.forL3()); }))
        .Handler("forL7",
                 std::function<void(T&)>([](T& deer) { deer.StartSequence(deer.forL7()); }));
}
