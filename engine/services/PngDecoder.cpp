#include "engine/services/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr std::size_t kSignatureBytes = 8;

// Everything the libpng callbacks and the setjmp frame touch lives here, outside that frame,
// so a longjmp never skips a destructor.
struct ReadContext {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[256] = {};
    char warning[256] = {};
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void CopyMessage(char (&to)[256], png_const_charp text) {
    std::strncpy(to, text != nullptr ? text : "", sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

[[noreturn]] void OnError(png_structp png, png_const_charp text) {
    auto* context = static_cast<ReadContext*>(png_get_error_ptr(png));
    CopyMessage(context->message, text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp text) {
    auto* context = static_cast<ReadContext*>(png_get_error_ptr(png));
    CopyMessage(context->warning, text);
}

void OnRead(png_structp png, png_bytep into, png_size_t count) {
    auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
    if (count > context->bytes.size() - context->offset)
        png_error(png, "the file is truncated");
    std::memcpy(into, context->bytes.data() + context->offset, count);
    context->offset += count;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() {
        if (png != nullptr)
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

// The setjmp frame: only trivially destructible locals from here down.
bool ReadImage(png_structp png, png_infop info, ReadContext& context) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &context, OnRead);
    png_set_user_limits(png, PngDecoder::kMaxWidth, PngDecoder::kMaxHeight);
    png_set_chunk_malloc_max(png, PngDecoder::kMaxChunkBytes);
    png_read_info(png, info);

    context.width = png_get_image_width(png, info);
    context.height = png_get_image_height(png, info);
    if (context.width == 0 || context.height == 0 || context.width > PngDecoder::kMaxWidth ||
        context.height > PngDecoder::kMaxHeight) {
        png_error(png, "image size is outside the limits");
    }
    png_set_expand(png);  // palette, grey below 8 bits and tRNS to full channels
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque alpha where there is none
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(context.width) * 4 ||
        png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4) {
        png_error(png, "the image does not expand to 8-bit RGBA");
    }

    const std::uint64_t size = std::uint64_t{context.width} * context.height * 4;
    if (size > std::uint64_t{PngDecoder::kMaxWidth} * PngDecoder::kMaxHeight * 4)
        png_error(png, "image size is outside the limits");
    context.pixels.resize(static_cast<std::size_t>(size));
    context.rows.resize(context.height);
    for (png_uint_32 y = 0; y < context.height; ++y)
        context.rows[y] = context.pixels.data() + static_cast<std::size_t>(y) * context.width * 4;
    png_read_image(png, context.rows.data());
    png_read_end(png, nullptr);  // the chunks after the image data, with their CRCs
    return true;
}

std::uint32_t BigEndian32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
}

}  // namespace

std::optional<PngDecoder::Image> PngDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                    std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Image> {
        if (error != nullptr)
            *error = "PNG: " + why;
        return std::nullopt;
    };
    if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0)
        return fail("not a PNG file (no PNG signature)");

    // Name the size in the error when the header states one too large (libpng's own check
    // below says only "Invalid IHDR data").
    constexpr std::size_t kIhdrEnd = kSignatureBytes + 8 + 8;
    if (bytes.size() >= kIhdrEnd && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const std::uint32_t width = BigEndian32(bytes.data() + 16);
        const std::uint32_t height = BigEndian32(bytes.data() + 20);
        if (width > kMaxWidth || height > kMaxHeight) {
            return fail("image is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", larger than the " + std::to_string(kMaxWidth) + "x" +
                        std::to_string(kMaxHeight) + " limit");
        }
    }

    ReadContext context;
    context.bytes = bytes;
    ReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    if (structs.png == nullptr)
        return fail("cannot create the decoder");
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr)
        return fail("cannot create the decoder");

    if (!ReadImage(structs.png, structs.info, context)) {
        std::string why = context.message;
        if (context.warning[0] != '\0' && why != context.warning)
            why += std::string(" (") + context.warning + ")";
        return fail(why);
    }
    Image image;
    image.width = static_cast<int>(context.width);
    image.height = static_cast<int>(context.height);
    image.pixels = std::move(context.pixels);
    return image;
}

}  // namespace engine
