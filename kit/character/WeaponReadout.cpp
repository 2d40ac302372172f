#include "kit/character/WeaponReadout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "kit/character/Gun.h"
#include "kit/character/PlayerController.h"
#include "kit/weapons/RocketLauncher.h"

PlayerController* WeaponReadout::Player() const {
    if (PlayerController* set = player.Get())
        return set;
    engine::SceneObject* tagged = GetWorld().FindWithTag("Player");
    return tagged ? tagged->GetComponent<PlayerController>() : nullptr;
}

bool WeaponReadout::HasMagazine() const {
    const PlayerController* by = Player();
    const Gun* gun = by ? by->SelectedGun() : nullptr;
    return gun && gun->magazineSize > 0;
}

std::string WeaponReadout::Reading() const {
    const PlayerController* by = Player();
    const engine::SceneObject* weapon = by ? by->SelectedWeapon() : nullptr;
    if (!weapon || weapon == by->Object())
        return "";
    Gun* gun = by->SelectedGun();
    // Empty hands (a weapon slot that fires nothing) have nothing to show.
    if (!gun && !weapon->GetComponentInChildren<RocketLauncher>())
        return "";
    std::string reading = weapon->Name();
    if (!gun || gun->magazineSize <= 0)
        return reading;
    if (gun->IsReloading())
        return reading + "  reloading";
    const int32_t reserve = gun->Reserve();
    return reading + "  " + std::to_string(gun->Loaded()) + " / " +
           (reserve < 0 ? std::string("\u221e") : std::to_string(reserve));
}

namespace {

void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::SceneObject* o = object.Get(); o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

}  // namespace

void WeaponReadout::LateUpdate() {
    const std::string reading = Reading();
    if (engine::Text* shown = text.Get())
        shown->text = reading;
    Show(panel, !reading.empty());
    Show(reloadHint, HasMagazine());
}

void WeaponReadout::Register() {
    engine::TypeRegistry::Register<WeaponReadout>("WeaponReadout")
        .Field("player", &WeaponReadout::player)
        .Field("text", &WeaponReadout::text)
        .Field("panel", &WeaponReadout::panel)
        .Field("reloadHint", &WeaponReadout::reloadHint);
}
