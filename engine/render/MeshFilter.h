#pragma once

#include <string>
#include <vector>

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
    /// Material swaps of the model, each "Name=Other" (both materials of the model file):
    /// what is made of Name is drawn in Other. Skins and uniforms of one model use this.
    std::vector<std::string> materialSwaps;
    /// The model's nodes drawn, each with its own mesh only and placed as in the model; empty
    /// for the whole model. A part that turns on its own (a turret) is drawn by another object.
    std::vector<std::string> parts;

    static void Register();
};

}  // namespace engine
