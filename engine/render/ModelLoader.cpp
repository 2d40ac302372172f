#include "engine/render/ModelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <tiny_gltf.h>

// Sections: file access for tinygltf · accessor reading · the glTF-to-asset conversion
// (meshes, nodes, skins, clips) · the entry points.

namespace engine {
namespace {

namespace fs = std::filesystem;
using Contents = ModelAsset::Contents;

// A problem with the file; caught at the entry point and turned into the error value.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Refuse(const std::string& problem) {
    throw Refused(problem);
}

std::string Index(const char* what, size_t index) {
    return std::string(what) + " " + std::to_string(index);
}

// --- file access for tinygltf ------------------------------------------------------------
// A model may read buffer files beside it and nothing else: no path leaves its folder, and
// a path is never expanded (tinygltf's own expansion runs the shell's word expansion).

bool InModelFolder(const std::string& path, void* userData) {
    if (!userData)
        return false;
    const fs::path& folder = *static_cast<const fs::path*>(userData);
    const fs::path wanted = fs::path(path).lexically_normal();
    return wanted.has_filename() && wanted.parent_path() == folder.lexically_normal();
}

bool FileExists(const std::string& path, void* userData) {
    std::error_code error;
    return InModelFolder(path, userData) && fs::is_regular_file(path, error);
}

std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* userData) {
    std::error_code error;
    if (!InModelFolder(path, userData)) {
        if (err)
            *err += "only files in the model's own folder can be read: " + path + "\n";
        return false;
    }
    const auto size = fs::file_size(path, error);
    if (error || size > ModelLoader::kMaxFileBytes) {
        if (err)
            *err += "cannot read " + path + "\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out->resize(size);
    in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size));
    return static_cast<bool>(in);
}

bool WriteWholeFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Pictures are kept undecoded: the game draws material colours.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

// --- accessor reading --------------------------------------------------------------------

// A checked window on an accessor's elements.
struct AccessorView {
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    const unsigned char* At(size_t element, int component) const {
        return data + element * stride +
               static_cast<size_t>(component) * tinygltf::GetComponentSizeInBytes(componentType);
    }
};

