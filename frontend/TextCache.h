#pragma once

#include <map>
#include <string>
#include <tuple>

#include <epoxy/gl.h>

typedef struct _TTF_Font TTF_Font;

/// Text turned into GL textures with SDL2_ttf (DejaVu Sans), white on transparent so the
/// painter can tint it; kept while it is shown, dropped after a frame without use.
class TextCache {
  public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Rendered {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };

    /// Opens the font; throws std::runtime_error naming the file when it cannot.
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// `text` at `pixels` size, wrapped to `wrapWidth` pixels, lines centred.
    const Rendered& Get(const std::string& text, int pixels, int wrapWidth);
    /// Ends a frame: frees what was not used in it.
    void EndFrame();

  private:
    TTF_Font* Font(int pixels);

    std::map<int, TTF_Font*> fonts;
    std::map<std::tuple<std::string, int, int>, Rendered> entries;
    long frame = 0;
};
