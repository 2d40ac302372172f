#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// Draws the mesh of its object's MeshFilter with its materials (one per sub-mesh). Starts
/// with one default material.
class MeshRenderer : public Renderer {
  public:
    MeshRenderer();
    MeshRenderer(const MeshRenderer&) = default;

    static void Register();
};

}  // namespace engine
