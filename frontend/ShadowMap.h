#pragma once

#include <epoxy/gl.h>

/// The sun's depth picture: a square depth texture read through a comparison sampler, so
/// each lookup gives a filtered lit fraction.
class ShadowMap {
  public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Binds it for drawing depth and clears it.
    void BeginDrawing() const;
    GLuint Texture() const { return texture; }
    int Size() const { return size; }

  private:
    int size;
    GLuint framebuffer = 0;
    GLuint texture = 0;
};
