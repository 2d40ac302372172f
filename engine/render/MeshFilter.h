#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh its object's renderer draws; the mesh can be changed at any time.
class MeshFilter : public Component {
  public:
    Mesh mesh;
    /// A model file of the data folder's models/ ("soldier.glb"), or "" for none. When set,
    /// the window draws the model's meshes in place of `mesh`; `mesh` stays the object's
    /// primitive look, drawn when the model does not load. Headless runs read no models.
    std::string model;

    static void Register();
};

}  // namespace engine
