#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An image in memory: RGBA, 8 bits per channel, rows from the top of the image down, each
/// row left to right (the order PNG stores them).
class Texture {
  public:
    /// Largest width or height a texture is made with.
    static constexpr int kMaxSide = 8192;

    /// An empty 0×0 texture.
    Texture() = default;
    /// A `width`×`height` texture of transparent black. Throws std::invalid_argument when a
    /// side is negative or above kMaxSide.
    Texture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Width × Height × 4 bytes.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    /// The RGBA bytes at column `x`, row `y` (0, 0 = top left). Throws std::out_of_range
    /// outside the texture.
    std::array<std::uint8_t, 4> Pixel(int x, int y) const;

    /// Decodes PNG `bytes` (PngDecoder's limits apply) and takes the image's size and pixels.
    /// On failure returns false with the reason in `error`; the texture is left as it was.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

  private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
