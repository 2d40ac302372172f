#include "frontend/PostEffects.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/render/VignetteAndChromaticAberration.h"

namespace {

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole target without a
// diagonal seam; the visible part has uv 0..1.
const char* kVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Blur sits inside Sample, so the shifted red and blue are blurred too, at 75 texture reads a
// pixel when both are on. A radius of 2 reaches 2 texels each way. The vignette grows with the
// squared distance from the centre: in a corner that is 0.5, so an intensity of 0.4 halves the
// brightness. Greyscale comes last and removes the colour split as well.
const char* kFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
uniform vec2 texel;
uniform float greyscale;
uniform float blurRadius;
uniform float vignette;
uniform float aberration;
out vec4 outColor;
vec3 Sample(vec2 at) {
    if (blurRadius <= 0.0) return texture(picture, at).rgb;
    vec3 sum = vec3(0.0);
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            sum += texture(picture, at + vec2(x, y) * texel * blurRadius * 0.5).rgb;
    return sum / 25.0;
}
void main() {
    vec2 fromCentre = uv - vec2(0.5);
    vec3 c = Sample(uv);
    if (aberration > 0.0) {
        vec2 shift = fromCentre * texel * aberration * 12.0;
        c.r = Sample(uv + shift).r;
        c.b = Sample(uv - shift).b;
    }
    if (vignette > 0.0) c *= clamp(1.0 - vignette * dot(fromCentre, fromCentre) * 2.5, 0.0, 1.0);
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(c, vec3(grey), clamp(greyscale, 0.0, 1.0));
    outColor = vec4(c, 1.0);
}
)";

}  // namespace

PostEffects::Settings PostEffects::Settings::Of(const engine::World& world) {
    Settings s;
    const engine::SceneObject* main = world.FindWithTag("MainCamera");
    // Without a main camera the settings stay zero, and Apply then just copies the picture.
    if (!main)
        return s;
    // An effect that is missing or not live keeps its zero, and negative amounts are raised to
    // zero, so off has a single value.
    if (const auto* e = main->GetComponent<engine::GreyscaleEffect>(); e && e->IsLive())
        s.greyscale = std::max(e->amount, 0.0f);
    if (const auto* e = main->GetComponent<engine::BlurEffect>(); e && e->IsLive())
        s.blurRadius = std::max(e->radius, 0.0f);
    if (const auto* e = main->GetComponent<engine::VignetteAndChromaticAberration>();
        e && e->IsLive()) {
        s.vignette = std::max(e->intensity, 0.0f);
        s.chromaticAberration = std::max(e->chromaticAberration, 0.0f);
    }
    return s;
}

PostEffects::PostEffects() : program(kVertex, kFragment) {
    // Holds no attributes, as the vertices come from gl_VertexID, but a core profile refuses to
    // draw without a vertex array bound.
    glGenVertexArrays(1, &vertexArray);
    pictureUniform = program.Uniform("picture");
    texelUniform = program.Uniform("texel");
    greyUniform = program.Uniform("greyscale");
    blurUniform = program.Uniform("blurRadius");
    vignetteUniform = program.Uniform("vignette");
    aberrationUniform = program.Uniform("aberration");
}

PostEffects::~PostEffects() {
    glDeleteVertexArrays(1, &vertexArray);
}

PostEffects::Size PostEffects::PassSize(const Settings& settings, int width, int height) {
    if (settings.blurRadius <= 0)
        return {width, height};
    return {std::max(1, (width + 1) / 2), std::max(1, (height + 1) / 2)};
}

void PostEffects::Apply(GLuint picture, int width, int height, const Settings& settings) {
    const Size pass = PassSize(settings, width, height);
    if (pass == Size{width, height}) {
        Draw(picture, width, height, settings);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    reduced.Bind(pass.width, pass.height);
    Draw(picture, width, height, settings);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    reduced.BindForReading();
    glViewport(0, 0, width, height);
    glBlitFramebuffer(0, 0, pass.width, pass.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
}

void PostEffects::Draw(GLuint picture, int width, int height, const Settings& settings) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glUniform1i(pictureUniform, 0);
    glUniform2f(texelUniform, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glUniform1f(greyUniform, settings.greyscale);
    glUniform1f(blurUniform, settings.blurRadius);
    glUniform1f(vignetteUniform, settings.vignette);
    glUniform1f(aberrationUniform, settings.chromaticAberration);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}
