#include "frontend/ModelMeshes.h"

#include <cstddef>
#include <iostream>

ModelMeshes::ModelMeshes(std::filesystem::path modelsFolder) : cache(std::move(modelsFolder)) {}

ModelMeshes::~ModelMeshes() {
    for (auto& [file, model] : models) {
        for (auto& mesh : model.meshes) {
            for (GpuPrimitive& primitive : mesh) {
                glDeleteBuffers(1, &primitive.vertexBuffer);
                glDeleteBuffers(1, &primitive.indexBuffer);
                glDeleteVertexArrays(1, &primitive.vertexArray);
            }
        }
    }
}

ModelMeshes::GpuPrimitive ModelMeshes::Upload(const engine::ModelAsset& asset, int mesh,
                                              int primitive) {
    using Vertex = ModelParts::Vertex;
    const std::vector<Vertex> vertices = ModelParts::Vertices(asset, mesh, primitive);
    const std::vector<std::uint32_t>& indices = asset.Meshes()[mesh].primitives[primitive].indices;
    GpuPrimitive gpu;
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, stride, at(offsetof(Vertex, joints)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, weights)));
    glBindVertexArray(0);
    return gpu;
}

const ModelMeshes::GpuModel& ModelMeshes::Find(const std::string& file) {
    if (auto it = models.find(file); it != models.end())
        return it->second;
    GpuModel model;
    const engine::ModelLoader::Result& loaded = cache.Get(file);
    if (loaded.Ok()) {
        model.asset = loaded.model;
        const auto& meshes = model.asset->Meshes();
        model.meshes.resize(meshes.size());
        for (size_t m = 0; m < meshes.size(); ++m) {
            for (size_t p = 0; p < meshes[m].primitives.size(); ++p) {
                model.meshes[m].push_back(
                    Upload(*model.asset, static_cast<int>(m), static_cast<int>(p)));
            }
        }
    } else {
        std::cerr << "canyon: model " << file << " not drawn: " << loaded.error << '\n';
    }
    return models.emplace(file, std::move(model)).first->second;
}

bool ModelMeshes::Draw(const std::string& file, const Matrix4& pose, GLint modelUniform,
                       GLint colorUniform) {
    const GpuModel& model = Find(file);
    if (!model.asset)
        return false;
    for (const ModelParts::Placement& placement : ModelParts::Place(*model.asset, pose)) {
        const GpuPrimitive& gpu = model.meshes[placement.mesh][placement.primitive];
        const engine::Color& c = placement.color;
        glUniformMatrix4fv(modelUniform, 1, GL_FALSE, placement.model.Data());
        glUniform4f(colorUniform, c.r, c.g, c.b, c.a);
        glBindVertexArray(gpu.vertexArray);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    return true;
}
