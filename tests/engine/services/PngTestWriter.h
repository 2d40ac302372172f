/*
 * Builds a PNG in memory from raw rows, computing the checksums itself so that it needs neither a
 * PNG nor a zlib library. The rows get their filter bytes, are wrapped as a zlib stream and go out
 * as a chunk, and the chunk writer adds length and CRC. The lookup and 32-bit helpers serve tests
 * that find a chunk in a finished file and alter it. Nothing checks that sizes, rows and colour
 * type agree, so a caller can also describe an invalid image.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::test {

/// Writes small PNG files by hand (stored deflate blocks, no filters), so tests can make any
/// colour type and bit depth, and damage them on purpose.
class PngTestWriter {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // The values go into IHDR as they are, so they must stay the numbers of the PNG format.
    enum ColorType : std::uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

    /// A whole file: signature, IHDR, `extra` chunks (PLTE, tRNS, …), one IDAT holding the
    /// rows (each given without its filter byte), IEND.
    static Bytes Make(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                      ColorType colorType, const std::vector<Bytes>& rows,
                      const std::vector<std::pair<std::string, Bytes>>& extra = {}) {
        Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        Put32(header, width);
        Put32(header, height);
        // Bit depth and colour type, then compression, filter method and interlace, all zero. With
        // the two sizes this makes the 13 bytes IHDR must have.
        header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
        AppendChunk(file, "IHDR", header);
        // Written in the order given and before IDAT. A palette has to precede the image data, and
        // tRNS has to follow PLTE.
        for (const auto& [type, data] : extra) AppendChunk(file, type, data);
        Bytes raw;
        for (const Bytes& row : rows) {
            raw.push_back(0);  // filter: none
            raw.insert(raw.end(), row.begin(), row.end());
        }
        AppendChunk(file, "IDAT", Zlib(raw));
        AppendChunk(file, "IEND", {});
        return file;
    }

    // The length counts the data alone, while the CRC runs over type and data together, which is
    // why `typed` is built first.
    static void AppendChunk(Bytes& file, std::string_view type, const Bytes& data) {
        Put32(file, static_cast<std::uint32_t>(data.size()));
        Bytes typed(type.begin(), type.end());
        typed.insert(typed.end(), data.begin(), data.end());
        file.insert(file.end(), typed.begin(), typed.end());
        Put32(file, Crc32(typed));
    }

    /// Where chunk `type` starts (its length field) in `file`, or npos.
    static size_t FindChunk(const Bytes& file, std::string_view type) {
        // Skips the 8-byte signature.
        size_t at = 8;
        while (at + 8 <= file.size()) {
            const std::uint32_t length = Get32(file, at);
            if (std::string_view(reinterpret_cast<const char*>(file.data()) + at + 4, 4) == type)
                return at;
            // Length, type and CRC take 12 bytes beside the data. The walk relies on intact length
            // fields, so look chunks up before damaging one.
            at += 12 + length;
        }
        return std::string::npos;
    }

    // Big-endian, with no bounds check: four bytes must exist from `at`. The widening matters
    // because a byte would promote to int, and shifting 200 by 24 does not fit there.
    static std::uint32_t Get32(const Bytes& bytes, size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    }

    static void Put32(Bytes& out, std::uint32_t value) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                    static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
    }

    static std::uint32_t Crc32(const Bytes& bytes) {
        // Built once, on the first call, and shared by later ones.
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> t{};
            for (std::uint32_t n = 0; n < 256; ++n) {
                std::uint32_t c = n;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
        return crc ^ 0xFFFFFFFFu;
    }

    /// A zlib stream of stored (uncompressed) blocks.
    static Bytes Zlib(const Bytes& raw) {
        // Read as a big-endian number the two header bytes are 30721 = 31 * 991; inflaters require
        // a multiple of 31.
        Bytes out = {0x78, 0x01};
        size_t at = 0;
        // Runs at least once, so empty input still yields a final block of length 0.
        do {
            // A stored block's length field has 16 bits, so 65535 is the most one block can hold.
            const size_t n = std::min<size_t>(raw.size() - at, 65535);
            const bool last = at + n == raw.size();
            out.push_back(last ? 1 : 0);
            const auto len = static_cast<std::uint16_t>(n);
            // The length and its complement, low byte first, unlike PNG's own numbers. Length 14
            // gives 0E 00 F1 FF.
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                        static_cast<std::uint8_t>(~len), static_cast<std::uint8_t>(~len >> 8)});
            out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
            at += n;
        } while (at < raw.size());
        // Adler-32 of the uncompressed data. Reducing at each step keeps both sums below 65521, so
        // they fit the two halves of the 32-bit trailer.
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t byte : raw) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        Put32(out, (b << 16) | a);
        return out;
    }
};

}  // namespace engine::test