template <class T>
T ReadRaw(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

class GltfConverter {
  public:
    explicit GltfConverter(const tinygltf::Model& gltf) : gltf(gltf) {}

    Contents Convert() {
        Contents contents;
        contents.materials = Materials();
        for (size_t i = 0; i < gltf.meshes.size(); ++i)
            contents.meshes.push_back(MeshAt(i, contents));
        contents.nodes = Nodes(contents);
        contents.roots = Roots(contents.nodes);
        contents.skins = Skins(contents.nodes);
        CheckSkinnedMeshes(contents);
        for (size_t i = 0; i < gltf.animations.size(); ++i)
            contents.clips.push_back(ClipAt(i, contents.nodes));
        return contents;
    }

  private:
    // The accessor `index` as `View` gives it, refused unless it has `components` per element.
    AccessorView View(int index, int components, const std::string& user) const {
        const AccessorView view = View(index, user);
        if (view.components != components)
            Refuse(user + ": " + Index("accessor", index) + " has " +
                   std::to_string(view.components) + " components per element, not " +
                   std::to_string(components));
        return view;
    }

    AccessorView View(int index, const std::string& user) const {
        if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size())
            Refuse(user + ": accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& accessor = gltf.accessors[index];
        const std::string at = user + ": " + Index("accessor", index);
        if (accessor.sparse.isSparse)
            Refuse(at + " is sparse, which is not supported");
        if (accessor.bufferView < 0 ||
            static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size())
            Refuse(at + " has no buffer view");
        const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size())
            Refuse(at + ": its buffer view names no buffer");
        const std::vector<unsigned char>& buffer = gltf.buffers[view.buffer].data;
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
            Refuse(at + ": its buffer view runs past the end of its buffer");
        const int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
        const int components = tinygltf::GetNumComponentsInType(accessor.type);
        if (componentSize <= 0 || components <= 0)
            Refuse(at + " has an unknown component type or element type");
        const size_t elementSize = static_cast<size_t>(componentSize) * components;
        const size_t stride = view.byteStride ? view.byteStride : elementSize;
        if (stride < elementSize)
            Refuse(at + ": its buffer view's stride is shorter than one element");
        AccessorView result{buffer.data() + view.byteOffset + accessor.byteOffset,
                            accessor.count,
                            stride,
                            accessor.componentType,
                            components,
                            accessor.normalized};
        if (accessor.count == 0)
            return result;
        // The last element must end inside the view: offset + stride * (count - 1) + size.
        const size_t available = view.byteLength;
        if (accessor.byteOffset > available || accessor.count > available ||
            (accessor.count - 1) > (available - accessor.byteOffset) / stride ||
            accessor.byteOffset + (accessor.count - 1) * stride + elementSize > available)
            Refuse(at + " reads past the end of its buffer view");
        return result;
    }

    // Floats of an accessor of `components` per element: FLOAT, or normalized integers when
    // `normalizedAllowed`.
    std::vector<float> Floats(int index, int components, bool normalizedAllowed,
                              const std::string& user) const {
        const AccessorView view = View(index, components, user);
        const bool isFloat = view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
        if (!isFloat && !(normalizedAllowed && view.normalized))
            Refuse(user + ": " + Index("accessor", index) + " is not of floats");
        std::vector<float> values;
        values.reserve(view.count * components);
        for (size_t i = 0; i < view.count; ++i) {
            for (int c = 0; c < components; ++c) values.push_back(FloatAt(view, i, c));
        }
        return values;
    }

    static float FloatAt(const AccessorView& view, size_t element, int component) {
        const unsigned char* at = view.At(element, component);
        switch (view.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return ReadRaw<float>(at);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return static_cast<float>(ReadRaw<uint8_t>(at)) / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return static_cast<float>(ReadRaw<uint16_t>(at)) / 65535.0f;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                return std::max(static_cast<float>(ReadRaw<int8_t>(at)) / 127.0f, -1.0f);
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                return std::max(static_cast<float>(ReadRaw<int16_t>(at)) / 32767.0f, -1.0f);
            default:
                Refuse("an accessor of floats has an integer type the game cannot read");
        }
    }

    // Unsigned integers (UNSIGNED_BYTE, UNSIGNED_SHORT or, when allowed, UNSIGNED_INT).
    std::vector<uint32_t> Integers(int index, int components, bool intAllowed,
                                   const std::string& user) const {
        const AccessorView view = View(index, components, user);
        std::vector<uint32_t> values;
        values.reserve(view.count * components);
        for (size_t i = 0; i < view.count; ++i) {
            for (int c = 0; c < components; ++c) {
                const unsigned char* at = view.At(i, c);
                switch (view.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        values.push_back(ReadRaw<uint8_t>(at));
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                        values.push_back(ReadRaw<uint16_t>(at));
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                        if (!intAllowed)
                            Refuse(user + ": " + Index("accessor", index) +
                                   " has 32-bit integers where 8 or 16 bits are allowed");
                        values.push_back(ReadRaw<uint32_t>(at));
                        break;
                    default:
                        Refuse(user + ": " + Index("accessor", index) +
                               " is not of unsigned integers");
                }
            }
        }
        return values;
    }

    // --- meshes ---

    std::vector<ModelAsset::Material> Materials() const {
        std::vector<ModelAsset::Material> materials;
        for (size_t i = 0; i < gltf.materials.size(); ++i) {
            const tinygltf::Material& source = gltf.materials[i];
            const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
            if (factor.size() != 4)
                Refuse(Index("material", i) + ": the base colour has " +
                       std::to_string(factor.size()) + " values, not 4");
            materials.push_back({source.name,
                                 {static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                                  static_cast<float>(factor[2]), static_cast<float>(factor[3])}});
        }
        return materials;
    }

    static std::vector<Vector3> MirroredVectors(const std::vector<float>& values) {
        std::vector<Vector3> vectors;
        vectors.reserve(values.size() / 3);
        for (size_t i = 0; i + 2 < values.size(); i += 3)
            vectors.push_back({-values[i], values[i + 1], values[i + 2]});
        return vectors;
    }

    static std::vector<Vector3> FaceNormals(const std::vector<Vector3>& positions,
                                            const std::vector<uint32_t>& indices) {
        std::vector<Vector3> normals(positions.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = positions[indices[i]];
            const Vector3 b = positions[indices[i + 1]];
            const Vector3 c = positions[indices[i + 2]];
            // Clockwise seen from the front, as the engine's left-handed meshes wind.
            const Vector3 face = (c - a).Cross(b - a);
            for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] = normals[indices[i + k]] + face;
        }
        for (Vector3& normal : normals) {
            const float length = normal.Magnitude();
            normal = length > 1e-12f ? normal / length : Vector3::Up();
        }
        return normals;
    }

    int Attribute(const tinygltf::Primitive& primitive, const char* name) const {
        auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    }

    ModelAsset::Primitive PrimitiveAt(const tinygltf::Primitive& source, const std::string& at,
                                      const Contents& contents) const {
        if (source.mode != -1 && source.mode != TINYGLTF_MODE_TRIANGLES)
            Refuse(at + ": mode " + std::to_string(source.mode) +
                   " is not a triangle list (the only mode supported)");
        if (!source.targets.empty())
            Refuse(at + ": morph targets are not supported");
        if (source.material < -1 || source.material >= static_cast<int>(contents.materials.size()))
            Refuse(at + ": material " + std::to_string(source.material) + " does not exist");
        const int position = Attribute(source, "POSITION");
        if (position < 0)
            Refuse(at + " has no POSITION");
        ModelAsset::Primitive primitive;
        primitive.material = source.material;
        primitive.positions = MirroredVectors(Floats(position, 3, false, at + " POSITION"));
        const size_t vertices = primitive.positions.size();

        if (source.indices >= 0) {
            primitive.indices = Integers(source.indices, 1, true, at + " indices");
        } else {
            for (size_t i = 0; i < vertices; ++i)
                primitive.indices.push_back(static_cast<uint32_t>(i));
        }
        if (primitive.indices.size() % 3 != 0)
            Refuse(at + ": " + std::to_string(primitive.indices.size()) +
                   " indices do not make whole triangles");
        for (uint32_t index : primitive.indices) {
            if (index >= vertices)
                Refuse(at + ": index " + std::to_string(index) + " is past the last of " +
                       std::to_string(vertices) + " vertices");
        }
        // Mirroring x turns the winding; swapping two corners turns it back.
        for (size_t i = 0; i + 2 < primitive.indices.size(); i += 3)
            std::swap(primitive.indices[i + 1], primitive.indices[i + 2]);

        auto checkCount = [&](size_t count, const char* name) {
            if (count != vertices)
                Refuse(at + ": " + name + " has " + std::to_string(count) + " elements for " +
                       std::to_string(vertices) + " positions");
        };
        if (const int normal = Attribute(source, "NORMAL"); normal >= 0) {
            primitive.normals = MirroredVectors(Floats(normal, 3, false, at + " NORMAL"));
            checkCount(primitive.normals.size(), "NORMAL");
        } else {
            primitive.normals = FaceNormals(primitive.positions, primitive.indices);
        }
        if (const int color = Attribute(source, "COLOR_0"); color >= 0) {
            const int components = View(color, at + " COLOR_0").components;
            if (components != 3 && components != 4)
                Refuse(at + ": COLOR_0 is neither RGB nor RGBA");
            const std::vector<float> values = Floats(color, components, true, at + " COLOR_0");
            for (size_t i = 0; i < values.size(); i += components) {
                primitive.colors.push_back({values[i], values[i + 1], values[i + 2],
                                            components == 4 ? values[i + 3] : 1.0f});
            }
            checkCount(primitive.colors.size(), "COLOR_0");
        }
        const int joints = Attribute(source, "JOINTS_0");
        const int weights = Attribute(source, "WEIGHTS_0");
        if ((joints < 0) != (weights < 0))
            Refuse(at + ": JOINTS_0 and WEIGHTS_0 come together");
        if (joints >= 0) {
            const std::vector<uint32_t> jointValues = Integers(joints, 4, false, at + " JOINTS_0");
            const std::vector<float> weightValues = Floats(weights, 4, true, at + " WEIGHTS_0");
            checkCount(jointValues.size() / 4, "JOINTS_0");
            checkCount(weightValues.size() / 4, "WEIGHTS_0");
            for (size_t i = 0; i < vertices; ++i) {
                std::array<uint16_t, 4> joint{};
                std::array<float, 4> weight{};
                for (int k = 0; k < 4; ++k) {
                    joint[k] = static_cast<uint16_t>(jointValues[i * 4 + k]);
                    weight[k] = weightValues[i * 4 + k];
                }
                primitive.joints.push_back(joint);
                primitive.weights.push_back(weight);
            }
        }
        return primitive;
    }

    ModelAsset::Mesh MeshAt(size_t index, const Contents& contents) const {
        const tinygltf::Mesh& source = gltf.meshes[index];
        ModelAsset::Mesh mesh;
        mesh.name = source.name;
        for (size_t p = 0; p < source.primitives.size(); ++p) {
            mesh.primitives.push_back(
                PrimitiveAt(source.primitives[p],
                            Index("mesh", index) + " primitive " + std::to_string(p), contents));
        }
        return mesh;
    }

    // --- nodes ---

    static bool Finite(const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(),
                           [](double v) { return std::isfinite(v) && std::abs(v) < 1e30; });
    }

    static Quaternion FromRotationMatrix(const double m[3][3]) {
        // m[row][column]; Shepperd's method picks the largest diagonal for stability.
        const double trace = m[0][0] + m[1][1] + m[2][2];
        double x, y, z, w;
        if (trace > 0) {
            const double s = std::sqrt(trace + 1.0) * 2;
            w = s / 4;
            x = (m[2][1] - m[1][2]) / s;
            y = (m[0][2] - m[2][0]) / s;
            z = (m[1][0] - m[0][1]) / s;
        } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
            const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
            w = (m[2][1] - m[1][2]) / s;
            x = s / 4;
            y = (m[0][1] + m[1][0]) / s;
            z = (m[0][2] + m[2][0]) / s;
        } else if (m[1][1] > m[2][2]) {
            const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
            w = (m[0][2] - m[2][0]) / s;
            x = (m[0][1] + m[1][0]) / s;
            y = s / 4;
            z = (m[1][2] + m[2][1]) / s;
        } else {
            const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
            w = (m[1][0] - m[0][1]) / s;
            x = (m[0][2] + m[2][0]) / s;
            y = (m[1][2] + m[2][1]) / s;
            z = s / 4;
        }
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                static_cast<float>(w)};
    }

    // A node's pose in glTF's axes as translation, rotation (x, y, z, w) and scale.
    static void NodePose(const tinygltf::Node& source, const std::string& at, double t[3],
                         double r[4], double s[3]) {
        if (!Finite(source.translation) || !Finite(source.rotation) || !Finite(source.scale) ||
            !Finite(source.matrix))
            Refuse(at + " has a value that is not a finite number");
        if ((!source.translation.empty() && source.translation.size() != 3) ||
            (!source.rotation.empty() && source.rotation.size() != 4) ||
            (!source.scale.empty() && source.scale.size() != 3) ||
            (!source.matrix.empty() && source.matrix.size() != 16))
            Refuse(at + " has a translation, rotation, scale or matrix of the wrong length");
        t[0] = t[1] = t[2] = 0;
        r[0] = r[1] = r[2] = 0;
        r[3] = 1;
        s[0] = s[1] = s[2] = 1;
        if (!source.matrix.empty()) {
            const std::vector<double>& m = source.matrix;  // column-major
            double rotation[3][3];
            for (size_t c = 0; c < 3; ++c) {
                t[c] = m[12 + c];
                s[c] = std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] +
                                 m[c * 4 + 2] * m[c * 4 + 2]);
                if (s[c] < 1e-12)
                    Refuse(at + ": its matrix has a zero scale");
            }
            const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) -
                               m[4] * (m[1] * m[10] - m[9] * m[2]) +
                               m[8] * (m[1] * m[6] - m[5] * m[2]);
            if (det < 0)
                s[0] = -s[0];
            for (size_t c = 0; c < 3; ++c) {
                for (size_t row = 0; row < 3; ++row) rotation[row][c] = m[c * 4 + row] / s[c];
            }
            const Quaternion q = FromRotationMatrix(rotation);
            r[0] = q.x;
            r[1] = q.y;
            r[2] = q.z;
            r[3] = q.w;
            return;
        }
        for (int i = 0; i < 3 && !source.translation.empty(); ++i) t[i] = source.translation[i];
        for (int i = 0; i < 4 && !source.rotation.empty(); ++i) r[i] = source.rotation[i];
        for (int i = 0; i < 3 && !source.scale.empty(); ++i) s[i] = source.scale[i];
        const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
        if (length < 1e-6)
            Refuse(at + " has a rotation of length 0");
        for (int i = 0; i < 4; ++i) r[i] /= length;
    }

    std::vector<ModelAsset::Node> Nodes(const Contents& contents) const {
        const size_t count = gltf.nodes.size();
        std::vector<ModelAsset::Node> nodes(count);
        for (size_t i = 0; i < count; ++i) {
            const tinygltf::Node& source = gltf.nodes[i];
            const std::string at = Index("node", i) + " (\"" + source.name + "\")";
            ModelAsset::Node& node = nodes[i];
            node.name = source.name;
            if (source.mesh < -1 || source.mesh >= static_cast<int>(contents.meshes.size()))
                Refuse(at + ": mesh " + std::to_string(source.mesh) + " does not exist");
            if (source.skin < -1 || source.skin >= static_cast<int>(gltf.skins.size()))
                Refuse(at + ": skin " + std::to_string(source.skin) + " does not exist");
            node.mesh = source.mesh;
            node.skin = source.skin;
            double t[3], r[4], s[3];
            NodePose(source, at, t, r, s);
            // Into the engine's axes: x mirrored.
            node.translation = {static_cast<float>(-t[0]), static_cast<float>(t[1]),
                                static_cast<float>(t[2])};
            node.rotation = {static_cast<float>(r[0]), static_cast<float>(-r[1]),
                             static_cast<float>(-r[2]), static_cast<float>(r[3])};
            node.scale = {static_cast<float>(s[0]), static_cast<float>(s[1]),
                          static_cast<float>(s[2])};
            for (int child : source.children) {
                if (child < 0 || static_cast<size_t>(child) >= count ||
                    static_cast<size_t>(child) == i)
                    Refuse(at + ": child " + std::to_string(child) + " is not another node");
                node.children.push_back(child);
            }
        }
        for (size_t i = 0; i < count; ++i) {
            for (int child : nodes[i].children) {
                if (nodes[child].parent != -1)
                    Refuse(Index("node", child) + " has two parents");
                nodes[child].parent = static_cast<int>(i);
            }
        }
        // A parent chain longer than the node count goes round in a loop.
        for (size_t i = 0; i < count; ++i) {
            int at = static_cast<int>(i);
            for (size_t steps = 0; at != -1; ++steps) {
                if (steps > count)
                    Refuse(Index("node", i) + " is its own ancestor");
                at = nodes[at].parent;
            }
        }
        return nodes;
    }

    std::vector<int> Roots(const std::vector<ModelAsset::Node>& nodes) const {
        std::vector<int> roots;
        if (gltf.scenes.empty()) {
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (nodes[i].parent == -1)
                    roots.push_back(static_cast<int>(i));
            }
            return roots;
        }
        const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
        if (static_cast<size_t>(scene) >= gltf.scenes.size())
            Refuse("the default scene " + std::to_string(scene) + " does not exist");
        for (int node : gltf.scenes[scene].nodes) {
            if (node < 0 || static_cast<size_t>(node) >= nodes.size())
                Refuse(Index("scene", scene) + ": node " + std::to_string(node) +
                       " does not exist");
            if (nodes[node].parent != -1)
                Refuse(Index("scene", scene) + ": node " + std::to_string(node) +
                       " is a child of another node, not a root");
            roots.push_back(node);
        }
        return roots;
    }

    // --- skins ---

    std::vector<ModelAsset::Skin> Skins(const std::vector<ModelAsset::Node>& nodes) const {
        std::vector<ModelAsset::Skin> skins;
        for (size_t i = 0; i < gltf.skins.size(); ++i) {
            const tinygltf::Skin& source = gltf.skins[i];
            const std::string at = Index("skin", i);
            ModelAsset::Skin skin;
            skin.name = source.name;
            if (source.joints.empty())
                Refuse(at + " has no joints");
            for (int joint : source.joints) {
                if (joint < 0 || static_cast<size_t>(joint) >= nodes.size())
                    Refuse(at + ": joint " + std::to_string(joint) + " is not a node");
                skin.joints.push_back(joint);
            }
            if (source.inverseBindMatrices < 0) {
                std::array<float, 16> identity{};
                for (size_t d = 0; d < 4; ++d) identity[d * 5] = 1;
                skin.inverseBindMatrices.assign(skin.joints.size(), identity);
            } else {
                const std::vector<float> values =
                    Floats(source.inverseBindMatrices, 16, false, at + " inverse bind matrices");
                if (values.size() != 16 * skin.joints.size())
                    Refuse(at + ": " + std::to_string(values.size() / 16) +
                           " inverse bind matrices for " + std::to_string(skin.joints.size()) +
                           " joints");
                for (size_t j = 0; j < skin.joints.size(); ++j) {
                    std::array<float, 16> matrix;
                    // S * M * S with S mirroring x: row 0 and column 0 change sign, their
                    // shared element keeps it.
                    for (size_t column = 0; column < 4; ++column) {
                        for (size_t row = 0; row < 4; ++row) {
                            const float sign = ((row == 0) != (column == 0)) ? -1.0f : 1.0f;
                            matrix[column * 4 + row] = sign * values[j * 16 + column * 4 + row];
                        }
                    }
                    skin.inverseBindMatrices.push_back(matrix);
                }
            }
            skins.push_back(std::move(skin));
        }
        return skins;
    }

    // Every vertex of a skinned node's mesh names a joint its skin has.
    static void CheckSkinnedMeshes(const Contents& contents) {
        for (size_t i = 0; i < contents.nodes.size(); ++i) {
            const ModelAsset::Node& node = contents.nodes[i];
            if (node.skin < 0 || node.mesh < 0)
                continue;
            const size_t jointCount = contents.skins[node.skin].joints.size();
            for (const ModelAsset::Primitive& primitive : contents.meshes[node.mesh].primitives) {
                for (const auto& joints : primitive.joints) {
                    for (uint16_t joint : joints) {
                        if (joint >= jointCount)
                            Refuse(Index("node", i) + ": its mesh names joint " +
                                   std::to_string(joint) + " of a skin with " +
                                   std::to_string(jointCount) + " joints");
                    }
                }
            }
        }
    }

    // --- clips ---

    ModelAsset::Channel ChannelAt(const tinygltf::Animation& source, size_t c,
                                  const std::string& clipAt, size_t nodeCount) const {
        const tinygltf::AnimationChannel& channelSource = source.channels[c];
        const std::string at = clipAt + " channel " + std::to_string(c);
        ModelAsset::Channel channel;
        if (channelSource.target_node < 0 ||
            static_cast<size_t>(channelSource.target_node) >= nodeCount)
            Refuse(at + ": target node " + std::to_string(channelSource.target_node) +
                   " is not a node");
        channel.node = channelSource.target_node;
        int components = 3;
        if (channelSource.target_path == "translation") {
            channel.path = ModelAsset::Path::Translation;
        } else if (channelSource.target_path == "rotation") {
            channel.path = ModelAsset::Path::Rotation;
            components = 4;
        } else if (channelSource.target_path == "scale") {
            channel.path = ModelAsset::Path::Scale;
        } else {
            Refuse(at + ": path \"" + channelSource.target_path +
                   "\" is not translation, rotation or scale");
        }
        if (channelSource.sampler < 0 ||
            static_cast<size_t>(channelSource.sampler) >= source.samplers.size())
            Refuse(at + ": sampler " + std::to_string(channelSource.sampler) + " does not exist");
        const tinygltf::AnimationSampler& sampler = source.samplers[channelSource.sampler];
        if (sampler.interpolation == "STEP") {
            channel.interpolation = ModelAsset::Interpolation::Step;
        } else if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") {
            channel.interpolation = ModelAsset::Interpolation::Linear;
        } else {
            Refuse(at + ": interpolation \"" + sampler.interpolation + "\" is not LINEAR or STEP");
        }
        channel.times = Floats(sampler.input, 1, false, at + " times");
        if (channel.times.empty())
            Refuse(at + " has no keys");
        for (size_t k = 0; k < channel.times.size(); ++k) {
            if (!std::isfinite(channel.times[k]) || channel.times[k] < 0 ||
                (k > 0 && channel.times[k] <= channel.times[k - 1]))
                Refuse(at + ": key times do not rise from 0 or more");
        }
        channel.values = Floats(sampler.output, components,
                                channel.path == ModelAsset::Path::Rotation, at + " values");
        if (channel.values.size() != channel.times.size() * components)
            Refuse(at + ": " + std::to_string(channel.values.size() / components) + " values for " +
                   std::to_string(channel.times.size()) + " key times");
        for (size_t k = 0; k < channel.values.size(); k += components) {
            if (channel.path == ModelAsset::Path::Scale)
                continue;
            // x mirrored for a translation; y and z for a rotation.
            if (channel.path == ModelAsset::Path::Translation) {
                channel.values[k] = -channel.values[k];
            } else {
                channel.values[k + 1] = -channel.values[k + 1];
                channel.values[k + 2] = -channel.values[k + 2];
            }
        }
        if (!std::all_of(channel.values.begin(), channel.values.end(),
                         [](float v) { return std::isfinite(v); }))
            Refuse(at + " has a value that is not a finite number");
        return channel;
    }

    ModelAsset::Clip ClipAt(size_t index, const std::vector<ModelAsset::Node>& nodes) const {
        const tinygltf::Animation& source = gltf.animations[index];
        const std::string at = Index("animation", index) + " (\"" + source.name + "\")";
        ModelAsset::Clip clip;
        clip.name = source.name;
        for (size_t c = 0; c < source.channels.size(); ++c)
            clip.channels.push_back(ChannelAt(source, c, at, nodes.size()));
        return clip;
    }

    const tinygltf::Model& gltf;
};

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

