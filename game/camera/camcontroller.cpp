/*
 * Steps an intro camera through a list of points, then hands over to the main camera and freezes
 * game time. swichposition is both the entry point and its own continuation: each call handles one
 * point, schedules the next call and returns, with `num` carrying the place in the list between
 * calls. With three points, calls one to three set targets and the fourth ends the walk.
 */
#include "game/camera/camcontroller.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneObjects.h"
#include "kit/camera/SmoothFollowCamera.h"

namespace {

constexpr std::string_view kUiTag = "UI";

// Null for an empty reference as well as for an object without the follow component, so callers
// need one test.
SmoothFollowCamera* FollowOf(const engine::ObjectRef& camera) {
    engine::SceneObject* found = camera.Get();
    return found ? found->GetComponent<SmoothFollowCamera>() : nullptr;
}

void ShowPlayButton(engine::World& world, bool shown) {
    engine::SceneObject* ui = world.FindWithTag(kUiTag);
    auto* controller = ui ? ui->GetComponent<Kq27_Game_Controller>() : nullptr;
    if (controller)
        SetActive(controller->PlayButton, shown);
}

}  // namespace

void camcontroller::Start() {
    currentLevel = GlobalScripts::CurrLevelIndex;
    swichposition();
}

void camcontroller::swichposition() {
    // A walk restarted from outside goes on as one walk, one point per frame.
    CancelInvoke("swichposition");
    ShowPlayButton(GetWorld(), false);
    if (num >= 0 && static_cast<size_t>(num) < camposition.size()) {
        if (SmoothFollowCamera* follow = FollowOf(introcam))
            follow->SetTarget(camposition[static_cast<size_t>(num)].Get());
        // Advances even when no follow camera was found, so the walk still reaches its end.
        ++num;
        InvokeLater("swichposition", 0);
        return;
    }
    SetActive(Maincam, true);
    SetActive(introcam, false);
    // Rewound so that a later call walks the list from the first point again.
    num = 0;
    ShowPlayButton(GetWorld(), true);
    GetWorld().SetTimeScale(0);
}

// Leaves the main camera, the time scale and `num` as they are.
void camcontroller::lastcam() {
    SetActive(introcam, true);
    if (SmoothFollowCamera* follow = FollowOf(introcam))
        follow->SetTarget(campoint.Get());
}

void camcontroller::Register() {
    using T = camcontroller;
    engine::TypeRegistry::Register<T>("camcontroller")
        .Field("Maincam", &T::Maincam)
        .Field("introcam", &T::introcam)
        .Field("campoint", &T::campoint)
        .Field("camposition", &T::camposition)
        .Field("num", &T::num)
        .Field("currentLevel", &T::currentLevel)
        .Handler("swichposition", &T::swichposition)
        .Handler("lastcam", &T::lastcam);
}
