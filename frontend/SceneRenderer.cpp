#include "frontend/SceneRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "frontend/PrimitiveMesh.h"
#include "frontend/TextureCache.h"

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProj;
out vec3 worldPos;
out vec3 worldNormal;
out vec3 localPos;
out vec3 localNormal;
void main() {
    vec4 w = model * vec4(position, 1.0);
    worldPos = w.xyz;
    worldNormal = normalize(transpose(inverse(mat3(model))) * normal);
    localPos = position;
    localNormal = normal;
    gl_Position = viewProj * w;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 worldPos;
in vec3 worldNormal;
in vec3 localPos;
in vec3 localNormal;
uniform vec4 color;
uniform bool useTexture;
uniform bool sprite;
uniform bool ground;
uniform sampler2D picture;
uniform vec4 uvRect;
uniform vec3 cameraPos;
out vec4 outColor;
const vec3 kToSun = normalize(vec3(0.35, 0.9, -0.25));
const vec3 kHaze = vec3(0.72, 0.78, 0.84);
void main() {
    vec4 c = color;
    if (ground) {
        vec2 cell = floor(worldPos.xz / 4.0);
        float check = mod(cell.x + cell.y, 2.0);
        c.rgb *= 0.92 + 0.08 * check;
    }
    if (useTexture) {
        vec2 uv;
        if (sprite) {
            uv = vec2(localPos.x + 0.5, 0.5 - localPos.y);
        } else {
            // The face's dominant axis picks the projection.
            vec3 a = abs(localNormal);
            uv = a.x > a.y && a.x > a.z ? localPos.zy : (a.y > a.z ? localPos.xz : localPos.xy);
            uv = vec2(uv.x + 0.5, 0.5 - uv.y);
        }
        c *= texture(picture, uvRect.xy + uv * uvRect.zw);
        if (c.a < 0.01) discard;
    }
    float light = sprite ? 1.0 : 0.45 + 0.6 * max(dot(normalize(worldNormal), kToSun), 0.0);
    vec3 lit = c.rgb * light;
    float fog = clamp((distance(worldPos, cameraPos) - 60.0) / 600.0, 0.0, 1.0);
    outColor = vec4(mix(lit, kHaze, fog), c.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 cameraRotation;
uniform float tanHalfFov;
uniform float aspect;
out vec4 outColor;
void main() {
    vec3 view = normalize(vec3(ndc.x * tanHalfFov * aspect, ndc.y * tanHalfFov, 1.0));
    vec3 dir = mat3(cameraRotation) * view;
    vec3 horizon = vec3(0.72, 0.78, 0.84);
    vec3 zenith = vec3(0.25, 0.45, 0.75);
    vec3 below = vec3(0.55, 0.5, 0.42);
    vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, pow(dir.y, 0.6)) : mix(horizon, below, min(-dir.y * 4.0, 1.0));
    outColor = vec4(c, 1.0);
}
)";

constexpr engine::Color kGroundColor{0.62f, 0.52f, 0.38f, 1};
constexpr float kGroundSize = 3000;

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, std::filesystem::path modelsFolder)
    : textures(textures),
      models(std::move(modelsFolder)),
      meshProgram(kMeshVertex, kMeshFragment),
      skyProgram(kSkyVertex, kSkyFragment),
      particles(textures) {
    modelUniform = meshProgram.Uniform("model");
    viewProjUniform = meshProgram.Uniform("viewProj");
    colorUniform = meshProgram.Uniform("color");
    useTextureUniform = meshProgram.Uniform("useTexture");
    textureUniform = meshProgram.Uniform("picture");
    uvRectUniform = meshProgram.Uniform("uvRect");
    spriteUniform = meshProgram.Uniform("sprite");
    cameraPosUniform = meshProgram.Uniform("cameraPos");
    groundUniform = meshProgram.Uniform("ground");
    skyRotationUniform = skyProgram.Uniform("cameraRotation");
    skyTanUniform = skyProgram.Uniform("tanHalfFov");
    skyAspectUniform = skyProgram.Uniform("aspect");
    glGenVertexArrays(1, &skyVertexArray);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, mesh] : meshes) {
        glDeleteBuffers(1, &mesh.buffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteVertexArrays(1, &skyVertexArray);
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const WorldDrawList::Item& item) {
    std::string key = item.mesh;
    if (item.mesh == "capsule") {
        // Proportions to a centimetre: soldiers share one mesh.
        key += ":" + std::to_string(std::lround(item.capsuleRadius * 100)) + ":" +
               std::to_string(std::lround(item.capsuleHeight * 100));
    } else if (!engine::Mesh(item.mesh).IsPrimitive()) {
        key = "box";  // a model's part
    }
    if (auto it = meshes.find(key); it != meshes.end())
        return it->second;
    std::vector<PrimitiveMesh::Vertex> vertices =
        item.mesh == "capsule" ? PrimitiveMesh::Capsule(item.capsuleRadius, item.capsuleHeight)
                               : PrimitiveMesh::ByName(key);
    GpuMesh mesh;
    mesh.count = static_cast<GLsizei>(vertices.size());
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
                          reinterpret_cast<void*>(sizeof(engine::Vector3)));
    glBindVertexArray(0);
    return meshes.emplace(key, mesh).first->second;
}

