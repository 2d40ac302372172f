#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "frontend/ShadowFit.h"
#include "frontend/ShadowMap.h"
#include "frontend/SunLight.h"
#include "frontend/TextureCache.h"
#include "frontend/WorldShaderFamily.h"

namespace {

using engine::Vector3;

constexpr engine::Color kGroundColor{0.62f, 0.52f, 0.38f, 1};
constexpr float kGroundSize = 3000;
// Linear colours of a dry, clear afternoon sky and the sand's bounce.
constexpr Vector3 kSkyZenith{0.08f, 0.22f, 0.62f};
constexpr Vector3 kSkyHorizon{0.66f, 0.62f, 0.52f};
constexpr Vector3 kGroundBounce{0.30f, 0.22f, 0.13f};
constexpr float kExposure = 0.8f;
constexpr float kHazeDensity = 0.004f;
// How far towards the sun, beyond the view, things still cast shadows into it.
constexpr float kCasterReach = 120.0f;
// Per instance: the model matrix, then the colour.
constexpr int kInstanceFloats = 20;

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, std::filesystem::path modelsFolder,
                             bool shadows)
    : textures(textures),
      models(std::move(modelsFolder)),
      shadows(shadows),
      litProgram(WorldShaderFamily::Source(),
                 GlProgram::Switches{shadows ? std::vector<std::string>{"SHADOWS"}
                                             : std::vector<std::string>{}}),
      casterProgram(WorldShaderFamily::Source(), GlProgram::Switches{{"SHADOW_CASTER"}}),
      skyProgram(WorldShaderFamily::Source(), GlProgram::Switches{{"SKY"}}),
      skinned(shadows),
      particles(textures) {
    if (shadows)
        shadowMap = std::make_unique<ShadowMap>(kShadowMapSize);
    glGenVertexArrays(1, &skyVertexArray);
    glGenBuffers(2, instanceBuffers);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, mesh] : meshes) {
        glDeleteBuffers(1, &mesh.buffer);
        glDeleteBuffers(1, &mesh.skinBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteBuffers(2, instanceBuffers);
    glDeleteVertexArrays(1, &skyVertexArray);
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const WorldDrawList::Item& item) {
    const std::string key = DrawBatches::MeshKey(item);
    if (auto it = meshes.find(key); it != meshes.end())
        return it->second;
    if (key.starts_with('#'))  // a model part or terrain band that was never handed over
        return Upload(key, {});
    return Upload(key, item.mesh == "capsule"
                           ? PrimitiveMesh::Capsule(item.capsuleRadius, item.capsuleHeight)
                           : PrimitiveMesh::ByName(key));
}

const SceneRenderer::GpuMesh& SceneRenderer::Upload(
    const std::string& key, const std::vector<PrimitiveMesh::Vertex>& vertices,
    const std::vector<ModelMeshes::Influence>& influences) {
    GpuMesh mesh;
    mesh.count = static_cast<GLsizei>(vertices.size());
    // The box's centre and the farthest vertex from it bound the mesh.
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (const PrimitiveMesh::Vertex& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
               std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
    }
    mesh.bounds.centre = vertices.empty() ? Vector3{} : (low + high) * 0.5f;
    for (const PrimitiveMesh::Vertex& v : vertices)
        mesh.bounds.radius =
            std::max(mesh.bounds.radius, Vector3::Distance(v.position, mesh.bounds.centre));
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.buffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                          reinterpret_cast<void*>(sizeof(Vector3)));
    // Locations 2..6 read the instance buffer, one step per instance (pointed per batch).
    for (GLuint location = 2; location <= 6; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    if (!influences.empty())
        UploadSkin(mesh, influences);
    glBindVertexArray(0);
    return meshes.insert_or_assign(key, mesh).first->second;
}

void SceneRenderer::UploadSkin(GpuMesh& mesh,
                               const std::vector<ModelMeshes::Influence>& influences) {
    // Locations 7 and 8: the joints and weights the skinned variants bend each vertex by.
    glGenBuffers(1, &mesh.skinBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.skinBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(influences.size() * sizeof(ModelMeshes::Influence)),
                 influences.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(ModelMeshes::Influence), nullptr);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(ModelMeshes::Influence),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    // A posed figure reaches well past its bind pose (a soldier lies down behind his feet).
    mesh.bounds.radius *= 2.5f;
}

void SceneRenderer::SetSkinnedUniforms(const SunLight& sun, const Vector3& eye,
                                       const Matrix4& viewProj, const Matrix4* lightViewProj) {
    skinned.Caster().Use();
    glUniformMatrix4fv(skinned.Caster().Uniform("viewProj"), 1, GL_FALSE,
                       (lightViewProj ? *lightViewProj : viewProj).Data());
    const GlProgram& lit = skinned.Lit();
    lit.Use();
    SetFrameUniforms(lit, sun, eye);
    glUniformMatrix4fv(lit.Uniform("viewProj"), 1, GL_FALSE, viewProj.Data());
    if (lightViewProj) {
        const float worldTexel =
            2 / (lightViewProj->At(0, 0) * static_cast<float>(shadowMap->Size()));
        glUniform1i(lit.Uniform("shadowMap"), 1);
        glUniformMatrix4fv(lit.Uniform("shadowMatrix"), 1, GL_FALSE, lightViewProj->Data());
        glUniform1f(lit.Uniform("shadowTexel"), 1.0f / shadowMap->Size());
        glUniform1f(lit.Uniform("shadowWorldTexel"), worldTexel);
        glUniform1f(lit.Uniform("shadowDistance"), kShadowDistance);
    }
}

void SceneRenderer::SetFrameUniforms(const GlProgram& program, const SunLight& sun,
                                     const Vector3& eye) const {
    glUniform3f(program.Uniform("cameraPos"), eye.x, eye.y, eye.z);
    glUniform3f(program.Uniform("toSun"), sun.toSun.x, sun.toSun.y, sun.toSun.z);
    glUniform3f(program.Uniform("sunColour"), sun.colour.x, sun.colour.y, sun.colour.z);
    glUniform3f(program.Uniform("skyZenith"), kSkyZenith.x, kSkyZenith.y, kSkyZenith.z);
    glUniform3f(program.Uniform("skyHorizon"), kSkyHorizon.x, kSkyHorizon.y, kSkyHorizon.z);
    glUniform3f(program.Uniform("groundBounce"), kGroundBounce.x, kGroundBounce.y, kGroundBounce.z);
    glUniform1f(program.Uniform("exposure"), kExposure);
    glUniform1f(program.Uniform("hazeDensity"), kHazeDensity);
}

void SceneRenderer::DrawSky(const SunLight& sun, const Vector3& eye, const Matrix4& cameraRotation,
                            float tanHalfFov, float aspect) {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram.Use();
    SetFrameUniforms(skyProgram, sun, eye);
    glUniformMatrix4fv(skyProgram.Uniform("cameraRotation"), 1, GL_FALSE, cameraRotation.Data());
    glUniform1f(skyProgram.Uniform("tanHalfFov"), tanHalfFov);
    glUniform1f(skyProgram.Uniform("aspect"), aspect);
    glBindVertexArray(skyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
}

std::vector<WorldDrawList::Item> SceneRenderer::ItemsToDraw(const engine::World& world,
                                                            const engine::Camera& camera) {
    const auto upload = [this](const std::string& key,
                               const std::vector<PrimitiveMesh::Vertex>& vertices) {
        Upload(key, vertices);
    };
    const auto uploadModel = [this](const std::string& key,
                                    const std::vector<PrimitiveMesh::Vertex>& vertices,
                                    const std::vector<ModelMeshes::Influence>& influences) {
        Upload(key, vertices, influences);
    };
    models.NewFrame();
    std::vector<WorldDrawList::Item> items;
    terrainMesh.AddBands(world, camera.GetTransform().Position(), items, upload,
                         [this](const std::string& key) { Release(key); });
    for (WorldDrawList::Item& item : WorldDrawList::Collect(world, camera)) {
        // A model that loads stands in for the primitive.
        if (item.modelFile.empty() || !models.AddParts(item, items, uploadModel))
            items.push_back(std::move(item));
    }
    return items;
}

void SceneRenderer::Release(const std::string& key) {
    const auto it = meshes.find(key);
    if (it == meshes.end())
        return;
    glDeleteBuffers(1, &it->second.buffer);
    glDeleteBuffers(1, &it->second.skinBuffer);
    glDeleteVertexArrays(1, &it->second.vertexArray);
    meshes.erase(it);
}

void SceneRenderer::UploadInstances(const std::vector<DrawBatches::Batch>& batches, GLuint buffer) {
    instanceBuffer = buffer;
    instances.clear();
    for (const DrawBatches::Batch& batch : batches) {
        for (const WorldDrawList::Item* item : batch.items) {
            instances.insert(instances.end(), item->model.Data(), item->model.Data() + 16);
            // Lit colours are lit in linear light; unlit ones are shown as they are.
            const bool lit = !item->sprite && !item->unlit;
            const auto channel = [lit](float c) { return lit ? SunLight::ToLinear(c) : c; };
            instances.insert(instances.end(), {channel(item->color.r), channel(item->color.g),
                                               channel(item->color.b), item->color.a});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.data(), GL_STREAM_DRAW);
}

void SceneRenderer::BindLook(const WorldDrawList::Item& item) {
    GLuint texture = 0;
    float uvRect[4] = {0, 0, 1, 1};
    if (item.sprite) {
        const TextureCache::SpriteTexture shown = textures.ForSprite(*item.sprite);
        texture = shown.id;
        uvRect[0] = shown.u;
        uvRect[1] = shown.v;
        uvRect[2] = shown.width;
        uvRect[3] = shown.height;
    } else if (item.texture) {
        texture = textures.ForTexture(item.texture);
    } else if (!item.textureName.empty()) {
        texture = textures.ForTextureName(item.textureName);
    }
    glUniform1i(litProgram.Uniform("useTexture"), texture != 0);
    glUniform1i(litProgram.Uniform("sprite"), item.sprite != nullptr);
    glUniform1i(litProgram.Uniform("unlit"), item.unlit);
    glUniform4fv(litProgram.Uniform("uvRect"), 1, uvRect);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void SceneRenderer::DrawBatch(const DrawBatches::Batch& batch, size_t firstInstance, bool caster) {
    if (batch.items.empty())
        return;
    const WorldDrawList::Item& first = *batch.items.front();
    if (!first.jointPalette)  // after a posed figure, the plain program again
        (caster ? casterProgram : litProgram).Use();
    if (!caster && !first.jointPalette)
        BindLook(first);
    const GpuMesh& mesh = MeshFor(first);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const size_t base = firstInstance * kInstanceFloats * sizeof(float);
    for (GLuint column = 0; column < 5; ++column) {
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    }
    if (first.jointPalette && mesh.skinBuffer) {
        skinned.Draw(first.jointPalette, mesh.count, caster);
        return;
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(batch.items.size()));
}

void SceneRenderer::DrawShadowMap(const std::vector<Placed>& placed, const Matrix4& lightViewProj,
                                  const FrustumCuller& shadowed, Vector3 toSun) {
    GLint target = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);

    const FrustumCuller light(lightViewProj);
    std::vector<const WorldDrawList::Item*> casters;
    for (const Placed& p : placed) {
        if (DrawBatches::CastsShadow(*p.item) && light.Visible(p.bounds) &&
            shadowed.VisibleAlong(p.bounds, -toSun, kCasterReach))
            casters.push_back(p.item);
    }
    const std::vector<DrawBatches::Batch> batches = DrawBatches::Group(casters);
    shadowMap->BeginDrawing();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Slope-scaled: faces the sun grazes are pushed back the most.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    casterProgram.Use();
    glUniformMatrix4fv(casterProgram.Uniform("viewProj"), 1, GL_FALSE, lightViewProj.Data());
    UploadInstances(batches, instanceBuffers[0]);
    size_t first = 0;
    for (const DrawBatches::Batch& batch : batches) {
        // A terrain has no overhangs: its side towards the sun, nearest the sun anyway, is
        // all that casts (seen from the sun, its triangles' undersides are back faces).
        const bool terrain = batch.meshKey.starts_with(TerrainMesh::kKeyPrefix);
        if (terrain) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        DrawBatch(batch, first, true);
        if (terrain)
            glDisable(GL_CULL_FACE);
        first += batch.items.size();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void SceneRenderer::Render(const engine::World& world, const engine::Camera& camera, int width,
                           int height) {
    const engine::Transform& eye = camera.GetTransform();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const float fov = camera.fieldOfView > 1 && camera.fieldOfView < 179 ? camera.fieldOfView : 60;
    // Effects: an explosion's shake moves only the drawn eye, never the camera.
    const engine::Vector3 shakenEye = eye.Position() + engine::CameraShake::Offset();
    const Matrix4 viewProj = Matrix4::Perspective(fov, aspect, kNearPlane, kFarPlane) *
                             Matrix4::View(shakenEye, eye.Rotation());
    const SunLight sun = SunLight::Of(world);

    const std::vector<WorldDrawList::Item> items = ItemsToDraw(world, camera);
    std::vector<Placed> placed;
    placed.reserve(items.size());
    for (const WorldDrawList::Item& item : items)
        placed.push_back({&item, FrustumCuller::WorldSphere(item.model, MeshFor(item).bounds)});

    const bool sunShadows = shadows && sun.shadows;
    Matrix4 lightViewProj;
    if (sunShadows) {
        const ShadowFit::View view{shakenEye, eye.Rotation(), fov, aspect, kNearPlane};
        lightViewProj = ShadowFit::LightViewProj(view, sun.toSun, kShadowDistance,
                                                 shadowMap->Size(), kCasterReach);
        SetSkinnedUniforms(sun, shakenEye, viewProj, &lightViewProj);
        // Only what can cast into the shadowed part of the view goes into the map.
        const FrustumCuller shadowed(
            Matrix4::Perspective(fov, aspect, kNearPlane, kShadowDistance) *
            Matrix4::View(shakenEye, eye.Rotation()));
        DrawShadowMap(placed, lightViewProj, shadowed, sun.toSun.Normalized());
    } else {
        SetSkinnedUniforms(sun, shakenEye, viewProj, nullptr);
    }

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The opaque world blends nothing (the sky turns blending on for what follows it).
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    litProgram.Use();
    SetFrameUniforms(litProgram, sun, shakenEye);
    glUniformMatrix4fv(litProgram.Uniform("viewProj"), 1, GL_FALSE, viewProj.Data());
    glUniform1i(litProgram.Uniform("picture"), 0);
    if (sunShadows) {
        // The box is 2 / At(0, 0) across.
        const float worldTexel =
            2 / (lightViewProj.At(0, 0) * static_cast<float>(shadowMap->Size()));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap->Texture());
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(litProgram.Uniform("shadowMap"), 1);
        glUniformMatrix4fv(litProgram.Uniform("shadowMatrix"), 1, GL_FALSE, lightViewProj.Data());
        glUniform1f(litProgram.Uniform("shadowTexel"), 1.0f / shadowMap->Size());
        glUniform1f(litProgram.Uniform("shadowWorldTexel"), worldTexel);
        glUniform1f(litProgram.Uniform("shadowDistance"), kShadowDistance);
    }

    // The ground follows the camera, so it never ends; it sits a hair below y = 0 so that
    // things standing on it are not cut.
    WorldDrawList::Item ground;
    ground.mesh = "plane";
    ground.color = kGroundColor;
    const float scale = kGroundSize / 10.0f;
    ground.model =
        Matrix4::Translation({std::round(eye.Position().x), -0.01f, std::round(eye.Position().z)}) *
        Matrix4::Scale({scale, 1, scale});

    const FrustumCuller view(viewProj);
    std::vector<const WorldDrawList::Item*> visible;
    for (const Placed& p : placed) {
        if (view.Visible(p.bounds))
            visible.push_back(p.item);
    }
    std::vector<DrawBatches::Batch> batches = DrawBatches::Group(visible);
    // The ground last of the opaque world: where the terrain covers it, the depth test
    // drops it before it is shaded.
    batches.insert(std::find_if(batches.begin(), batches.end(),
                                [](const DrawBatches::Batch& b) { return b.seeThrough; }),
                   DrawBatches::Batch{"plane", {&ground}, false});
    UploadInstances(batches, instanceBuffers[1]);
    size_t first = 0;
    bool skyDrawn = false;
    const auto drawSky = [&] {
        DrawSky(sun, shakenEye, Matrix4::Rotation(eye.Rotation()),
                std::tan(fov * std::numbers::pi_v<float> / 360.0f), aspect);
        skyDrawn = true;
    };
    for (const DrawBatches::Batch& batch : batches) {
        // The sky goes behind the opaque world and before what blends over it; drawn at
        // the far plane after the opaque world, it only shades the pixels left to it.
        if (batch.seeThrough && !skyDrawn) {
            drawSky();
            litProgram.Use();
        }
        const bool isGround = batch.items.front() == &ground;
        if (isGround)
            glUniform1i(litProgram.Uniform("ground"), 1);
        DrawBatch(batch, first, false);
        if (isGround)
            glUniform1i(litProgram.Uniform("ground"), 0);
        first += batch.items.size();
    }
    if (!skyDrawn)
        drawSky();
    glBindVertexArray(0);

    // Effects: the particle pass over the opaque world.
    particles.Draw(viewProj, shakenEye, eye.Rotation());
}
