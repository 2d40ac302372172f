/*
 * Plays the fly-through on timers instead of per-frame code. OnEnabled aims the camera at the
 * first point and queues the SwitchDummy calls, each of which moves `index` on by one. Start
 * queues EndIt, which undoes the switches and hands over to the objectives and the mission
 * controller. OnEnabled must come before Start, since it may lengthen the `delay` that Start uses.
 */
#include "game/mission/LevelIntro.h"

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/SceneObjects.h"
#include "kit/camera/SmoothFollowCamera.h"

void LevelIntro::OnEnabled() {
    if (MainCam)
        MainCam->cullingMask = After;
    index = 0;
    CamScript = Cam ? Cam->GetComponent<SmoothFollowCamera>() : nullptr;
    if (CamDummies.empty()) {
        // No camera point is shown in this case, yet Start still queues EndIt, so the level goes
        // on to its objectives.
        engine::ReportEngineError(
            "LevelIntro: CamDummies is empty; the intro needs a camera point");
        return;
    }

    FollowPoint(CamDummies.front());
    for (const engine::ObjectRef& shown : ToEnable) SetActive(shown, true);
    SetActive(CamDummies.front().CamDummy, true);
    SetActive(Cam, true);
    index = 1;

    // Delays of 2 and 3 queue switches at 2 and 5 seconds, for a total of 5. A `delay` of 4 is
    // then raised to 6, while 5 or more is kept.
    if (CamDummies.size() >= 2) {
        float total = 0;
        for (const CamDummyDelay& point : CamDummies) {
            total += point.delay;
            Cdelay += point.delay;
            InvokeLater("SwitchDummy", Cdelay);
        }
        if (delay < total)
            delay = total + 1;
    }
}

// The fly-through plays its whole length: EndIt comes `delay` seconds after the
// start (the switches above all fall inside it). A single point with delay 0
// therefore ends in the next frame.
void LevelIntro::Start() {
    InvokeLater("EndIt", delay);
}

// The rotation is copied once per switch, and only with DontRotate set. A point without an object
// passes null to the follow script.
void LevelIntro::FollowPoint(const CamDummyDelay& point) {
    engine::SceneObject* target = point.CamDummy.Get();
    if (CamScript)
        CamScript->SetTarget(target);
    if (DontRotate && target && Cam) {
        Cam->GetTransform().SetRotation(target->GetTransform().Rotation());
    }
}

void LevelIntro::SwitchDummy() {
    // One switch is queued per point, but the first point is already showing, so the last call
    // finds nothing left and does nothing.
    if (index < static_cast<int32_t>(CamDummies.size())) {
        const CamDummyDelay& point = CamDummies[static_cast<size_t>(index)];
        FollowPoint(point);
        SetActive(point.CamDummy, true);
        ++index;
    }
}

void LevelIntro::EndIt() {
    if (MainCam)
        MainCam->cullingMask = Before;
    for (const CamDummyDelay& point : CamDummies) SetActive(point.CamDummy, false);
    SetActive(Cam, false);
    for (const engine::ObjectRef& shown : ToEnable) SetActive(shown, false);

    // Objectives are set up before StartPlay, so they are in place when the state becomes Start.
    if (Pexari_ObjectiveHandler::instance)
        Pexari_ObjectiveHandler::instance->InitObjeiveMech();
    if (Kq27_Game_Controller::instance)
        Kq27_Game_Controller::instance->StartPlay();

    if (Object())
        Object()->SetActive(false);
}

void LevelIntro::Register() {
    using L = LevelIntro;
    engine::TypeRegistry::Register<L>("LevelIntro")
        .Field("MainCam", &L::MainCam)
        .Field("Before", &L::Before)
        .Field("After", &L::After)
        .Field("Cam", &L::Cam)
        .Field("CamScript", &L::CamScript)
        .Field("ToEnable", &L::ToEnable)
        .Field("CamDummies", &L::CamDummies)
        .Field("DontRotate", &L::DontRotate)
        .Field("delay", &L::delay)
        .Field("index", &L::index)
        .Field("Cdelay", &L::Cdelay)
        .Handler("SwitchDummy", &L::SwitchDummy)
        .Handler("EndIt", &L::EndIt);
}
