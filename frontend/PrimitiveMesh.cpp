#include "frontend/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using engine::Vector3;

// A point of a sphere of `radius` at latitude `lat` (-pi/2 .. pi/2) and longitude `lon`,
// shifted along y by `lift`.
Vector3 OnSphere(float radius, float lat, float lon, float lift) {
    return {radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat) + lift,
            radius * std::cos(lat) * std::sin(lon)};
}

}  // namespace

void PrimitiveMesh::AddTriangle(std::vector<Vertex>& out, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 normal = (b - a).Cross(c - a);
    const float length = normal.Magnitude();
    if (length < 1e-12f)
        return;  // a pole's degenerate triangle
    normal = normal / length;
    // Outward: every shape here is convex and holds the origin, so a normal that points
    // towards the origin is turned round.
    const Vector3 centre = (a + b + c) / 3.0f;
    if (normal.Dot(centre) < 0)
        normal = -normal;
    out.push_back({a, normal});
    out.push_back({b, normal});
    out.push_back({c, normal});
}

void PrimitiveMesh::AddQuad(std::vector<Vertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddTriangle(out, a, b, c);
    AddTriangle(out, a, c, d);
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Box() {
    std::vector<Vertex> out;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            // Four corners of the face perpendicular to `axis` at `side`.
            Vector3 corners[4];
            const float u[4] = {-h, h, h, -h};
            const float v[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = u[i];
                p[(axis + 2) % 3] = v[i];
                corners[i] = {p[0], p[1], p[2]};
            }
            AddQuad(out, corners[0], corners[1], corners[2], corners[3]);
        }
    }
    return out;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Sphere(int segments) {
    return Capsule(0.5f, 1.0f, segments);
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Capsule(float radius, float height,
                                                          int segments) {
    std::vector<Vertex> out;
    const float pi = std::numbers::pi_v<float>;
    segments = std::max(segments, 4);
    const int rings = segments / 4;  // latitude rows per half
    const float halfCylinder = std::max(height / 2 - radius, 0.0f);
    // Latitude rows from the bottom pole to the top pole; the equator row is doubled so the
    // straight part sits between the two halves.
    struct Row {
        float lat;
        float lift;
    };
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) rows.push_back({-pi / 2 + pi / 2 * i / rings, -halfCylinder});
    for (int i = 0; i <= rings; ++i) rows.push_back({pi / 2 * i / rings, halfCylinder});
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            const float lon0 = 2 * pi * s / segments;
            const float lon1 = 2 * pi * (s + 1) / segments;
            const Vector3 a = OnSphere(radius, rows[r].lat, lon0, rows[r].lift);
            const Vector3 b = OnSphere(radius, rows[r].lat, lon1, rows[r].lift);
            const Vector3 c = OnSphere(radius, rows[r + 1].lat, lon1, rows[r + 1].lift);
            const Vector3 d = OnSphere(radius, rows[r + 1].lat, lon0, rows[r + 1].lift);
            AddQuad(out, a, b, c, d);
        }
    }
    return out;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Plane() {
    std::vector<Vertex> out;
    const Vector3 up{0, 1, 0};
    const Vector3 corners[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corners[i], up});
    return out;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Quad() {
    std::vector<Vertex> out;
    const Vector3 back{0, 0, -1};
    const Vector3 corners[4] = {
        {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corners[i], back});
    return out;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::ByName(std::string_view name) {
    if (name == "sphere")
        return Sphere();
    if (name == "capsule")
        return Capsule(0.5f, 2.0f);
    if (name == "plane")
        return Plane();
    if (name == "quad")
        return Quad();
    return Box();
}
