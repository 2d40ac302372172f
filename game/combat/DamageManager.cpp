#include "game/combat/DamageManager.h"

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/DebugLog.h"
#include "engine/ui/Image.h"
#include "game/combat/Drulani_RocketColisionChecker.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/MissionTally.h"

int32_t DamageManager::plHP = DamageManager::kPlayerPool;

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kTankTag = "tank";
constexpr std::string_view kCarTag = "car1";
constexpr std::string_view kEnemyTag = "enemy";
constexpr std::string_view kTurretTag = "turret";
constexpr std::string_view kDestructionHubTag = "controls";
constexpr std::string_view kMainCameraTag = "MainCamera";

// The player's own `HP` is not lowered by ApplyDamage, which takes those hits from `plHP` instead.
constexpr int32_t kPlayerHP = 40000;
constexpr int32_t kTankHP = 500;
constexpr int32_t kOtherHP = 400;

// Each step is one divided by the matching pool, so a bar of length 1 empties with it: 8000 *
// 0.000125, 400 * 0.0025 and 500 * 0.002 all give 1. Changing a pool means changing its step.
constexpr double kPlayerStep = 0.000125;
constexpr double kVehicleStep = 0.0025;
constexpr double kTankStep = 0.002;

constexpr double kPlayerRemovalDelay = 1.5;
constexpr std::string_view kRemovePlayer = "RemovePlayer";

}  // namespace

// For a car bar at 1, a hit of 100 gives 1 - 100 * 0.0025 = 0.75, and a further 60 gives 1 - 160 *
// 0.0025 = 0.6. The exact comparison with `written` works because Shown stores the very value the
// bar holds.
float DamageManager::BarTrack::Lower(float current, int32_t hitDamage, double step) {
    if (!started || current != written) {
        started = true;
        base = current;
        damage = 0;
    }
    damage += hitDamage;
    return static_cast<float>(base - static_cast<double>(damage) * step);
}

// Sets `HP` by tag, overriding the level data; an object that is neither player nor tank gets 400.
void DamageManager::Start() {
    const engine::SceneObject& self = *Object();
    if (self.CompareTag(kPlayerTag)) {
        HP = kPlayerHP;
        // The player's bar starts full with each level, so the pool does too.
        plHP = kPlayerPool;
    } else if (self.CompareTag(kTankTag)) {
        HP = kTankHP;
    } else {
        HP = kOtherHP;
    }
    checkonetime = true;
}

void DamageManager::OnEnabled() {
    checkonetime = true;
}

// An object with another tag only plays the sound and keeps its points. At exactly 0 a hit is
// still processed, for instance 100 points hit by 100 and then struck again, but `checkonetime`
// then blocks a second Dead.
void DamageManager::ApplyDamage(int32_t damage) {
    if (HP < 0)
        return;
    // These three are a record of the last hit for the registered properties; the bars are
    // computed from the constants.
    dmgvalue = damage * kPlayerStep;
    dmgvalue_all = damage * kVehicleStep;
    dmgvalue_tank = damage * kTankStep;

    PlayHitSound();

    const engine::SceneObject& self = *Object();
    const bool isPlayer = self.CompareTag(kPlayerTag);
    if (isPlayer) {
        engine::DebugLog::Log("pl_Hitmm" + std::to_string(plHP));
        plHP -= damage;
        HitPlayerBar(damage);
    } else if (self.CompareTag(kTankTag)) {
        HitHealthBar(damage, kTankStep);
        HP -= damage;
    } else if (self.CompareTag(kCarTag) || self.CompareTag(kEnemyTag) ||
               self.CompareTag(kTurretTag)) {
        HitHealthBar(damage, kVehicleStep);
        HP -= damage;
    }

    if (isPlayer && plHP <= 0 && checkonetime)
        Dead();
    if (HP <= 0 && checkonetime)
        Dead();
}

