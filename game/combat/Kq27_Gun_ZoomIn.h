#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

/// The sniper rifle's scope toggle, bound to the scope button. It sits on the
/// rifle's weapon object: the scope is up only while that rifle is in hand and
/// the player looks through `ZoomCamera`, so putting the rifle away or leaving
/// that camera (the last shot's bullet camera) takes the scope down.
class Kq27_Gun_ZoomIn : public engine::Behaviour {
  public:
    engine::ObjectRef ZoomImage;  // the scope overlay
    engine::ObjectRef Gun;        // the rifle model, shown when not zoomed
    bool IsZoomed = false;
    /// The player's camera, narrowed to `ZoomFieldOfView` while zoomed; may be absent.
    engine::Ref<engine::Camera> ZoomCamera;
    float ZoomFieldOfView = 20;

    /// Zooms in (overlay on, rifle off, camera narrowed) or back out. With the
    /// rifle not in hand it does nothing.
    void Zoom_Active();

    void Update() override;
    void OnDisabled() override;
    static void Register();

  private:
    bool CanZoomIn() const;
    void SetZoomed(bool zoomed);

    float unzoomedFieldOfView = 60;
};
