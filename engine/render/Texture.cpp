/*
 * Holds an RGBA image whose byte vector must stay in step with its width and height: the sized
 * constructor and LoadImage set all three together, and Pixel relies on that for its indexing.
 */
#include "engine/render/Texture.h"

#include <stdexcept>
#include <utility>

#include "engine/services/PngDecoder.h"

namespace engine {

Texture::Texture(int width, int height) : width(width), height(height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 0.." +
                                    std::to_string(kMaxSide));
    }
    // Both sides are widened before multiplying, so the byte count is not computed in int.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

std::array<std::uint8_t, 4> Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the " + std::to_string(width) + "x" +
                                std::to_string(height) + " texture");
    }
    // Rows follow one another at four bytes a pixel: (2, 1) in a texture 10 wide is (10 + 2) * 4,
    // byte 48.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    std::optional<PngDecoder::Image> image = PngDecoder::Decode(bytes, error);
    if (!image)
        return false;
    width = image->width;
    height = image->height;
    pixels = std::move(image->pixels);
    return true;
}

}  // namespace engine
