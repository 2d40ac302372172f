#pragma once

#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "engine/math/Color.h"
#include "frontend/GlProgram.h"
#include "frontend/TextCache.h"
#include "frontend/UiLayout.h"

/// Draws flat 2D things in window pixels (y down) over whatever is bound: rectangles,
/// pictures (whole or a part), radial fills and text.
class Painter2D {
  public:
    /// Part of a texture: left, top, width, height, each 0..1.
    struct TexturePart {
        float u = 0;
        float v = 0;
        float width = 1;
        float height = 1;
    };

    Painter2D();
    ~Painter2D();
    Painter2D(const Painter2D&) = delete;
    Painter2D& operator=(const Painter2D&) = delete;

    /// Starts drawing into a `width`x`height` target.
    void Begin(int width, int height);
    void Rect(const UiLayout::PixelRect& rect, engine::Color color);
    /// A frame of `thickness` pixels inside `rect`.
    void Outline(const UiLayout::PixelRect& rect, engine::Color color, float thickness);
    /// `texture` tinted by `color`; 0 draws the plain colour.
    void Picture(const UiLayout::PixelRect& rect, GLuint texture, engine::Color color,
                 TexturePart part);
    void Picture(const UiLayout::PixelRect& rect, GLuint texture, engine::Color color) {
        Picture(rect, texture, color, TexturePart{});
    }
    /// Only the part of the picture swept clockwise from 12 o'clock by `amount` (0..1).
    void RadialPicture(const UiLayout::PixelRect& rect, GLuint texture, engine::Color color,
                       float amount);
    /// `text` centred in `rect`, wrapped to its width.
    void Text(const std::string& text, const UiLayout::PixelRect& rect, float pixels,
              engine::Color color);
    void EndFrame() { texts.EndFrame(); }

  private:
    void Quad(const UiLayout::PixelRect& rect, TexturePart part, GLuint texture,
              engine::Color color, float radial, bool alphaOnly);

    GlProgram program;
    TextCache texts;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLint screenUniform, colorUniform, textureUniform, useTextureUniform, radialUniform,
        alphaOnlyUniform;
};
