#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh its object's renderer draws; the mesh can be changed at any time.
class MeshFilter : public Component {
  public:
    Mesh mesh;

    static void Register();
};

}  // namespace engine
