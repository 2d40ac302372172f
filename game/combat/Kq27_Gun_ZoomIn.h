#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The sniper rifle's scope toggle, bound to the scope button.
class Kq27_Gun_ZoomIn : public engine::Behaviour {
  public:
    engine::ObjectRef ZoomImage;  // the scope overlay
    engine::ObjectRef Gun;        // the rifle model, shown when not zoomed
    bool IsZoomed = false;

    /// Zooms in (overlay on, rifle off) or back out.
    void Zoom_Active();

    static void Register();
};
