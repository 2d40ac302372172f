#include "game/combat/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/audio/AudioSink.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/GunHooks.h"
#include "kit/character/HitRecord.h"
#include "kit/weapons/Projectile.h"

namespace {

constexpr int32_t kSixteenths = 16;

void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

void Show(engine::Component* widget, bool shown) {
    if (widget && widget->Object() && widget->Object()->ActiveSelf() != shown)
        widget->Object()->SetActive(shown);
}

// Counts a timer down; true on the step it runs out.
bool RunsOut(float& left, float dt) {
    if (left <= 0)
        return false;
    left -= dt;
    return left <= 0;
}

}  // namespace

void HitFeedback::Install() {
    auto step = GunHooks::hitStep;
    GunHooks::hitStep = [step](Gun& gun, engine::SceneObject& struck, const HitRecord& record) {
        HitFeedback* live = Live();
        const bool before = live && Standing(struck);
        if (step) {
            step(gun, struck, record);
        } else {
            Gun::SendHit(struck, record);
        }
        if (live && Live() == live) {
            const Outcome outcome =
                HasHealth(struck) ? Judge(before, Standing(struck)) : Outcome::None;
            live->OnHit(struck, record, outcome);
        }
    };
    Projectile::onStrike = [](const Projectile& shot, engine::SceneObject& struck,
                              bool wasActive) {
        HitFeedback* live = Live();
        if (!live)
            return;
        // The damage step ran: a destroyed object is switched off, a dead one no longer stands.
        const bool after = struck.ActiveInHierarchy() && Standing(struck);
        const Outcome outcome =
            HasHealth(struck) ? Judge(wasActive, after) : Outcome::None;
        live->OnStrike(shot.owner.Get(), struck, shot.GetTransform().Forward(), outcome);
    };
}

HitFeedback::Outcome HitFeedback::Judge(bool aliveBefore, bool aliveAfter) {
    if (!aliveBefore)
        return Outcome::None;  // a body that fell earlier
    return aliveAfter ? Outcome::Hit : Outcome::Kill;
}

bool HitFeedback::HasHealth(const engine::SceneObject& object) {
    return object.GetComponent<CharacterMotor>() ||
           object.GetComponent<Selvari_CharacterHealth>() || object.GetComponent<DamageManager>();
}

bool HitFeedback::Standing(const engine::SceneObject& object) {
    if (const auto* motor = object.GetComponent<CharacterMotor>(); motor && !motor->IsAlive())
        return false;
    if (const auto* points = object.GetComponent<DamageManager>(); points && points->HP <= 0)
        return false;
    const auto* health = object.GetComponent<Selvari_CharacterHealth>();
    return !health || health->Health > 0;
}

HitFeedback* HitFeedback::Live() {
    engine::World* world = engine::World::CurrentOrNull();
    HitFeedback* feedback = world ? world->FindComponent<HitFeedback>() : nullptr;
    return feedback && feedback->IsLive() ? feedback : nullptr;
}

void HitFeedback::OnHit(const engine::SceneObject& struck, const HitRecord& record,
                        Outcome outcome) {
    const engine::SceneObject* self = player.Get();
    if (!self)
        return;
    if (record.attacker.Get() == self && outcome != Outcome::None) {
        ShowMarker(outcome, struck.GetComponent<CharacterMotor>() != nullptr);
        Credit(struck, outcome);
    }
    if (&struck == self)
        ShowDamageFrom(record.direction);
}

void HitFeedback::OnStrike(const engine::SceneObject* owner, const engine::SceneObject& struck,
                           engine::Vector3 flying, Outcome outcome) {
    const engine::SceneObject* self = player.Get();
    if (!self)
        return;
    if (owner == self && outcome != Outcome::None) {
        ShowMarker(outcome, struck.GetComponent<CharacterMotor>() != nullptr);
        Credit(struck, outcome);
    }
    if (&struck == self)
        ShowDamageFrom(-flying);
}

void HitFeedback::Credit(const engine::SceneObject& struck, Outcome outcome) {
    credited = outcome == Outcome::Hit ? engine::ObjectRef(&struck) : engine::ObjectRef();
}

void HitFeedback::CheckCredited() {
    const engine::SceneObject* target = credited.Get();
    if (!target || (target->ActiveInHierarchy() && Standing(*target)))
        return;
    const bool character = target->GetComponent<CharacterMotor>() != nullptr;
    credited = engine::ObjectRef();
    ShowMarker(Outcome::Kill, character);
}

void HitFeedback::Hear(const engine::AudioClip& clip) {
    if (engine::AudioSink* sink = engine::AudioSink::Installed(); sink && clip.IsSet())
        sink->PlayOneShot({}, clip, 1, {});
}

void HitFeedback::ShowMarker(Outcome outcome, bool character) {
    const bool kill = outcome == Outcome::Kill;
    Hear(kill ? killSound : hitSound);
    // A kill replaces a hit marker still showing, never the other way round.
    if (kill || !killMarker.Get() || !killMarker->ActiveSelf()) {
        Show(hitMarker, !kill);
        Show(killMarker, kill);
        markerLeft = markerSeconds;
    }
    if (kill && killNotice) {
        // Kills while the notice still shows count up on it.
        killStreak = noticeLeft > 0 ? killStreak + 1 : 1;
        killNotice->text = character ? killText : destroyedText;
        if (killStreak > 1)
            killNotice->text += " x" + std::to_string(killStreak);
        Show(killNotice.Get(), true);
        noticeLeft = noticeSeconds;
    }
}

