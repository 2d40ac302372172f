/*
 * Drives a countdown ring by adding each frame's share of the total time to the image's fill.
 */
#include "game/ads/Healthbar_NativeAd.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

void Healthbar_NativeAd::Start() {
    if (engine::Image* fill = circularSilder.Get())
        fill->SetFillAmount(0);
}

void Healthbar_NativeAd::Update() {
    engine::Image* fill = circularSilder.Get();
    if (!fill)
        return;
    // 0 / 0 would be NaN, which the clamp lets through.
    if (time <= 0) {
        fill->SetFillAmount(1);
        return;
    }
    // With `time` at 4 and a frame of 0.02 seconds the step is 0.005, so the ring fills in about
    // 200 frames.
    fill->SetFillAmount(fill->FillAmount() + engine::Time::DeltaTime() / time);
}

void Healthbar_NativeAd::Register() {
    engine::TypeRegistry::Register<Healthbar_NativeAd>("Healthbar_NativeAd")
        .Field("circularSilder", &Healthbar_NativeAd::circularSilder)
        .Field("time", &Healthbar_NativeAd::time);
}
