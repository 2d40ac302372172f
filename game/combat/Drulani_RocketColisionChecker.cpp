/*
 * Takes down objects with an explosion and handles what follows from it. show_damgaecar is called
 * with a target, for example by DamageManager, and its tag decides whether an objective advances
 * or a linked partner goes too. OnContactEnter covers traffic cars that touch this object,
 * replacing them with a wreck that flies apart. Both paths use ExplodeAt for effect and sound, and
 * both test that the target is still active before switching it off.
 */
#include "game/combat/Drulani_RocketColisionChecker.h"

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/PhysicsEvents.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/DebugLog.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/GlobalScripts.h"

namespace {

constexpr std::string_view kMissionObjectTag = "MissionObj";
constexpr std::string_view kExplosiveTag = "explosive";
constexpr std::string_view kTrafficCarTag = "TrafficCar";
constexpr std::string_view kSoundTag = "UI";

constexpr double kPieceLifetime = 3;
constexpr float kPieceSpread = 10;  // impulse x and z in -10..10, y in 0..10

// Lists a parent before its children, depth first, and includes the root itself.
void CollectTree(engine::SceneObject& root, std::vector<engine::SceneObject*>& pieces) {
    pieces.push_back(&root);
    for (engine::SceneObject* child = root.FirstChild(); child; child = child->NextSibling())
        CollectTree(*child, pieces);
}

}  // namespace

void Drulani_RocketColisionChecker::Start() {
    curLevel = GlobalScripts::CurrLevelIndex;
}

// Effect and sound are independent: a missing explosion model still leaves the sound, and a
// missing sound object still leaves the effect.
void Drulani_RocketColisionChecker::ExplodeAt(const engine::SceneObject& target) {
    engine::World& world = GetWorld();
    if (const engine::SceneObject* explosion = bulletCarExplosion.Get()) {
        world.Spawn(*explosion, target.GetTransform().Position(), engine::Quaternion::Identity());
    }
    if (engine::SceneObject* ui = world.FindWithTag(kSoundTag)) {
        if (auto* source = ui->GetComponent<engine::AudioSource>())
            source->PlayOneShot(expsound);
    }
}

void Drulani_RocketColisionChecker::show_damgaecar(engine::SceneObject* obj) {
    // Read again because the level index may have changed since Start.
    curLevel = GlobalScripts::CurrLevelIndex;
    // An object already taken down is not destroyed again: a second request (another
    // hub, another hit in the same frame) would count the objective twice.
    if (!obj || !obj->ActiveSelf())
        return;
    ExplodeAt(*obj);
    // Done before the follow-up work, so a repeated request for this object already stops at the
    // ActiveSelf test. An object with neither of the tags below is finished here.
    obj->SetActive(false);

    if (obj->CompareTag(kMissionObjectTag)) {
        if (Pexari_ObjectiveHandler::instance)
            Pexari_ObjectiveHandler::instance->Progressed();
        // A list without an entry for this level leaves the progress counted.
        if (curLevel >= 0 && static_cast<size_t>(curLevel) < Mission_OBJ.size()) {
            // The level index picks the entry directly, so level 2 takes the third one. That
            // object goes off as well, without a second count.
            if (engine::SceneObject* target = Mission_OBJ[static_cast<size_t>(curLevel)].Get()) {
                ExplodeAt(*target);
                target->SetActive(false);
            }
        }
        engine::DebugLog::Log("Mission OBj Destroyed ");
        return;
    }

    if (obj->CompareTag(kExplosiveTag)) {
        // An explosive may be listed more than once, each time with its own partner.
        for (size_t i = 0; i < Explosives.size(); ++i) {
            // Written for every entry looked at, matching or not, so after the loop it holds the
            // last one in the list.
            temp = Explosives[i];
            if (Explosives[i].Get() != obj)
                continue;
            // The lists are paired by index. With three explosives and two partners, index 2 is
            // logged and skipped, and the loop goes on.
            if (i >= Assosiated_Obj.size()) {
                engine::DebugLog::Log("Drulani_RocketColisionChecker on " + Object()->Name() +
                                      ": Assosiated_Obj has no entry " + std::to_string(i) +
                                      " for explosive " + obj->Name());
                continue;
            }
            engine::SceneObject* partner = Assosiated_Obj[i].Get();
            if (!partner)
                continue;
            ExplodeAt(*partner);
            // The partner is switched off directly rather than through show_damgaecar, so its own
            // tag has no effect: it neither counts as an objective nor sets off its own partners.
            partner->SetActive(false);
            engine::DebugLog::Log("Obj Destroyed");
        }
    }
}

void Drulani_RocketColisionChecker::OnContactEnter(const engine::ContactEvent& contact) {
    // The struck thing is the other body's object, or the collider's when it has no body.
    engine::SceneObject* other =
        contact.otherBodyObject ? contact.otherBodyObject.Get() : contact.otherObject.Get();
    // The ActiveSelf test keeps a second contact with the same car from smashing it twice.
    if (other && other->CompareTag(kTrafficCarTag) && other->ActiveSelf())
        SmashTrafficCar(*other);
}

void Drulani_RocketColisionChecker::SmashTrafficCar(engine::SceneObject& car) {
    const engine::Vector3 position = car.GetTransform().Position();
    const engine::Quaternion rotation = car.GetTransform().Rotation();
    ExplodeAt(car);
    car.SetActive(false);

    const engine::SceneObject* wreckModel = dummyCar.Get();
    // Without a wreck model the car just explodes and disappears.
    if (!wreckModel)
        return;
    engine::World& world = GetWorld();
    engine::SceneObject* wreck = world.Spawn(*wreckModel, position, rotation);
    // Listed before any piece moves: detaching changes the tree being walked.
    std::vector<engine::SceneObject*> pieces;
    CollectTree(*wreck, pieces);
    for (engine::SceneObject* piece : pieces) {
        // Detached so that each piece can fly on its own instead of following its parent.
        piece->SetParent(nullptr, true);
        auto* body = piece->GetComponent<engine::Rigidbody>();
        // Pieces that already have a body keep it; the others get one, as the impulse needs a body
        // to act on.
        if (!body)
            body = piece->AddComponent<engine::Rigidbody>();
        const engine::Vector3 push{engine::Random::Range(-kPieceSpread, kPieceSpread),
                                   engine::Random::Range(0.0f, kPieceSpread),
                                   engine::Random::Range(-kPieceSpread, kPieceSpread)};
        body->AddForce(push, engine::ForceMode::Impulse);
        // Each piece is scheduled by itself, because once detached it would no longer go with the
        // wreck's root.
        world.Destroy(piece, kPieceLifetime);
    }
}

void Drulani_RocketColisionChecker::Register() {
    using R = Drulani_RocketColisionChecker;
    engine::TypeRegistry::Register<R>("Drulani_RocketColisionChecker")
        .Field("bulletCarExplosion", &R::bulletCarExplosion)
        .Field("dummyCar", &R::dummyCar)
        .Field("bulletImpactFX", &R::bulletImpactFX)
        .Field("Mission_OBJ", &R::Mission_OBJ)
        .Field("Explosives", &R::Explosives)
        .Field("Assosiated_Obj", &R::Assosiated_Obj)
        .Field("expsound", &R::expsound)
        .Field("curLevel", &R::curLevel)
        .Field("temp", &R::temp);
}
