#include "kit/character/PlayerControls.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/PlayerController.h"
#include "kit/character/ThirdPersonCamera.h"

namespace {

// On the interface's reference frame; a rectangle that covers it covers any window.
bool CoversTheScreen(const engine::UiRect& rect) {
    const float left = rect.center.x - rect.size.x / 2;
    const float top = rect.center.y - rect.size.y / 2;
    return left <= 0 && top <= 0 && left + rect.size.x >= engine::UiRect::kReferenceWidth &&
           top + rect.size.y >= engine::UiRect::kReferenceHeight;
}

bool HoldsLiveButton(const engine::SceneObject& object) {
    if (!object.ActiveInHierarchy())
        return false;
    if (const auto* button = object.GetComponent<engine::Button>(); button && button->IsLive())
        return true;
    for (const engine::SceneObject* child = object.FirstChild(); child;
         child = child->NextSibling()) {
        if (HoldsLiveButton(*child))
            return true;
    }
    return false;
}

// The object is drawn: active, and every canvas on it and above it enabled.
bool Shows(const engine::SceneObject& object) {
    if (!object.ActiveInHierarchy())
        return false;
    bool onCanvas = false;
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto* canvas : o->GetComponents<engine::Canvas>()) {
            if (!canvas->Enabled())
                return false;
            onCanvas = true;
        }
    }
    return onCanvas;
}

bool SeesThroughItsOwnCamera(const PlayerController& player) {
    const ThirdPersonCamera* view = player.Camera();
    const engine::Camera* drawing = engine::Camera::Active();
    return view && drawing && drawing->Object() == view->Object();
}

}  // namespace

bool PlayerControls::PanelUp(const engine::World& world) {
    bool up = false;
    world.ForEachObject(
        [&](engine::SceneObject& object) {
            if (up)
                return;
            const auto* image = object.GetComponent<engine::Image>();
            up = image && image->IsLive() && CoversTheScreen(image->rect) && Shows(object) &&
                 HoldsLiveButton(object);
        },
        false);
    return up;
}

bool PlayerControls::Up(const PlayerController& player) {
    const engine::World& world = player.GetWorld();
    if (world.TimeScale() <= 0 || CharacterKitHooks::Paused())
        return false;
    const CharacterMotor* motor = player.GetComponent<CharacterMotor>();
    if (!player.IsLive() || (motor && !motor->IsAlive()) || !SeesThroughItsOwnCamera(player))
        return false;
    return !PanelUp(world);
}
