// The PNG decoder over any bytes (downloaded icons): an image within the limits whose
// pixels fill it exactly, or a reason; never a crash. Chunk checksums are made right
// before decoding, or nearly every mutation would stop at the first checksum.
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/services/PngDecoder.h"
#include "fuzz/FuzzSetup.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

uint32_t ReadBigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Rewrites the checksum of every whole chunk after the 8-byte signature.
void FixChunkChecksums(std::vector<uint8_t>& bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const size_t length = ReadBigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12)
            return;
        const uint32_t crc = Crc32(&bytes[at + 4], length + 4);
        uint8_t* out = &bytes[at + 8 + length];
        for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += length + 12;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PngDecoder;
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkChecksums(bytes);
    std::string error;
    const auto image = PngDecoder::Decode(bytes, &error);
    if (!image) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (image->width <= 0 || image->height <= 0 ||
        static_cast<uint32_t>(image->width) > PngDecoder::kMaxWidth ||
        static_cast<uint32_t>(image->height) > PngDecoder::kMaxHeight ||
        image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4) {
        std::abort();
    }
    return 0;
}
