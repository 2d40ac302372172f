/*
 * Flies a camera rig and a bullet model towards a tagged marker found at start, and can slow the
 * game down on request. Update moves both by the same helper, each with its own step, while
 * settimescale runs apart from it as a timed sequence.
 */
#include "game/combat/Bullet_Anim.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

constexpr const char* kMarkerTag = "hitttposss";
constexpr double kSlowDelay = 2;
constexpr float kSlowScale = 0.1f;

// The turn has to come first, since Forward is read from the new rotation.
void StepTowards(engine::Transform& mover, engine::Vector3 target, float step) {
    mover.LookAt(target);
    mover.SetPosition(mover.Position() + mover.Forward() * step);
}

}  // namespace

// The marker is searched for once; if none exists at this moment, Update does nothing unless
// `position` is set later.
void Bullet_Anim::Start() {
    position = GetWorld().FindWithTag(kMarkerTag);
}

void Bullet_Anim::Update() {
    engine::SceneObject* marker = position.Get();
    if (!marker)
        return;
    const engine::Vector3 target = marker->GetTransform().Position();
    StepTowards(GetTransform(), target, speed);
    if (engine::SceneObject* model = bullet.Get())
        StepTowards(model->GetTransform(), target, speedbullet);
}

engine::TimedSequence Bullet_Anim::settimescale() {
    co_await engine::WaitSeconds(kSlowDelay);
    // The new scale stays in force after the sequence ends; nothing in this class restores it.
    GetWorld().SetTimeScale(kSlowScale);
}

void Bullet_Anim::Register() {
    engine::TypeRegistry::Register<Bullet_Anim>("Bullet_Anim")
        .Field("speed", &Bullet_Anim::speed)
        .Field("speedbullet", &Bullet_Anim::speedbullet)
        .Field("position", &Bullet_Anim::position)
        .Field("bullet", &Bullet_Anim::bullet)
        .Handler("settimescale", std::function<void(Bullet_Anim&)>([](Bullet_Anim& anim) {
                     anim.StartSequence(anim.settimescale());
                 }));
}
