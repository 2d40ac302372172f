#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

/// Triangle lists of the built-in shapes, flat-shaded (each triangle carries its own face
/// normal), in the engine's units: box 1x1x1, sphere of diameter 1, capsule of diameter 1 and
/// height 2 along y, plane 10x10 facing up, quad 1x1 facing -z; all centred on the origin.
class PrimitiveMesh {
  public:
    struct Vertex {
        engine::Vector3 position;
        engine::Vector3 normal;
    };

    static std::vector<Vertex> Box();
    static std::vector<Vertex> Sphere(int segments = 16);
    /// A capsule along y of `radius` and whole length `height` (ends included); a height
    /// below twice the radius gives a sphere.
    static std::vector<Vertex> Capsule(float radius, float height, int segments = 16);
    static std::vector<Vertex> Plane();
    static std::vector<Vertex> Quad();
    /// The shape named as engine::Mesh names primitives; a model's part (a wreck piece) is
    /// drawn as a box.
    static std::vector<Vertex> ByName(std::string_view name);

  private:
    static void AddTriangle(std::vector<Vertex>& out, engine::Vector3 a, engine::Vector3 b,
                            engine::Vector3 c);
    static void AddQuad(std::vector<Vertex>& out, engine::Vector3 a, engine::Vector3 b,
                        engine::Vector3 c, engine::Vector3 d);
};
