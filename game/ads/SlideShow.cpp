/*
 * Cycles through a list of scene objects, showing one at a time. Start shows the current slide;
 * OnGui adds up frame time and, once it exceeds changeTime, moves the index on and has ShowOnly
 * switch the objects.
 */
#include "game/ads/SlideShow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void SlideShow::Start() {
    ShowOnly(currentSlide);
}

void SlideShow::OnGui() {
    // With an empty list the timer just keeps growing and the index stays put.
    if (timeSinceLastSlide > changeTime && !miniAd.empty()) {
        timeSinceLastSlide = 0;
        // Three slides run 0, 1, 2, 0.
        currentSlide =
            currentSlide + 1 < static_cast<int32_t>(miniAd.size()) ? currentSlide + 1 : 0;
        ShowOnly(currentSlide);
    }
    timeSinceLastSlide += engine::Time::DeltaTime();
}

void SlideShow::HideMiniAd() {
    if (engine::SceneObject* panel = MiniAdPanel.Get())
        panel->SetActive(false);
}

void SlideShow::ShowOnly(int32_t slide) {
    // Hiding everything first lets an object listed twice still end up active on its turn.
    for (const engine::ObjectRef& entry : miniAd) {
        if (engine::SceneObject* object = entry.Get())
            object->SetActive(false);
    }
    // A slide number the list does not hold shows nothing.
    if (slide < 0 || slide >= static_cast<int32_t>(miniAd.size()))
        return;
    if (engine::SceneObject* object = miniAd[static_cast<std::size_t>(slide)].Get())
        object->SetActive(true);
}

void SlideShow::Register() {
    engine::TypeRegistry::Register<SlideShow>("SlideShow")
        .Field("miniAd", &SlideShow::miniAd)
        .Field("changeTime", &SlideShow::changeTime)
        .Field("currentSlide", &SlideShow::currentSlide)
        .Field("timeSinceLastSlide", &SlideShow::timeSinceLastSlide)
        .Field("MiniAdPanel", &SlideShow::MiniAdPanel)
        .Handler("HideMiniAd", &SlideShow::HideMiniAd);
}
