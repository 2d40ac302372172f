#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Decodes PNG files (downloaded ones included) with libpng, into RGBA8. Any PNG colour type
/// and bit depth is expanded: palette and transparency, grey, 16-bit (scaled to 8), interlace.
/// Bounded: at most kMaxWidth × kMaxHeight pixels and kMaxChunkBytes for any one ancillary
/// chunk, checked before anything is allocated.
class PngDecoder {
  public:
    static constexpr std::uint32_t kMaxWidth = 1024;
    static constexpr std::uint32_t kMaxHeight = 1024;
    static constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;

    struct Image {
        int width = 0;
        int height = 0;
        /// RGBA, rows from the top down; width × height × 4 bytes.
        std::vector<std::uint8_t> pixels;
    };

    /// The image in `bytes`, or nothing with the reason in `error` (not a PNG, truncated,
    /// corrupt, larger than the limits).
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes,
                                       std::string* error = nullptr);
};

}  // namespace engine
