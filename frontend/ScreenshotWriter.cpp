/*
 * Encodes an RGBA picture as an RGB PNG in memory, then puts it on disk in one replacement.
 * WritePng checks the size, lets libpng pass its output to AppendBytes, and touches the file
 * system only once encoding has succeeded. It returns an error text on failure and nullopt on
 * success.
 */
#include "frontend/ScreenshotWriter.h"

#include <png.h>

#include "engine/services/AtomicFile.h"

namespace {

// libpng hands the encoded bytes here; they go to the file in one piece afterwards.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
    // A C++ exception must not pass through libpng's C frames, so it becomes a libpng error, which
    // jumps back to the setjmp in WritePng.
    try {
        bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

// Memory needs no flushing, but with a null function libpng would use its own, which treats the io
// pointer as a FILE.
void FlushNothing(png_structp) {}

}  // namespace

std::optional<std::string> ScreenshotWriter::WritePng(const std::filesystem::path& file, int width,
                                                      int height,
                                                      const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return file.string() + ": the picture is empty or its size does not match its pixels";
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return file.string() + ": libpng could not start";
    }
    // Both buffers are made before setjmp, so a jump back does not skip their destructors.
    std::string encoded;
    std::vector<std::uint8_t> row(static_cast<size_t>(width) * 3);
    // This is 0 on the first pass and non-zero when libpng reports an error from any call below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return file.string() + ": libpng failed while encoding";
    }
    png_set_write_fn(png, &encoded, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Drops every fourth byte: pixel 1 goes from source bytes 4 to 6 into row bytes 3 to
            // 5.
            row[static_cast<size_t>(x) * 3] = source[x * 4];
            row[static_cast<size_t>(x) * 3 + 1] = source[x * 4 + 1];
            row[static_cast<size_t>(x) * 3 + 2] = source[x * 4 + 2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    // A folder that cannot be made is not reported here; the error returned is the one Replace
    // gives.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    std::string error;
    if (!engine::AtomicFile::Replace(file, file.filename().string() + ".part", encoded, error))
        return file.string() + ": " + error;
    return std::nullopt;
}
