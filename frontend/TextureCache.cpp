#include "frontend/TextureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "frontend/DataFileName.h"
#include "frontend/FeedbackSprites.h"

namespace {

using engine::Texture;

// Writes one RGBA pixel without a bounds check. With side 64, pixel (3, 2) starts at byte (2 * 64
// + 3) * 4 = 524.
void Put(std::vector<std::uint8_t>& pixels, int side, int x, int y, std::uint8_t r, std::uint8_t g,
         std::uint8_t b, std::uint8_t a) {
    const size_t at = (static_cast<size_t>(y) * side + x) * 4;
    pixels[at] = r;
    pixels[at + 1] = g;
    pixels[at + 2] = b;
    pixels[at + 3] = a;
}

// Draws the HUD's own sprites as textures; `fill` gives each pixel from its distance to
// the centre (0 centre, 1 edge midpoint) and its offsets.
struct Picture {
    int side = 0;
    std::vector<std::uint8_t> pixels;
};

template <class Fill>
Picture Drawn(int side, Fill fill) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Samples at pixel centres, which keeps the picture symmetric: with side 64, x runs
            // from -0.984 to 0.984. Distances in the corners go up to about 1.4.
            const float dx = (x + 0.5f) / side * 2 - 1;
            const float dy = (y + 0.5f) / side * 2 - 1;
            std::array<std::uint8_t, 4> c = fill(std::sqrt(dx * dx + dy * dy), dx, dy);
            Put(pixels, side, x, y, c[0], c[1], c[2], c[3]);
        }
    }
    return {side, std::move(pixels)};
}

std::optional<Picture> HudSprite(const std::string& name) {
    if (name == "crosshair") {
        return Drawn(64, [](float d, float dx, float dy) -> std::array<std::uint8_t, 4> {
            const bool arm = (std::abs(dx) < 0.06f || std::abs(dy) < 0.06f) && d > 0.25f;
            const bool ring = std::abs(d - 0.9f) < 0.05f;
            return {255, 255, 255, static_cast<std::uint8_t>(arm || ring ? 230 : 0)};
        });
    }
    if (name == "scope") {
        return Drawn(256, [](float d, float dx, float dy) -> std::array<std::uint8_t, 4> {
            if (d > 0.95f)
                return {0, 0, 0, 255};
            const bool line = std::abs(dx) < 0.006f || std::abs(dy) < 0.006f;
            return {0, 0, 0, static_cast<std::uint8_t>(line ? 220 : 0)};
        });
    }
    if (name == "blood") {
        return Drawn(128, [](float d, float, float) -> std::array<std::uint8_t, 4> {
            const float edge = std::clamp((d - 0.55f) / 0.6f, 0.0f, 1.0f);
            return {150, 0, 0, static_cast<std::uint8_t>(edge * 200)};
        });
    }
    if (name == "particle") {
        // The particles' soft round spot: white, fading to nothing at the rim.
        return Drawn(64, [](float d, float, float) -> std::array<std::uint8_t, 4> {
            const float fade = std::clamp(1 - d, 0.0f, 1.0f);
            return {255, 255, 255, static_cast<std::uint8_t>(fade * fade * 255)};
        });
    }
    if (name == "hint_arrow") {
        // The main menu's hint: an arrow pointing left at the control to press.
        return Drawn(64, [](float, float dx, float dy) -> std::array<std::uint8_t, 4> {
            const bool head = dx > -0.85f && dx < 0.05f && std::abs(dy) < (dx + 0.85f) * 0.8f;
            const bool shaft = dx >= 0.05f && dx < 0.85f && std::abs(dy) < 0.22f;
            return {255, 255, 255, static_cast<std::uint8_t>(head || shaft ? 255 : 0)};
        });
    }
    return std::nullopt;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path dataFolder) : dataFolder(std::move(dataFolder)) {}

TextureCache::~TextureCache() {
    for (auto& [key, held] : pictures) glDeleteTextures(1, &held.id);
    // Failed lookups are kept in this map as 0 and have no texture to delete.
    for (auto& [key, id] : named) {
        if (id)
            glDeleteTextures(1, &id);
    }
}

GLuint TextureCache::Upload(const Texture& texture) {
    return Upload(texture.Width(), texture.Height(), texture.Pixels().data());
}

// Makes a new texture from RGBA bytes. rowPixels is the length of a source row in pixels, padding
// included; 0 tells GL that rows are exactly `width` long.
GLuint TextureCache::Upload(int width, int height, const std::uint8_t* rgba, int rowPixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Unpack state is global to the context, so a row length left set would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Without mipmaps the default minifying filter would make the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Gives 0 for a null or empty picture. Otherwise it uploads on first sight, so later changes to
// the same object's pixels do not reach the GPU.
GLuint TextureCache::ForTexture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0)
        return 0;
    // The address alone is not proof, as a freed picture's address can be used again; the weak
    // pointer must still lead to this very object.
    auto it = pictures.find(texture.get());
    if (it != pictures.end() && it->second.picture.lock() == texture)
        return it->second.id;
    if (it != pictures.end())
        glDeleteTextures(1, &it->second.id);  // the address was reused by a new picture
    GLuint id = Upload(*texture);
    pictures[texture.get()] = {texture, id};
    return id;
}

// Turns the sprite's pixel rectangle into fractions of its picture: x 32 and width 64 in a picture
// 128 wide become 0.25 and 0.5. The sprite must have a picture, since its size is read before
// ForTexture checks for null.
TextureCache::SpriteTexture TextureCache::ForSprite(const engine::Sprite& sprite) {
    const std::shared_ptr<const Texture>& picture = sprite.GetTexture();
    const engine::Sprite::Rect& r = sprite.GetRect();
    const float width = static_cast<float>(picture->Width());
    const float height = static_cast<float>(picture->Height());
    return {ForTexture(picture), r.x / width, r.y / height, r.width / width, r.height / height};
}

GLuint TextureCache::Named(const std::string& folder, const std::string& name) {
    const std::string key = folder + "/" + name;
    if (auto it = named.find(key); it != named.end())
        return it->second;
    GLuint id = 0;
    if (DataFileName::IsPlain(name)) {
        const std::filesystem::path file = dataFolder / folder / (name + ".png");
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            Texture texture;
            std::string error;
            if (texture.LoadImage(bytes, &error)) {
                id = Upload(texture);
            } else {
                std::cerr << "canyon: " << file.string() << ": " << error << '\n';
            }
        } else if (folder == "sprites") {
            if (std::optional<Picture> drawn = HudSprite(name))
                id = Upload(drawn->side, drawn->side, drawn->pixels.data());
            else if (auto feedback = FeedbackSprites::Draw(name))
                id = Upload(feedback->side, feedback->side, feedback->rgba.data());
        }
    }
    named[key] = id;
    return id;
}

GLuint TextureCache::ForSpriteName(const std::string& name) {
    return Named("sprites", name);
}

GLuint TextureCache::ForTextureName(const std::string& name) {
    return Named("textures", name);
}

// Frees textures whose picture has no owner left. Until this runs, such an entry remains, which is
// why ForTexture checks for reused addresses.
void TextureCache::DropUnused() {
    for (auto it = pictures.begin(); it != pictures.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the loop goes on without touching the removed one.
            it = pictures.erase(it);
        } else {
            ++it;
        }
    }
}
