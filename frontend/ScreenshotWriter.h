#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Writes RGBA pictures as PNG files (RGB, the alpha dropped: a screenshot is opaque).
class ScreenshotWriter {
  public:
    /// `rgba` holds `width` x `height` pixels, rows from the top. The picture is encoded in
    /// memory and replaces `file` whole, so a failed write leaves no half a picture; the error
    /// names the file.
    static std::optional<std::string> WritePng(const std::filesystem::path& file, int width,
                                               int height, const std::vector<std::uint8_t>& rgba);
};
