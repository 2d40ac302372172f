#include "frontend/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/fx/ParticleSystem.h"
#include "frontend/Matrix4.h"
#include "frontend/TextureCache.h"

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 center;
layout(location = 1) in vec3 axis;
layout(location = 2) in float size;
layout(location = 3) in float facing;
layout(location = 4) in vec4 tint;
uniform mat4 viewProj;
uniform vec3 right;
uniform vec3 up;
uniform vec3 eye;
out vec2 uv;
out vec4 color;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 0.5 : -0.5,
                       gl_VertexID >= 2 ? 0.5 : -0.5);
    vec3 p;
    if (facing > 1.5) {
        // Flat on the ground, a hair above it.
        p = center + vec3(corner.x * size, 0.03, corner.y * size);
    } else if (facing > 0.5 && dot(axis, axis) > 1e-8) {
        // Along the velocity, the head at the particle, turned to face the eye.
        float len = max(length(axis), size);
        vec3 along = normalize(axis);
        vec3 side = cross(along, normalize(eye - center));
        side = dot(side, side) > 1e-8 ? normalize(side) : right;
        p = center - along * len * (0.5 - corner.y) + side * corner.x * size;
    } else {
        p = center + (right * corner.x + up * corner.y) * size;
    }
    uv = corner + 0.5;
    color = tint;
    gl_Position = viewProj * vec4(p, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 uv;
in vec4 color;
uniform sampler2D picture;
out vec4 outColor;
void main() {
    vec4 c = color * texture(picture, uv);
    if (c.a < 0.004) discard;
    outColor = c;
}
)";

float SqrDistance(const float p[3], engine::Vector3 eye) {
    const float dx = p[0] - eye.x, dy = p[1] - eye.y, dz = p[2] - eye.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

ParticleRenderer::ParticleRenderer(TextureCache& textures)
    : textures(textures), program(kVertex, kFragment) {
    // From now on the engine simulates particles: someone draws them.
    engine::ParticleSystem::SetWanted(true);
    viewProjUniform = program.Uniform("viewProj");
    rightUniform = program.Uniform("right");
    upUniform = program.Uniform("up");
    eyeUniform = program.Uniform("eye");
    pictureUniform = program.Uniform("picture");
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    for (GLuint index = 0; index <= 4; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribDivisor(index, 1);
    }
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    engine::ParticleSystem::SetWanted(false);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void ParticleRenderer::Draw(const Matrix4& viewProj, engine::Vector3 eye,
                            engine::Quaternion eyeRotation) {
    const std::vector<engine::Particle>& particles = engine::ParticleSystem::Particles();
    if (particles.empty())
        return;
    alpha.clear();
    additive.clear();
    for (const engine::Particle& p : particles) {
        const engine::ParticleStyle& style = engine::ParticleSystem::StyleOf(p);
        const engine::Vector3 axis = style.facing == engine::ParticleFacing::Stretched
                                         ? p.velocity * style.stretch
                                         : engine::Vector3{};
        Instance instance{{p.position.x, p.position.y, p.position.z},
                          {axis.x, axis.y, axis.z},
                          p.size,
                          static_cast<float>(style.facing),
                          {p.color.r, p.color.g, p.color.b, p.color.a}};
        (style.blend == engine::ParticleBlend::Additive ? additive : alpha).push_back(instance);
    }
    std::sort(alpha.begin(), alpha.end(), [&](const Instance& a, const Instance& b) {
        return SqrDistance(a.position, eye) > SqrDistance(b.position, eye);
    });

    const engine::Vector3 right = eyeRotation * engine::Vector3::Right();
    const engine::Vector3 up = eyeRotation * engine::Vector3::Up();
    program.Use();
    glUniformMatrix4fv(viewProjUniform, 1, GL_FALSE, viewProj.Data());
    glUniform3f(rightUniform, right.x, right.y, right.z);
    glUniform3f(upUniform, up.x, up.y, up.z);
    glUniform3f(eyeUniform, eye.x, eye.y, eye.z);
    glUniform1i(pictureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.ForSpriteName("particle"));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(vertexArray);
    // Both blend modes from one upload: refilling the buffer between the two draws would
    // make the software renderer finish the first one before the second.
    const size_t alphaCount = alpha.size();
    alpha.insert(alpha.end(), additive.begin(), additive.end());
    Upload(alpha);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawRange(0, alphaCount);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    DrawRange(alphaCount, additive.size());
    glBindVertexArray(0);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

void ParticleRenderer::DrawRange(size_t first, size_t count) {
    if (count == 0)
        return;
    // GL 3.3 has no base instance: the attributes start at the range's first instance.
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = first * sizeof(Instance);
    const auto attribute = [&](GLuint index, GLint components, size_t offset) {
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset));
    };
    attribute(0, 3, offsetof(Instance, position));
    attribute(1, 3, offsetof(Instance, axis));
    attribute(2, 1, offsetof(Instance, size));
    attribute(3, 1, offsetof(Instance, facing));
    attribute(4, 4, offsetof(Instance, color));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
}

void ParticleRenderer::Upload(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
}
