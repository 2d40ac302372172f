#include "game/combat/Kq27_Gun_ZoomIn.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

bool Kq27_Gun_ZoomIn::CanZoomIn() const {
    const engine::Camera* camera = ZoomCamera.Get();
    return IsLive() && (!camera || camera->IsLive());
}

void Kq27_Gun_ZoomIn::Zoom_Active() {
    if (IsZoomed) {
        SetZoomed(false);
    } else if (CanZoomIn()) {
        SetZoomed(true);
    }
}

void Kq27_Gun_ZoomIn::SetZoomed(bool zoomed) {
    IsZoomed = zoomed;
    if (engine::SceneObject* overlay = ZoomImage.Get())
        overlay->SetActive(zoomed);
    if (engine::SceneObject* rifle = Gun.Get())
        rifle->SetActive(!zoomed);
    if (engine::Camera* camera = ZoomCamera.Get()) {
        if (zoomed) {
            unzoomedFieldOfView = camera->fieldOfView;
            camera->fieldOfView = ZoomFieldOfView;
        } else {
            camera->fieldOfView = unzoomedFieldOfView;
        }
    }
}

void Kq27_Gun_ZoomIn::Update() {
    // The view left the player's camera (the bullet camera took over): no scope over it.
    if (IsZoomed && !CanZoomIn())
        SetZoomed(false);
}

void Kq27_Gun_ZoomIn::OnDisabled() {
    // The rifle was put away (another weapon, or carrying).
    if (IsZoomed)
        SetZoomed(false);
}

void Kq27_Gun_ZoomIn::Register() {
    engine::TypeRegistry::Register<Kq27_Gun_ZoomIn>("Kq27_Gun_ZoomIn")
        .Field("ZoomImage", &Kq27_Gun_ZoomIn::ZoomImage)
        .Field("Gun", &Kq27_Gun_ZoomIn::Gun)
        .Field("IsZoomed", &Kq27_Gun_ZoomIn::IsZoomed)
        .Field("ZoomCamera", &Kq27_Gun_ZoomIn::ZoomCamera)
        .Field("ZoomFieldOfView", &Kq27_Gun_ZoomIn::ZoomFieldOfView)
        .Handler("Zoom_Active", &Kq27_Gun_ZoomIn::Zoom_Active);
}
