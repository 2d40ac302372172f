#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <tiny_gltf.h>

// Small glTF models made in memory for the model tests, written with tinygltf's own writer.
// Everything lives in buffer 0 (the .glb's binary chunk); each accessor gets its own view.
class GltfBuilder {
  public:
    tinygltf::Model model;

    GltfBuilder() {
        model.asset.version = "2.0";
        model.buffers.emplace_back();
    }

    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, int type, size_t count) {
        std::vector<unsigned char>& data = model.buffers[0].data;
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(T);
        data.resize(data.size() + view.byteLength);
        std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
        model.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    int Vec3s(const std::vector<float>& values) {
        return Accessor(values, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                        values.size() / 3);
    }
    int Scalars(const std::vector<float>& values) {
        return Accessor(values, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, values.size());
    }
    int Indices(const std::vector<uint16_t>& values) {
        return Accessor(values, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                        values.size());
    }

    int Material(const std::string& name, std::vector<double> color) {
        tinygltf::Material material;
        material.name = name;
        material.pbrMetallicRoughness.baseColorFactor = std::move(color);
        model.materials.push_back(material);
        return static_cast<int>(model.materials.size() - 1);
    }

    int Node(const std::string& name, int mesh = -1, std::vector<double> translation = {}) {
        tinygltf::Node node;
        node.name = name;
        node.mesh = mesh;
        node.translation = std::move(translation);
        model.nodes.push_back(node);
        return static_cast<int>(model.nodes.size() - 1);
    }

    // A quad in the plane z = 0 of `size`, offset by `x`: positions, normals and indices.
    tinygltf::Primitive Quad(float x, float size, int material) {
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] =
            Vec3s({x, 0, 0, x + size, 0, 0, x + size, size, 0, x, size, 0});
        primitive.attributes["NORMAL"] = Vec3s({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
        primitive.indices = Indices({0, 1, 2, 0, 2, 3});
        primitive.material = material;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        return primitive;
    }

    std::string Glb() const { return Write(true); }
    std::string Json() const { return Write(false); }

  private:
    std::string Write(bool binary) const {
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        writer.WriteGltfSceneToStream(&model, out, false, binary);
        return out.str();
    }
};

// A crate of two quads with two materials ("Wood", "Metal") under a root node.
inline GltfBuilder StaticTwoMaterialModel() {
    GltfBuilder b;
    const int wood = b.Material("Wood", {0.6, 0.4, 0.2, 1});
    const int metal = b.Material("Metal", {0.5, 0.5, 0.55, 1});
    tinygltf::Mesh mesh;
    mesh.name = "crate";
    mesh.primitives.push_back(b.Quad(0, 1, wood));
    mesh.primitives.push_back(b.Quad(2, 1, metal));
    b.model.meshes.push_back(mesh);
    const int root = b.Node("Crate");
    const int body = b.Node("Body", 0, {1, 2, 3});
    b.model.nodes[root].children = {body};
    tinygltf::Scene scene;
    scene.nodes = {root};
    b.model.scenes.push_back(scene);
    b.model.defaultScene = 0;
    return b;
}

// A skinned strip of two quads on joints "Hip" and "Spine", with a clip "Walk" that turns the
// spine (LINEAR) and steps the hip (STEP).
inline GltfBuilder SkinnedModel() {
    GltfBuilder b;
    const int cloth = b.Material("Cloth", {0.2, 0.3, 0.2, 1});
    tinygltf::Primitive primitive = b.Quad(0, 1, cloth);
    primitive.attributes["JOINTS_0"] =
        b.Accessor(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 4);
    primitive.attributes["WEIGHTS_0"] =
        b.Accessor(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 4);
    tinygltf::Mesh mesh;
    mesh.name = "body";
    mesh.primitives.push_back(primitive);
    b.model.meshes.push_back(mesh);
    const int armature = b.Node("Armature");
    const int hip = b.Node("Hip", -1, {0, 1, 0});
    const int spine = b.Node("Spine", -1, {0, 0.5, 0});
    const int body = b.Node("Body", 0);
    b.model.nodes[armature].children = {hip, body};
    b.model.nodes[hip].children = {spine};
    b.model.nodes[body].skin = 0;
    tinygltf::Skin skin;
    skin.name = "Rig";
    skin.joints = {hip, spine};
    // Inverse binds: the hip at y 1, the spine at y 1.5 (column-major, translation last).
    skin.inverseBindMatrices =
        b.Accessor(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1,    0, 1,
                                      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.5f, 0, 1},
                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 2);
    b.model.skins.push_back(skin);
    tinygltf::Animation walk;
    walk.name = "Walk";
    tinygltf::AnimationSampler turn;
    turn.input = b.Scalars({0, 0.5f, 1});
    turn.output =
        b.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f, 0, 0, 0, 1},
                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 3);
    turn.interpolation = "LINEAR";
    tinygltf::AnimationSampler step;
    step.input = b.Scalars({0, 0.25f});
    step.output = b.Vec3s({0, 1, 0, 0.5f, 1, 0});
    step.interpolation = "STEP";
    walk.samplers = {turn, step};
    tinygltf::AnimationChannel spin;
    spin.sampler = 0;
    spin.target_node = spine;
    spin.target_path = "rotation";
    tinygltf::AnimationChannel move;
    move.sampler = 1;
    move.target_node = hip;
    move.target_path = "translation";
    walk.channels = {spin, move};
    b.model.animations.push_back(walk);
    tinygltf::Scene scene;
    scene.nodes = {armature};
    b.model.scenes.push_back(scene);
    return b;
}
