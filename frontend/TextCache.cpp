/*
 * Renders strings to textures on demand and keeps each while it is in use. Get looks up text, size
 * and wrap width together and stamps the entry with the current frame; EndFrame, called once per
 * frame after drawing, deletes entries without that stamp. Fonts stay open, one per size, until
 * the destructor.
 */
#include "frontend/TextCache.h"

#include <algorithm>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "frontend/TextureCache.h"

TextCache::TextCache() {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    Font(24);  // fails early, naming the file, when the font is missing
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries) glDeleteTextures(1, &entry.texture);
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixels) {
    // Clamped before the lookup, so sizes 200 and 300 share one font.
    pixels = std::clamp(pixels, 6, 200);
    if (auto it = fonts.find(pixels); it != fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(kFontFile, pixels);
    if (!font) {
        throw std::runtime_error(std::string("cannot open the font ") + kFontFile + ": " +
                                 TTF_GetError() + " (install fonts-dejavu-core)");
    }
    // The alignment belongs to the font, so setting it once at opening is enough.
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts[pixels] = font;
    return font;
}

const TextCache::Rendered& TextCache::Get(const std::string& text, int pixels, int wrapWidth) {
    // SDL_ttf takes a width of 0 as no wrapping except at line breaks, and a negative one would
    // turn huge as Uint32.
    wrapWidth = std::max(wrapWidth, 8);
    auto key = std::make_tuple(text, pixels, wrapWidth);
    auto it = entries.find(key);
    if (it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    Rendered rendered;
    rendered.lastUsed = frame;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(Font(pixels), text.c_str(), white,
                                                          static_cast<Uint32>(wrapWidth));
    // If rendering fails, the entry keeps texture 0 and size 0 and is cached like any other.
    if (surface) {
        // On a little-endian machine this format lies in memory as R, G, B, A, the order Upload
        // expects.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surface);
        if (rgba) {
            // Rows may be padded, so the pitch is passed on in pixels: 416 bytes are 104 pixels,
            // even if the text is 101 wide.
            rendered.texture = TextureCache::Upload(
                rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch / 4);
            rendered.width = rgba->w;
            rendered.height = rgba->h;
            SDL_FreeSurface(rgba);
        }
    }
    // The reference is good until EndFrame drops the entry.
    return entries.emplace(std::move(key), rendered).first->second;
}

void TextCache::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        // Text last used in frame 5 survives the end of frame 5 and goes at the end of frame 6.
        if (it->second.lastUsed < frame) {
            glDeleteTextures(1, &it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}
