#include "frontend/ModelMeshes.h"

#include <iostream>

#include "engine/core/SceneObject.h"
#include "engine/render/JointAttachment.h"
#include "engine/render/MeshFilter.h"
#include "frontend/WorldShaderFamily.h"

namespace {

// The model's indexed vertices as the flat triangle list the world's meshes are, with each
// corner's skin influence when the primitive is skinned.
void Triangles(const engine::ModelAsset& asset, int mesh, int primitive,
               std::vector<PrimitiveMesh::Vertex>& triangles,
               std::vector<ModelMeshes::Influence>& influences) {
    const std::vector<ModelParts::Vertex> vertices = ModelParts::Vertices(asset, mesh, primitive);
    const engine::ModelAsset::Primitive& source = asset.Meshes()[mesh].primitives[primitive];
    const bool skinned = !source.joints.empty();
    triangles.reserve(source.indices.size());
    for (std::uint32_t index : source.indices) {
        if (index >= vertices.size())
            continue;
        const ModelParts::Vertex& v = vertices[index];
        triangles.push_back({v.position, v.normal});
        if (skinned) {
            influences.push_back(
                {{float(v.joints[0]), float(v.joints[1]), float(v.joints[2]), float(v.joints[3])},
                 {v.weights[0], v.weights[1], v.weights[2], v.weights[3]}});
        }
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += name + '\n';
    return out;
}

}  // namespace

ModelMeshes::ModelMeshes(std::filesystem::path modelsFolder) : cache(std::move(modelsFolder)) {}

std::string ModelMeshes::PartKey(const std::string& file, int mesh, int primitive) {
    return kKeyPrefix + file + ":" + std::to_string(mesh) + ":" + std::to_string(primitive);
}

void ModelMeshes::NewFrame() {
    posedThisFrame.clear();
}

void ModelMeshes::Report(const std::string& file, const std::string& problem, bool drawn) {
    const std::string line = "canyon: model " + file + (drawn ? ": " : " not drawn: ") + problem;
    if (reported.insert(line).second)
        std::cerr << line << '\n';
}

const engine::ModelAsset* ModelMeshes::Asset(const std::string& file) {
    const engine::ModelLoader::Result& loaded = cache.Get(file);
    if (!loaded.Ok()) {
        Report(file, loaded.error, false);
        return nullptr;
    }
    // The joint palette has a fixed size: a larger skeleton cannot be posed.
    for (const engine::ModelAsset::Skin& skin : loaded.model->Skins()) {
        if (skin.joints.size() > size_t(WorldShaderFamily::kMaxJoints)) {
            Report(file,
                   "skin \"" + skin.name + "\" has " + std::to_string(skin.joints.size()) +
                       " joints; the window poses at most " +
                       std::to_string(WorldShaderFamily::kMaxJoints),
                   false);
            return nullptr;
        }
    }
    return loaded.model.get();
}

ModelMeshes::Posed& ModelMeshes::PoseOf(const engine::SceneObject* object,
                                        const engine::ModelAsset& asset) {
    const auto found = posedThisFrame.find(object);
    if (found != posedThisFrame.end() && found->second.asset == &asset)
        return found->second;
    Posed& posed = posedThisFrame[object];
    posed = Posed{};
    posed.asset = &asset;
    const auto* animation = object ? object->GetComponent<engine::ModelAnimation>() : nullptr;
    posed.animated = animation && animation->Enabled();
    if (posed.animated) {
        posed.animatedPose = engine::ModelPose::Of(asset, *animation);
        posed.pose = &*posed.animatedPose;
    } else {
        auto bind = bindPoses.find(asset.FileName());
        if (bind == bindPoses.end())
            bind = bindPoses.emplace(asset.FileName(), engine::ModelPose::Bind(asset)).first;
        posed.pose = &bind->second;
    }
    return posed;
}

std::shared_ptr<const std::vector<float>> ModelMeshes::Palette(Posed& posed, int skin) {
    auto& palette = posed.palettes[skin];
    if (!palette) {
        auto floats = std::make_shared<std::vector<float>>();
        for (const engine::Matrix4x4& m : posed.pose->JointMatrices(*posed.asset, skin))
            floats->insert(floats->end(), m.values.begin(), m.values.end());
        palette = std::move(floats);
    }
    return palette;
}

Matrix4 ModelMeshes::Root(const WorldDrawList::Item& item, const Posed& posed) {
    const auto* attachment =
        item.object ? item.object->GetComponent<engine::JointAttachment>() : nullptr;
    if (!attachment || !attachment->Enabled())
        return item.model;
    const engine::SceneObject* holder = attachment->holder.Get();
    const auto* filter = holder ? holder->GetComponent<engine::MeshFilter>() : nullptr;
    const engine::ModelAsset* held =
        filter && !filter->model.empty() ? Asset(filter->model) : nullptr;
    if (!held)
        return item.model;  // nothing to hold it: where the object is
    const int joint = held->FindNode(attachment->joint);
    const int grip = attachment->grip.empty() ? -1 : posed.asset->FindNode(attachment->grip);
    if (joint < 0) {
        Report(item.modelFile, "held at its own place: " + filter->model + " has no joint \"" +
                                   attachment->joint + "\" (JointAttachment of " +
                                   item.object->Path() + ")");
        return item.model;
    }
    if (grip < 0 && !attachment->grip.empty()) {
        Report(item.modelFile, "held at its own place: no grip node \"" + attachment->grip +
                                   "\" (JointAttachment of " + item.object->Path() + ")");
        return item.model;
    }
    const engine::Transform& t = holder->GetTransform();
    const engine::Matrix4x4 jointInModel = PoseOf(holder, *held).pose->Nodes()[joint];
    const engine::Matrix4x4 onGrip =
        grip < 0 ? jointInModel : jointInModel * posed.pose->Nodes()[grip].AffineInverse();
    return Matrix4::Pose(t.Position(), t.Rotation(), t.LossyScale()) * Matrix4(onGrip);
}

const ModelParts::Look& ModelMeshes::LookOf(const WorldDrawList::Item& item,
                                            const engine::ModelAsset& asset) {
    static const std::vector<std::string> kNone;
    const auto* filter = item.object ? item.object->GetComponent<engine::MeshFilter>() : nullptr;
    const std::vector<std::string>& swaps = filter ? filter->materialSwaps : kNone;
    const std::vector<std::string>& parts = filter ? filter->parts : kNone;
    const std::string key = asset.FileName() + '\n' + Joined(swaps) + '\n' + Joined(parts);
    auto found = looks.find(key);
    if (found == looks.end()) {
        std::vector<std::string> problems;
        found = looks.emplace(key, ModelParts::LookOf(asset, swaps, parts, problems)).first;
        for (const std::string& problem : problems)
            Report(item.modelFile, problem + " (MeshFilter of " + item.object->Path() + ")");
    }
    return found->second;
}

bool ModelMeshes::AddParts(const WorldDrawList::Item& item, std::vector<WorldDrawList::Item>& parts,
                           const Upload& upload) {
    const engine::ModelAsset* asset = Asset(item.modelFile);
    if (!asset)
        return false;
    Posed& posed = PoseOf(item.object, *asset);
    const Matrix4 root = Root(item, posed);
    for (const ModelParts::Placement& placement :
         ModelParts::Place(*asset, root, *posed.pose, LookOf(item, *asset))) {
        WorldDrawList::Item part = item;
        part.mesh = PartKey(item.modelFile, placement.mesh, placement.primitive);
        part.model = placement.model;
        part.color = placement.color;
        // Unposed, a skinned mesh is its bind pose: drawn rigid, so alike ones still batch.
        if (placement.skin >= 0 && posed.animated)
            part.jointPalette = Palette(posed, placement.skin);
        if (uploaded.insert(part.mesh).second) {
            std::vector<PrimitiveMesh::Vertex> triangles;
            std::vector<Influence> influences;
            Triangles(*asset, placement.mesh, placement.primitive, triangles, influences);
            upload(part.mesh, triangles, influences);
        }
        parts.push_back(std::move(part));
    }
    return true;
}
