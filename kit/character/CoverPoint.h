#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// A place beside something solid where a soldier can stand out of the line of fire; the
/// level's layout puts them round its rocks, huts and vehicles. One soldier holds it at a time.
class CoverPoint : public engine::Behaviour {
  public:
    /// The soldier using it now (not saved in scenes).
    engine::ObjectRef holder;

    /// Free for `soldier`: nobody holds it, or he does, or its holder is gone or dead.
    bool FreeFor(const engine::SceneObject& soldier) const;

    static void Register();
};
