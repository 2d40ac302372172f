/*
 * Advances a circular image by frame time and starts it again when full. The progress is kept in
 * the image's own fill amount, so anything else that sets it shifts the turn.
 */
#include "game/camera/SpinnerScript.h"

#include <cmath>
#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

void SpinnerScript::Start() {
    GetWorld().SetTimeScale(1);
    if (engine::Image* circle = circularSilder.Get())
        circle->SetFillAmount(0);
}

void SpinnerScript::Update() {
    engine::Image* circle = circularSilder.Get();
    if (!circle)
        return;
    // Written as !(time > 0) so that NaN is caught too; infinity needs the second test.
    if (!(time > 0) || !std::isfinite(time)) {
        // A turn needs a length; the circle stays as it is.
        if (!reportedBadTime) {
            // Update comes here again on every frame, so the flag limits the report to one per
            // object.
            reportedBadTime = true;
            engine::ReportEngineError("SpinnerScript on \"" + Object()->Name() +
                                      "\": time must be a number above 0, got " +
                                      std::to_string(time) + "; the circle does not fill");
        }
        return;
    }
    const float fill = circle->FillAmount() + engine::Time::DeltaTime() / time;
    // A full circle drops to 0 and the excess is discarded. With `time` 2 and frames of 0.5 s the
    // fill goes 0.25, 0.5, 0.75, 0.
    circle->SetFillAmount(fill >= 1 ? 0 : fill);
}

void SpinnerScript::Register() {
    using T = SpinnerScript;
    engine::TypeRegistry::Register<T>("SpinnerScript")
        .Field("circularSilder", &T::circularSilder)
        .Field("time", &T::time);
}
