#include "game/combat/Selvari_CharacterHealth.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/render/WorldBar.h"
#include "engine/services/DebugLog.h"
#include "engine/ui/Image.h"
#include "game/combat/Activedeer1.h"
#include "game/combat/CharterScript.h"
#include "game/combat/Drulani_RocketColisionChecker.h"
#include "game/combat/Ragggdolll.h"
#include "game/state/Game_Mode.h"
#include "kit/character/HitRecord.h"

namespace {

constexpr std::string_view kExplosiveTag = "explosive";
constexpr std::string_view kMissionObjectTag = "MissionObj";
constexpr std::string_view kDestructionHubTag = "control";
constexpr std::string_view kMainCameraTag = "MainCamera";

constexpr float kDeadHealth = 0.001f;
constexpr float kFleeSpeed = 4;
constexpr double kBloodShown = 3;

// Fills (before the hit) at which the overlay flashes: closed ranges, and anything at
// most 0.05.
struct FillRange {
    float low;
    float high;
};
// The gaps are deliberate cases too: a fill of 0.80 or a full 1.0 does not flash.
constexpr FillRange kBloodFills[] = {
    {0.90f, 0.99f}, {0.70f, 0.75f}, {0.32f, 0.39f}, {0.45f, 0.50f}, {0.20f, 0.25f}};
constexpr float kBloodLowFill = 0.05f;

bool FlashesBlood(float fill) {
    if (fill <= kBloodLowFill)
        return true;
    return std::any_of(std::begin(kBloodFills), std::end(kBloodFills),
                       [fill](const FillRange& r) { return fill >= r.low && fill <= r.high; });
}

// Null for a character without Activedeer1, which is how DeerDeath tells that there is no deer
// body to drop.
engine::SceneObject* WalkingModel(const engine::SceneObject& character) {
    auto* group = character.GetComponent<Activedeer1>();
    return group ? group->Anim2.Get() : nullptr;
}

}  // namespace

void Selvari_CharacterHealth::OnHit(const HitRecord& hit) {
    ScaleDamage(hit.damage);
    if (HealthImage)
        ShowHitOnScreen();
    if (Health > 0)
        return;
    Die();
}

// The mode is matched by its exact text, and any other text leaves Health unchanged. From 80, a
// hit of 15 leaves 65 in "Easy" and 50 in "Hard" or "Medium".
void Selvari_CharacterHealth::ScaleDamage(float damage) {
    const std::string& mode = Game_Mode::CurrentMode;
    if (mode == "Easy") {
        Health -= damage;
        engine::DebugLog::Log("Healt Decrease Easy");
    } else if (mode == "Hard") {
        Health -= 2 * damage;
        engine::DebugLog::Log("Healt Decrease Hard");
    } else if (mode == "Medium") {
        Health -= 2 * damage;
        engine::DebugLog::Log("Healt Decrease Medium");
        engine::DebugLog::Log("Acitve Other Deers");
        // Set by the hit itself, whatever health is left. DeerDeath of another deer reads it and
        // then does not send this one fleeing.
        IsDeath = true;
        if (ActiveColl) {
            if (auto* group = ActiveColl->GetComponent<Activedeer1>()) {
                group->Isactivemanger = true;
                group->SetEnabled(true);
            }
        }
    }
}

void Selvari_CharacterHealth::ShowHitOnScreen() {
    // Runs after the damage is applied, so Health is already the new value here, unlike the fill
    // read below.
    if (Health <= kDeadHealth && ourman) {
        if (engine::SceneObject* camera = GetWorld().FindWithTag(kMainCameraTag)) {
            if (auto* grey = camera->GetComponent<engine::GreyscaleEffect>())
                grey->SetEnabled(true);
            if (auto* blur = camera->GetComponent<engine::BlurEffect>())
                blur->SetEnabled(true);
        }
        engine::DebugLog::Log("Death1");
    }
    // The fill still shows the health before this hit (the display step runs later).
    if (!FlashesBlood(HealthImage->FillAmount()))
        return;
    // With 76 of 80 left the fill is 0.95, so the next hit flashes; the first hit at full health
    // does not.
    if (BloodImg)
        BloodImg->SetActive(true);
    // The overlay is hidden again by a timed sequence, which is started only while this object is
    // active.
    if (Object() && Object()->ActiveInHierarchy())
        StartSequence(Blood_off());
}

void Selvari_CharacterHealth::Die() {
    engine::SceneObject* self = Object();
    if (self->CompareTag(kExplosiveTag) || self->CompareTag(kMissionObjectTag)) {
        engine::DebugLog::Log("explode");
        if (engine::SceneObject* hub = GetWorld().FindWithTag(kDestructionHubTag)) {
            if (auto* destruction = hub->GetComponent<Drulani_RocketColisionChecker>())
                destruction->show_damgaecar(self);
        }
        // Tagged objects end here and get neither "OnDead" nor the deer step, even if no hub was
        // found.
        return;
    }
    GetWorld().SendMessage(self, "OnDead");
    engine::DebugLog::Log("Death2");
    DeerDeath();
}

