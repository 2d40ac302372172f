/*
 * Draws rectangles, pictures and text as single quads: the public methods all end in Quad, which
 * refills one shared vertex buffer, sets the uniforms and draws at once, so later calls cover
 * earlier ones. Begin has to come first, because Quad relies on the program, screen size and blend
 * state it sets. If other code changes these in between, Begin is needed again.
 */
#include "frontend/Painter2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels become clip coordinates with y turned over: in a 1280x720 target (0, 0) lands at (-1, 1)
// and (1280, 720) at (1, -1).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
uniform vec2 screen;
out vec2 fragUv;
out vec2 fragLocal;
void main() {
    fragUv = uv;
    fragLocal = local;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0,
                       0.0, 1.0);
}
)";

// A negative `radial` switches the sweep off. The middle of the right edge has d = (0.5, 0), a
// turn of 0.25, so an amount of 0.25 keeps the upper right quarter. With `alphaOnly` the texture
// gives only coverage and the colour comes from the uniform.
const char* kFragmentShader = R"(#version 330 core
in vec2 fragUv;
in vec2 fragLocal;
uniform vec4 color;
uniform sampler2D picture;
uniform bool useTexture;
uniform bool alphaOnly;
uniform float radial;
out vec4 outColor;
void main() {
    if (radial >= 0.0) {
        // Clockwise from 12 o'clock; y grows downwards in the window.
        vec2 d = fragLocal - vec2(0.5);
        float turn = atan(d.x, -d.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        if (turn > radial) discard;
    }
    vec4 c = color;
    if (useTexture) {
        vec4 t = texture(picture, fragUv);
        c = alphaOnly ? vec4(color.rgb, color.a * t.a) : c * t;
    }
    outColor = c;
}
)";

}  // namespace

Painter2D::Painter2D() : program(kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Room for one quad, four vertices of six floats, which Quad overwrites on each draw.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 4, nullptr, GL_DYNAMIC_DRAW);
    // Attributes 0, 1 and 2 are position, uv and local, two floats each, at byte offsets 0, 8 and
    // 16 of a 24-byte vertex. This must match the order in Quad.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 6,
                              reinterpret_cast<void*>(sizeof(float) * 2 * i));
    }
    glBindVertexArray(0);
    screenUniform = program.Uniform("screen");
    colorUniform = program.Uniform("color");
    textureUniform = program.Uniform("picture");
    useTextureUniform = program.Uniform("useTexture");
    radialUniform = program.Uniform("radial");
    alphaOnlyUniform = program.Uniform("alphaOnly");
}

Painter2D::~Painter2D() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void Painter2D::Begin(int width, int height) {
    program.Use();
    glUniform2f(screenUniform, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(textureUniform, 0);
    glDisable(GL_DEPTH_TEST);
    // The y flip makes the quads wind clockwise, which OpenGL culls as back faces by default.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 leaves 0.75, where the
    // colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Painter2D::Quad(const UiLayout::PixelRect& rect, TexturePart part, GLuint texture,
                     engine::Color color, float radial, bool alphaOnly) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    const float u0 = part.u, v0 = part.v, u1 = part.u + part.width, v1 = part.v + part.height;
    // Strip order: top left, top right, bottom left, bottom right. The last pair runs 0..1 over
    // the rectangle whatever part of the texture is shown, so a radial sweep turns about the
    // rectangle's centre.
    const float vertices[] = {x0, y0, u0, v0, 0, 0, x1, y0, u1, v0, 1, 0,
                              x0, y1, u0, v1, 0, 1, x1, y1, u1, v1, 1, 1};
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    glUniform4f(colorUniform, color.r, color.g, color.b, color.a);
    glUniform1i(useTextureUniform, texture != 0);
    glUniform1i(alphaOnlyUniform, alphaOnly);
    glUniform1f(radialUniform, radial);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Painter2D::Rect(const UiLayout::PixelRect& rect, engine::Color color) {
    Quad(rect, {}, 0, color, -1, false);
}

// The side bars stop short of the top and bottom ones, so a translucent colour is not laid twice
// in the corners. For a height of 50 and t = 2 they are 46 high.
void Painter2D::Outline(const UiLayout::PixelRect& r, engine::Color color, float t) {
    Rect({r.x, r.y, r.width, t}, color);
    Rect({r.x, r.y + r.height - t, r.width, t}, color);
    Rect({r.x, r.y + t, t, r.height - 2 * t}, color);
    Rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, color);
}

void Painter2D::Picture(const UiLayout::PixelRect& rect, GLuint texture, engine::Color color,
                        TexturePart part) {
    Quad(rect, part, texture, color, -1, false);
}

void Painter2D::RadialPicture(const UiLayout::PixelRect& rect, GLuint texture, engine::Color color,
                              float amount) {
    // The clamp also keeps a negative amount from reaching the shader, where it would mean no
    // sweep and show the whole picture.
    Quad(rect, {}, texture, color, std::clamp(amount, 0.0f, 1.0f), false);
}

void Painter2D::Text(const std::string& text, const UiLayout::PixelRect& rect, float pixels,
                     engine::Color color) {
    const int size = std::max(6, static_cast<int>(std::lround(pixels)));
    const TextCache::Rendered& rendered =
        texts.Get(text, size, static_cast<int>(std::max(rect.width, 8.0f)));
    // Quad takes texture 0 as a plain fill, so going on would paint a solid block.
    if (!rendered.texture)
        return;
    const float w = static_cast<float>(rendered.width);
    const float h = static_cast<float>(rendered.height);
    // Whole-pixel placing lines the text's texels up with the target's pixels and keeps it sharp:
    // 40 wide in a rectangle 101 wide starts at 30.5, rounded to 31. Text larger than the
    // rectangle sticks out evenly on both sides.
    const UiLayout::PixelRect placed{std::round(rect.x + (rect.width - w) / 2),
                                     std::round(rect.y + (rect.height - h) / 2), w, h};
    Quad(placed, {}, rendered.texture, color, -1, true);
}
