/*
 * Keeps a mini ad's close button in step with its picture, checked anew every frame on the ad's
 * own object, and lets one tap switch off the ad and its panel.
 */
#include "game/ads/MiniAd_Hide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

void MiniAd_Hide::Update() {
    engine::SceneObject* button = closebtn.Get();
    if (!button)
        return;
    const engine::Image* image = GetComponent<engine::Image>();
    // Without an Image component the button goes off too.
    button->SetActive(image != nullptr && image->HasSprite());
}

void MiniAd_Hide::HideMiniAd() {
    if (engine::SceneObject* self = Object())
        self->SetActive(false);
    if (engine::SceneObject* panel = MiniADPanell.Get())
        panel->SetActive(false);
}

void MiniAd_Hide::Register() {
    engine::TypeRegistry::Register<MiniAd_Hide>("MiniAd_Hide")
        .Field("closebtn", &MiniAd_Hide::closebtn)
        .Field("MiniADPanell", &MiniAd_Hide::MiniADPanell)
        .Handler("HideMiniAd", &MiniAd_Hide::HideMiniAd);
}
