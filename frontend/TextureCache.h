#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <epoxy/gl.h>

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

/// GL textures for what the game shows: run-time pictures (downloaded icons), and sprites and
/// textures named in scene data. A named one is read from data/sprites/<name>.png or
/// data/textures/<name>.png; the HUD's own sprites (crosshair, scope, blood) are drawn here
/// when the data folder has no picture for them. A name that finds nothing gives 0 (the
/// widget then shows its plain colour).
class TextureCache {
  public:
    explicit TextureCache(std::filesystem::path dataFolder);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// A sprite's picture and the part of it the sprite shows, as fractions of the picture
    /// from its top-left corner.
    struct SpriteTexture {
        GLuint id = 0;
        float u = 0;
        float v = 0;
        float width = 1;
        float height = 1;
    };

    GLuint ForTexture(const std::shared_ptr<const engine::Texture>& texture);
    SpriteTexture ForSprite(const engine::Sprite& sprite);
    GLuint ForSpriteName(const std::string& name);
    GLuint ForTextureName(const std::string& name);
    /// Frees the textures of pictures nobody holds any more.
    void DropUnused();

    /// Makes a GL texture of `texture`'s pixels.
    static GLuint Upload(const engine::Texture& texture);
    /// Makes a GL texture of RGBA rows from the top down; rows are `rowPixels` apart when
    /// padded (0: `width`).
    static GLuint Upload(int width, int height, const std::uint8_t* rgba, int rowPixels = 0);

  private:
    struct Held {
        std::weak_ptr<const engine::Texture> picture;
        GLuint id = 0;
    };
    GLuint Named(const std::string& folder, const std::string& name);

    std::filesystem::path dataFolder;
    std::map<const engine::Texture*, Held> pictures;
    std::map<std::string, GLuint> named;
};