void SceneRenderer::DrawSky(const Matrix4& cameraRotation, float tanHalfFov, float aspect) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    skyProgram.Use();
    glUniformMatrix4fv(skyRotationUniform, 1, GL_FALSE, cameraRotation.Data());
    glUniform1f(skyTanUniform, tanHalfFov);
    glUniform1f(skyAspectUniform, aspect);
    glBindVertexArray(skyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawItem(const WorldDrawList::Item& item) {
    // A model that loads stands in for the primitive.
    if (!item.modelFile.empty()) {
        glUniform1i(useTextureUniform, 0);
        glUniform1i(spriteUniform, 0);
        if (models.Draw(item.modelFile, item.model, modelUniform, colorUniform))
            return;
    }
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
    glUniformMatrix4fv(modelUniform, 1, GL_FALSE, item.model.Data());
    glUniform4f(colorUniform, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1i(useTextureUniform, texture != 0);
    glUniform1i(spriteUniform, item.sprite != nullptr);
    glUniform4fv(uvRectUniform, 1, uvRect);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    const GpuMesh& mesh = MeshFor(item);
    glBindVertexArray(mesh.vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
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

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawSky(Matrix4::Rotation(eye.Rotation()), std::tan(fov * std::numbers::pi_v<float> / 360.0f),
            aspect);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    meshProgram.Use();
    glUniformMatrix4fv(viewProjUniform, 1, GL_FALSE, viewProj.Data());
    glUniform3f(cameraPosUniform, eye.Position().x, eye.Position().y, eye.Position().z);
    glUniform1i(textureUniform, 0);

    // The ground follows the camera, so it never ends; it sits a hair below y = 0 so that
    // things standing on it are not cut.
    WorldDrawList::Item ground;
    ground.mesh = "plane";
    ground.color = kGroundColor;
    const float scale = kGroundSize / 10.0f;
    ground.model =
        Matrix4::Translation({std::round(eye.Position().x), -0.01f, std::round(eye.Position().z)}) *
        Matrix4::Scale({scale, 1, scale});
    glUniform1i(groundUniform, 1);
    DrawItem(ground);
    glUniform1i(groundUniform, 0);

    glUniform1i(useTextureUniform, 0);
    glUniform1i(spriteUniform, 0);
    terrainMesh.Draw(world, modelUniform, colorUniform);

    for (const WorldDrawList::Item& item : WorldDrawList::Collect(world, camera)) DrawItem(item);
    glBindVertexArray(0);

    // Effects: the particle pass over the opaque world.
    particles.Draw(viewProj, shakenEye, eye.Rotation());
}