ModelLoader::Result ModelLoader::Load(std::span<const std::uint8_t> bytes,
                                      const std::string& fileName, const fs::path* folder) {
    Result result;
    auto fail = [&](const std::string& problem) {
        result.error = fileName + ": " + problem;
        return result;
    };
    if (bytes.size() > kMaxFileBytes)
        return fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    if (bytes.empty())
        return fail("empty file, not a glTF model");
    try {
        tinygltf::TinyGLTF reader;
        reader.SetImageLoader(SkipImage, nullptr);
        reader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile,
                               const_cast<fs::path*>(folder)});
        // The reader may look a few bytes past a chunk it was told ends at the file's end;
        // zeros there keep it inside our memory.
        std::vector<unsigned char> padded(bytes.begin(), bytes.end());
        padded.resize(bytes.size() + 16, 0);
        tinygltf::Model gltf;
        std::string err, warn;
        const std::string baseDir = folder ? folder->string() : std::string();
        const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
        const auto size = static_cast<unsigned int>(bytes.size());
        const bool read =
            binary ? reader.LoadBinaryFromMemory(&gltf, &err, &warn, padded.data(), size, baseDir)
                   : reader.LoadASCIIFromString(&gltf, &err, &warn,
                                                reinterpret_cast<const char*>(padded.data()), size,
                                                baseDir);
        if (!read)
            return fail("not a glTF model the game can read: " + Trimmed(err.empty() ? warn : err));
        result.model = std::make_shared<const ModelAsset>(fileName, GltfConverter(gltf).Convert());
    } catch (const Refused& refused) {
        return fail(refused.what());
    } catch (const std::exception& error) {
        return fail(std::string("not a glTF model the game can read: ") + error.what());
    }
    return result;
}

ModelLoader::Result ModelLoader::LoadBytes(std::span<const std::uint8_t> bytes,
                                           const std::string& fileName) {
    return Load(bytes, fileName, nullptr);
}

ModelLoader::Result ModelLoader::LoadFile(const fs::path& file) {
    const std::string name = file.string();
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return {nullptr, name + ": no such file"};
    const auto size = fs::file_size(file, error);
    if (error)
        return {nullptr, name + ": cannot read: " + error.message()};
    if (size > kMaxFileBytes)
        return {nullptr, name + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"};
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in)
        return {nullptr, name + ": cannot read"};
    const fs::path folder = fs::absolute(file, error).parent_path().lexically_normal();
    return Load(bytes, name, &folder);
}

}  // namespace engine