// Reached from Die, from lastbullethitt and as a registered handler. It leaves the player's
// character alone, sends the linked deer running, then turns this one from an animated body into a
// ragdoll.
void Selvari_CharacterHealth::DeerDeath() {
    if (ourman)
        return;
    if (ForL7) {
        auto* otherHealth = ForL7->GetComponent<Selvari_CharacterHealth>();
        // A linked deer without a health component flees as well; only one already marked by
        // IsDeath is left as it is.
        if (!otherHealth || !otherHealth->IsDeath) {
            if (CharterScript* runner = CharterScript::FindOn(*ForL7))
                runner->speed = kFleeSpeed;
            if (engine::SceneObject* model = WalkingModel(*ForL7)) {
                if (auto* animator = model->GetComponent<engine::Animator>())
                    animator->Play("runnnning");
            }
        }
    }

    engine::SceneObject* self = Object();
    engine::SceneObject* model = WalkingModel(*self);
    if (!model)
        return;
    // The animator goes off before the ragdoll starts, so that it no longer poses the parts
    // physics is about to move.
    if (auto* animator = model->GetComponent<engine::Animator>())
        animator->SetEnabled(false);
    if (auto* collider = self->GetComponent<engine::Collider>())
        collider->SetEnabled(false);
    if (auto* body = self->GetComponent<engine::Rigidbody>()) {
        // With its collider off nothing would hold the root up, so it is frozen on all axes and
        // only the parts fall.
        body->freezePositionX = body->freezePositionY = body->freezePositionZ = true;
        body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    }
    if (auto* animator = self->GetComponent<engine::Animator>())
        animator->SetEnabled(false);
    if (Deerparts) {
        if (auto* ragdoll = Deerparts->GetComponent<Ragggdolll>())
            ragdoll->ACtiveraggDoll();
    }
    // Otherwise the path runner would go on moving the dead body.
    if (CharterScript* runner = CharterScript::FindOn(*self))
        runner->SetEnabled(false);
}

// Undoes the time scale set by GunHitStep::StartLastShot, then kills directly: Health is not
// lowered and Die is not called, so the tags are not checked.
void Selvari_CharacterHealth::lastbullethitt() {
    GetWorld().SetTimeScale(1);
    GetWorld().SendMessage(Object(), "OnDead");
    DeerDeath();
}

engine::TimedSequence Selvari_CharacterHealth::Blood_off() {
    co_await engine::WaitSeconds(kBloodShown);
    if (BloodImg)
        BloodImg->SetActive(false);
}

float Selvari_CharacterHealth::HealthRatio() const {
    // A maximum of 0 (bad level data) shows an empty bar rather than NaN.
    return MaxHealth > 0 ? Health / MaxHealth : 0;
}

void Selvari_CharacterHealth::LateUpdate() {
    const float ratio = HealthRatio();
    if (bar) {
        bar->GetTransform().SetLocalScale({ratio, 1, 1});
        if (auto* drawn = bar->GetComponent<engine::WorldBar>())
            drawn->fill = ratio;
    }
    if (HealthImage)
        HealthImage->SetFillAmount(ratio);
    const float top = std::max(MaxHealth, 0.0f);
    Health = std::clamp(Health + Regeneration * GetWorld().DeltaTime(), 0.0f, top);
}

void Selvari_CharacterHealth::Register() {
    using S = Selvari_CharacterHealth;
    // Blood_off returns a sequence, so its handler goes through StartSequence instead of being
    // bound directly like the others.
    engine::TypeRegistry::Register<S>("Selvari_CharacterHealth")
        .Field("Health", &S::Health)
        .Field("MaxHealth", &S::MaxHealth)
        .Field("Regeneration", &S::Regeneration)
        .Field("HealthImage", &S::HealthImage)
        .Field("bar", &S::bar)
        .Field("ActiveColl", &S::ActiveColl)
        .Field("Deerparts", &S::Deerparts)
        .Field("ForL7", &S::ForL7)
        .Field("BloodImg", &S::BloodImg)
        .Field("ourman", &S::ourman)
        .Field("IsDeath", &S::IsDeath)
        .Handler("DeerDeath", &S::DeerDeath)
        .Handler("lastbullethitt", &S::lastbullethitt)
        .Handler("Blood_off", std::function<void(S&)>([](S& s) { s.StartSequence(s.Blood_off()); }))
        .Message("OnHit", &S::OnHit);
}
