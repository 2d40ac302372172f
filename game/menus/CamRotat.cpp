/*
 * Carries the object around its target a little each frame: at 7.5 degrees per second a full
 * circle takes 48 seconds. Without a target it stays put.
 */
#include "game/menus/CamRotat.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void CamRotat::Update() {
    if (!TargetPos)
        return;
    GetTransform().RotateAround(TargetPos->GetTransform().Position(), engine::Vector3::Up(),
                                Speed * engine::Time::DeltaTime());
}

void CamRotat::Register() {
    engine::TypeRegistry::Register<CamRotat>("CamRotat")
        .Field("Speed", &CamRotat::Speed)
        .Field("TargetPos", &CamRotat::TargetPos);
}