int32_t HitFeedback::Sixteenth(engine::Vector3 towardsShooter, engine::Vector3 viewForward) {
    const engine::Vector3 right{viewForward.z, 0, -viewForward.x};
    const engine::Vector3 ahead{viewForward.x, 0, viewForward.z};
    const float angle = std::atan2(towardsShooter.Dot(right), towardsShooter.Dot(ahead));
    const float step = 2 * std::numbers::pi_v<float> / kSixteenths;
    const auto k = static_cast<int32_t>(std::lround(angle / step));
    return ((k % kSixteenths) + kSixteenths) % kSixteenths;
}

void HitFeedback::ShowDamageFrom(engine::Vector3 towardsShooter) {
    if (!damageArc)
        return;
    engine::Vector3 forward = engine::Vector3::Forward();
    if (const engine::Camera* camera = engine::Camera::Active()) {
        forward = camera->Object()->GetTransform().Forward();
    } else if (const engine::SceneObject* self = player.Get()) {
        forward = self->GetTransform().Forward();
    }
    damageArc->sprite = damageSprite + std::to_string(Sixteenth(towardsShooter, forward));
    Show(damageArc.Get(), true);
    damageLeft = damageSeconds;
    Hear(hurtSound);
}

uint32_t HitFeedback::PlayerShots() const {
    const engine::SceneObject* self = player.Get();
    const auto* motor = self ? self->GetComponent<CharacterMotor>() : nullptr;
    if (!motor || motor->currentWeapon < 0 ||
        static_cast<size_t>(motor->currentWeapon) >= motor->weapons.size())
        return 0;
    const engine::SceneObject* weapon = motor->weapons[static_cast<size_t>(motor->currentWeapon)].Get();
    const Gun* gun = weapon ? weapon->GetComponent<Gun>() : nullptr;
    return gun ? gun->Shots() : 0;
}

void HitFeedback::Start() {
    if (crosshair) {
        crosshairSize = crosshair->rect.size;
        sizeKnown = true;
    }
    shotsSeen = PlayerShots();
}

void HitFeedback::Update() {
    // Real time while the game runs, so slow motion does not hold the markers; none in a pause.
    const engine::World& world = GetWorld();
    const float dt = world.TimeScale() > 0 ? world.UnscaledDeltaTime() : 0;
    if (RunsOut(markerLeft, dt)) {
        Show(hitMarker, false);
        Show(killMarker, false);
    }
    if (RunsOut(noticeLeft, dt) && killNotice)
        Show(killNotice.Get(), false);
    if (RunsOut(damageLeft, dt) && damageArc)
        Show(damageArc.Get(), false);
    CheckCredited();
    UpdateSpread(dt);
}

void HitFeedback::UpdateSpread(float dt) {
    const uint32_t shots = PlayerShots();
    // Another weapon counts its own shots: a lower count is a switch, not a shot.
    if (shots > shotsSeen)
        fireKick += fireSpread * static_cast<float>(shots - shotsSeen);
    shotsSeen = shots;
    fireKick *= std::exp(-spreadRecovery * dt);
    float moving = 0;
    if (const engine::SceneObject* self = player.Get()) {
        if (const auto* motor = self->GetComponent<CharacterMotor>(); motor && motor->IsAlive())
            moving = std::min(motor->MoveDirection().Magnitude(), 1.0f);
    }
    spread = std::clamp(moveSpread * moving + fireKick, 0.0f, maxSpread);
    if (crosshair && sizeKnown)
        crosshair->rect.size = crosshairSize * (1 + spread);
    FitMarkers();
}

void HitFeedback::FitMarkers() {
    if (!crosshair)
        return;
    const std::pair<const engine::ObjectRef*, float> markers[] = {{&hitMarker, hitMarkerScale},
                                                                  {&killMarker, killMarkerScale}};
    for (const auto& [marker, scale] : markers) {
        if (const engine::SceneObject* o = marker->Get()) {
            if (auto* image = o->GetComponent<engine::Image>())
                image->rect.size = crosshair->rect.size * scale;
        }
    }
}

void HitFeedback::Register() {
    using H = HitFeedback;
    engine::TypeRegistry::Register<H>("HitFeedback")
        .Field("player", &H::player)
        .Field("hitMarker", &H::hitMarker)
        .Field("killMarker", &H::killMarker)
        .Field("killNotice", &H::killNotice)
        .Field("damageArc", &H::damageArc)
        .Field("crosshair", &H::crosshair)
        .Field("damageSprite", &H::damageSprite)
        .Field("hitSound", &H::hitSound)
        .Field("killSound", &H::killSound)
        .Field("hurtSound", &H::hurtSound)
        .Field("killText", &H::killText)
        .Field("destroyedText", &H::destroyedText)
        .Field("markerSeconds", &H::markerSeconds)
        .Field("noticeSeconds", &H::noticeSeconds)
        .Field("damageSeconds", &H::damageSeconds)
        .Field("moveSpread", &H::moveSpread)
        .Field("fireSpread", &H::fireSpread)
        .Field("maxSpread", &H::maxSpread)
        .Field("spreadRecovery", &H::spreadRecovery)
        .Field("hitMarkerScale", &H::hitMarkerScale)
        .Field("killMarkerScale", &H::killMarkerScale);
}
