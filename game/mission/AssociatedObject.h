#pragma once

#include "engine/core/Ref.h"

/// An object an objective brings into the world: a copy of `Prefab` placed at
/// `AObject`, or, without a template, `AObject` itself switched on.
struct AssociatedObject {
    bool DisableOnNext = false;  // removed when its objective is left
    engine::TemplateRef Prefab;
    engine::ObjectRef AObject;
    engine::ObjectRef Instanced;  // the spawned copy, once made

    static void Register();
};
