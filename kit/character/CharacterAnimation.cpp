#include "kit/character/CharacterAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"
#include "kit/character/PlayerController.h"
#include "kit/weapons/RocketLauncher.h"

namespace {

constexpr const char* kCarryBool = "Carry";
// Quick fades into what must read at once (a shot, a flinch), slower between gaits.
constexpr float kSnapFade = 0.05f;
constexpr float kGaitFade = 0.2f;
constexpr float kDeathFade = 0.1f;

}  // namespace

void CharacterAnimation::Start() {
    engine::SceneObject* self = Object();
    startParent = self->Parent();
    hadParent = self->Parent() != nullptr;
    lastPosition = GetTransform().Position();
    measured = false;
    CollectWeapons(*self);
    shotsSeen = ShotsSoFar();
}

void CharacterAnimation::CollectWeapons(engine::SceneObject& object) {
    for (Gun* gun : object.GetComponents<Gun>()) guns.emplace_back(gun);
    for (RocketLauncher* launcher : object.GetComponents<RocketLauncher>())
        launchers.emplace_back(launcher);
    for (engine::SceneObject* child = object.FirstChild(); child; child = child->NextSibling())
        CollectWeapons(*child);
}

uint32_t CharacterAnimation::ShotsSoFar() const {
    uint32_t shots = 0;
    for (const engine::Ref<Gun>& gun : guns) {
        if (const Gun* g = gun.Get())
            shots += g->Shots();
    }
    for (const engine::Ref<RocketLauncher>& launcher : launchers) {
        if (const RocketLauncher* l = launcher.Get())
            shots += l->Shots();
    }
    return shots;
}

void CharacterAnimation::OnHit(const HitRecord&) {
    if (!dead && !hitClip.empty())
        PlayOnce(hitClip, hitLength);
}

void CharacterAnimation::OnDead() {
    // Hits go on arriving after the lethal one; only the first death falls.
    if (dead)
        return;
    dead = true;
    onceUntil = -1;
    baseClip = "death";
    if (engine::ModelAnimation* clock = look.Get())
        clock->PlayOnce("death", kDeathFade);
}

void CharacterAnimation::PlayOnce(const std::string& clip, double length) {
    engine::ModelAnimation* clock = look.Get();
    if (!clock)
        return;
    clock->PlayOnce(clip, kSnapFade);
    onceUntil = GetWorld().GameTime() + length;
}

void CharacterAnimation::Update() {
    const float dt = engine::Time::DeltaTime();
    if (!(dt > 0))
        return;  // paused: nothing moves, nothing changes
    MeasureSpeed(dt);
    if (dead) {
        if (!Revived())
            return;
        dead = false;
        baseClip.clear();
    }
    engine::ModelAnimation* clock = look.Get();
    const uint32_t shots = ShotsSoFar();
    if (shots != shotsSeen) {
        shotsSeen = shots;
        PlayOnce("fire", fireLength);
    }
    float rate = 1;
    const std::string clip = ChooseBase(rate);
    const bool onceInPlay = GetWorld().GameTime() < onceUntil;
    if (!clock || onceInPlay) {
        baseClip = clip;
        return;
    }
    // A finished once-clip gives way to the loop even when the loop did not change.
    const bool resume = onceUntil >= 0;
    onceUntil = -1;
    // The same loop goes on (only its rate follows the speed); another one fades in.
    clock->Play(clip, resume ? kSnapFade : kGaitFade, rate);
    baseClip = clip;
}

void CharacterAnimation::MeasureSpeed(float dt) {
    const engine::Vector3 at = GetTransform().Position();
    const engine::Vector3 moved = (at - lastPosition).Flat();
    lastPosition = at;
    if (!measured) {
        measured = true;
        return;
    }
    const float now = moved.Magnitude() / dt;
    if (now > kTeleportSpeed)
        return;  // put somewhere, not walked there
    const float follow = std::min(1.0f, kSpeedFollow * dt);
    speed += (now - speed) * follow;
}

bool CharacterAnimation::Revived() const {
    const CharacterMotor* motor = GetComponent<CharacterMotor>();
    return motor && motor->IsAlive();
}

bool CharacterAnimation::Aiming() const {
    if (const AIController* ai = GetComponent<AIController>())
        return ai->Enabled() && ai->IsAware();
    const CharacterMotor* motor = GetComponent<CharacterMotor>();
    if (!motor || !GetComponent<PlayerController>())
        return false;
    const int32_t index = motor->CurrentWeaponIndex();
    if (index < 0 || static_cast<size_t>(index) >= motor->weapons.size())
        return false;
    const engine::SceneObject* weapon = motor->weapons[index].Get();
    return weapon &&
           (weapon->GetComponent<Gun>() != nullptr || weapon->GetComponent<RocketLauncher>() != nullptr);
}

bool CharacterAnimation::Carrying() const {
    const auto* animator = GetComponent<engine::Animator>();
    return animator && animator->GetBool(kCarryBool);
}

bool CharacterAnimation::Riding() const {
    const engine::SceneObject* parent = Object()->Parent();
    if (!parent)
        return false;
    return !hadParent || parent != startParent.Get();
}

std::string CharacterAnimation::WalkerGait() const {
    const engine::Animator* animator = walker.Get();
    if (!animator || !animator->Enabled() || animator->CurrentState().empty())
        return {};
    const std::string& state = animator->CurrentState();
    for (const std::string& entry : gaitStates) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos && entry.compare(0, equals, state) == 0 &&
            equals == state.size()) {
            return entry.substr(equals + 1);
        }
    }
    return {};
}

std::string CharacterAnimation::ChooseBase(float& rate) const {
    rate = 1;
    if (Riding())
        return "ride";
    const bool moving = speed >= standBelow;
    if (Carrying()) {
        rate = moving ? std::clamp(speed / carrySpeed, kMinRate, kMaxRate) : 0.0f;
        return "carry";
    }
    if (!moving)
        return Aiming() ? "aim" : standClip;
    std::string gait = WalkerGait();
    if (gait.empty())
        gait = speed >= runFrom ? "run" : "walk";
    const float authored = gait == "run" ? runSpeed : walkSpeed;
    rate = std::clamp(speed / authored, kMinRate, kMaxRate);
    return gait;
}

void CharacterAnimation::Register() {
    using C = CharacterAnimation;
    engine::TypeRegistry::Register<C>("CharacterAnimation")
        .Field("look", &C::look)
        .Field("walker", &C::walker)
        .Field("gaitStates", &C::gaitStates)
        .Field("standClip", &C::standClip)
        .Field("hitClip", &C::hitClip)
        .Field("walkSpeed", &C::walkSpeed)
        .Field("runSpeed", &C::runSpeed)
        .Field("carrySpeed", &C::carrySpeed)
        .Field("runFrom", &C::runFrom)
        .Field("standBelow", &C::standBelow)
        .Field("fireLength", &C::fireLength)
        .Field("hitLength", &C::hitLength)
        .Message("OnHit", &C::OnHit)
        .Message("OnDead", &C::OnDead);
}