void DamageManager::Dead() {
    checkonetime = false;
    engine::World& world = GetWorld();
    if (Object()->CompareTag(kPlayerTag)) {
        // An invoke rather than a delayed destroy, so a retry in place can call it off.
        InvokeLater(kRemovePlayer, kPlayerRemovalDelay);
        MissionTally::NoteFailure(MissionTally::Failure::Killed);
        if (engine::SceneObject* camera = world.FindWithTag(kMainCameraTag)) {
            if (auto* dialogs = camera->GetComponent<KQ27_Panels_Handler>())
                dialogs->Dia_Failed();
        }
        engine::DebugLog::Log("Level Failed here in mmmm");
        engine::DebugLog::Log("attacked!!!");
        return;
    }
    if (engine::SceneObject* hub = world.FindWithTag(kDestructionHubTag)) {
        if (auto* destruction = hub->GetComponent<Drulani_RocketColisionChecker>())
            destruction->show_damgaecar(Object());
    }
}

void DamageManager::RemovePlayer() {
    GetWorld().Destroy(Object());
}

void DamageManager::Revive() {
    CancelInvoke(kRemovePlayer);
    checkonetime = true;
    if (!Object()->CompareTag(kPlayerTag))
        return;
    plHP = kPlayerPool;
    if (auto* image = plbar ? plbar->GetComponent<engine::Image>() : nullptr) {
        image->SetFillAmount(1);
        playerBar = {};
    }
}

void DamageManager::PlayHitSound() {
    if (HitSound.empty())
        return;
    // The list size must be an exclusive upper bound, since the result is used directly as an
    // index.
    const auto index = engine::Random::Range(0, static_cast<int32_t>(HitSound.size()));
    engine::AudioSource::PlayClipAtPoint(HitSound[static_cast<size_t>(index)],
                                         GetTransform().Position());
}

void DamageManager::HitPlayerBar(int32_t damage) {
    if (!plbar)
        return;
    auto* image = plbar->GetComponent<engine::Image>();
    if (!image)
        return;
    image->SetFillAmount(playerBar.Lower(image->FillAmount(), damage, kPlayerStep));
    // The fill is read back because the image may clamp it. If the new value is -0.1 and the image
    // shows 0, then 0 is recorded, and the next hit continues the same track.
    playerBar.Shown(image->FillAmount());
}

void DamageManager::HitHealthBar(int32_t damage, double step) {
    if (!heath_bar)
        return;
    engine::Transform& transform = heath_bar->GetTransform();
    engine::Vector3 scale = transform.LocalScale();
    scale.x = healthBar.Lower(scale.x, damage, step);
    transform.SetLocalScale(scale);
    healthBar.Shown(scale.x);
}

void DamageManager::ResetForTests() {
    plHP = kPlayerPool;
}

void DamageManager::Register() {
    using D = DamageManager;
    auto stepProperty = [](double D::*member) {
        return std::pair{
            std::function<float(const D&)>(
                [member](const D& d) { return static_cast<float>(d.*member); }),
            std::function<void(D&, float)>([member](D& d, float value) { d.*member = value; })};
    };
    auto [getStep, setStep] = stepProperty(&D::dmgvalue);
    auto [getAll, setAll] = stepProperty(&D::dmgvalue_all);
    auto [getTank, setTank] = stepProperty(&D::dmgvalue_tank);
    engine::TypeRegistry::Register<D>("DamageManager")
        .Field("HitSound", &D::HitSound)
        .Field("Effect", &D::Effect)
        .Field("heath_bar", &D::heath_bar)
        .Field("plbar", &D::plbar)
        .Field("HP", &D::HP)
        .Field("checkonetime", &D::checkonetime)
        .Property<float>("dmgvalue", getStep, setStep)
        .Property<float>("dmgvalue_all", getAll, setAll)
        .Property<float>("dmgvalue_tank", getTank, setTank)
        .Handler("ApplyDamage", &D::ApplyDamage)
        .Handler(std::string(kRemovePlayer), &D::RemovePlayer)
        .Handler("Revive", &D::Revive)
        .Message("ApplyDamage", &D::ApplyDamage);
    engine::TypeRegistry::RegisterStatic("DamageManager.plHP", &plHP);
    engine::TypeRegistry::RegisterReset("DamageManager", &ResetForTests);
}
