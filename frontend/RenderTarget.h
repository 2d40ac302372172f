#pragma once

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

/// An off-screen picture: a colour texture with a depth buffer (or without, for a pass that
/// tests no depth), remade when the size changes.
class RenderTarget {
  public:
    enum class Depth { Buffer, None };

    explicit RenderTarget(Depth depth = Depth::Buffer) : withDepth(depth == Depth::Buffer) {}
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes it `width`x`height` (keeps it when it already is) and binds it for drawing.
    void Bind(int width, int height);
    GLuint ColorTexture() const { return color; }
    /// Makes it the source of a blit or a read.
    void BindForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer); }
    int Width() const { return width; }
    int Height() const { return height; }
    /// RGBA rows from the top of the picture down, of the frame buffer bound for reading
    /// (the window's own, too), `width` x `height`.
    static std::vector<std::uint8_t> ReadBound(int width, int height);

  private:
    void Release();

    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    bool withDepth = true;
};
