/*
 * Each call of Zoom_Active flips IsZoomed, then shows the scope overlay and hides the rifle, or
 * the reverse; an empty reference is skipped while the flag still flips.
 */
#include "game/combat/Kq27_Gun_ZoomIn.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void Kq27_Gun_ZoomIn::Zoom_Active() {
    IsZoomed = !IsZoomed;
    if (engine::SceneObject* overlay = ZoomImage.Get())
        overlay->SetActive(IsZoomed);
    if (engine::SceneObject* rifle = Gun.Get())
        rifle->SetActive(!IsZoomed);
}

void Kq27_Gun_ZoomIn::Register() {
    engine::TypeRegistry::Register<Kq27_Gun_ZoomIn>("Kq27_Gun_ZoomIn")
        .Field("ZoomImage", &Kq27_Gun_ZoomIn::ZoomImage)
        .Field("Gun", &Kq27_Gun_ZoomIn::Gun)
        .Field("IsZoomed", &Kq27_Gun_ZoomIn::IsZoomed)
        .Handler("Zoom_Active", &Kq27_Gun_ZoomIn::Zoom_Active);
}
