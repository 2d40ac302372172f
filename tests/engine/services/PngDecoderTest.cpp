// PNG decoding into RGBA8: every colour type and depth, and damaged or oversized files.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/PngDecoder.h"
#include "tests/engine/services/PngTestWriter.h"

namespace engine::test {
namespace {

using Bytes = PngTestWriter::Bytes;
using W = PngTestWriter;

// One decodable file with the result it must give. `rgba` holds four bytes per pixel whatever the
// colour type of `file`, so its length is width * height * 4.
struct DecodeCase {
    const char* name;
    Bytes file;
    int width;
    int height;
    Bytes rgba;  // expected, rows from the top
};

// GoogleTest finds this overload through the argument's namespace and prints the name when a case
// fails, instead of a dump of the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows are passed packed as PNG stores them, so samples below 8 bits start at the high end of the
// byte. Three 1-bit grey pixels in 0b10100000 read 1, 0, 1 and the five low bits are padding. A
// grey 1 must become 255, not 1.
std::vector<DecodeCase> DecodeCases() {
    // Four RGB entries, indices 0 to 3. The transparency case gives alpha for the first two only,
    // so index 2 must come out with alpha 255.
    const Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    return {
        {"Rgba8",
         W::Make(2, 2, 8, W::kRgba, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}),
         2,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"Rgb8GetsOpaqueAlpha",
         W::Make(2, 1, 8, W::kRgb, {{10, 20, 30, 40, 50, 60}}),
         2,
         1,
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"Palette8WithTransparency",
         W::Make(3, 1, 8, W::kPalette, {{0, 1, 2}}, {{"PLTE", palette}, {"tRNS", {0, 128}}}),
         3,
         1,
         {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
        // Four 2-bit indices in one byte: 3, 2, 1, 0.
        {"Palette2Bit",
         W::Make(4, 1, 2, W::kPalette, {{0b11100100}}, {{"PLTE", palette}}),
         4,
         1,
         {9, 8, 7, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
        {"Grey8", W::Make(2, 1, 8, W::kGrey, {{0, 200}}), 2, 1, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"Grey1Bit",
         W::Make(3, 1, 1, W::kGrey, {{0b10100000}}),
         3,
         1,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"GreyAlpha8",
         W::Make(1, 2, 8, W::kGreyAlpha, {{7, 100}, {250, 0}}),
         1,
         2,
         {7, 7, 7, 100, 250, 250, 250, 0}},
        // 16-bit samples v * 257 scale to exactly v.
        {"Rgb16",
         W::Make(1, 1, 16, W::kRgb, {{0x12, 0x12, 0xAB, 0xAB, 0xFF, 0xFF}}),
         1,
         1,
         {0x12, 0xAB, 0xFF, 255}},
        {"Rgba16",
         W::Make(1, 1, 16, W::kRgba, {{0, 0, 0x80, 0x80, 0x40, 0x40, 0x20, 0x20}}),
         1,
         1,
         {0, 0x80, 0x40, 0x20}},
    };
}

class PngDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecodeTest, ExpandsToRgba8) {
    const DecodeCase& c = GetParam();
    std::string error;
    // ASSERT_TRUE below has to come before the first `image->`, because reading an empty optional
    // is undefined. It also prints the decoder's own message.
    std::optional<PngDecoder::Image> image = PngDecoder::Decode(c.file, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->pixels, c.rgba);
}

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, PngDecodeTest, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gives empty Bytes rather than an error here. The decoder then
// refuses it as "not a PNG", so a wrong data path shows up with that message.
Bytes ReadTestFile(const std::string& name) {
    std::ifstream in(std::string(CANYON_TEST_DATA) + "/png/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files from libpng's own encoder: compressed, filtered, interlaced.
TEST(PngDecoderTest, ReadsFilesOfAnotherEncoder) {
    std::string error;
    std::optional<PngDecoder::Image> rgba =
        PngDecoder::Decode(ReadTestFile("adam7-rgba.png"), &error);
    ASSERT_TRUE(rgba) << error;
    // The sizes are asserted, not just expected, because the loops below index `pixels` by them.
    ASSERT_EQ(rgba->width, 7);
    ASSERT_EQ(rgba->height, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The pixel colours follow a formula, so a pixel put in the wrong place by the
            // interlacing passes shows as a mismatch. At x = 6, y = 4 it gives 216, 200, 200, 63,
            // and no value leaves the byte range.
            const Bytes expected = {static_cast<std::uint8_t>(36 * x),
                                    static_cast<std::uint8_t>(50 * y),
                                    static_cast<std::uint8_t>(20 * (x + y)),
                                    static_cast<std::uint8_t>(255 - 8 * x * y)};
            // Rows are tightly packed from the top, four bytes a pixel. Pixel 6,4 starts at (4 * 7
            // + 6) * 4 = 136, the last four of 140 bytes.
            const auto at = rgba->pixels.begin() + (y * 7 + x) * 4;
            EXPECT_EQ(Bytes(at, at + 4), expected) << "pixel " << x << "," << y;
        }
    }

    std::optional<PngDecoder::Image> grey =
        PngDecoder::Decode(ReadTestFile("grey-alpha-16.png"), &error);
    ASSERT_TRUE(grey) << error;
    ASSERT_EQ(grey->width, 4);
    ASSERT_EQ(grey->height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The 16-bit grey sample must arrive as one 8-bit value copied to red, green and blue.
            // At x = 3, y = 2 it is 200, with alpha 195.
            const auto v = static_cast<std::uint8_t>(60 * x + 10 * y);
            const Bytes expected = {v, v, v, static_cast<std::uint8_t>(255 - 20 * x)};
            const auto at = grey->pixels.begin() + (y * 4 + x) * 4;
            EXPECT_EQ(Bytes(at, at + 4), expected) << "pixel " << x << "," << y;
        }
    }
}

// --- refused files ------------------------------------------------------------

Bytes Good() {
    // The undamaged base for the cases below: two RGB pixels a row make 6 bytes, the first row all
    // 1 and the second all 2. IHDR takes 25 bytes after the 8-byte signature, so IDAT starts at
    // offset 33.
    return W::Make(2, 2, 8, W::kRgb, {Bytes(6, 1), Bytes(6, 2)});
}

// Works on its own copy of the file. XOR with a nonzero mask is certain to change the byte, and
// `at` throws if the offset lies outside the file.
Bytes FlipByte(Bytes file, size_t at) {
    file.at(at) ^= 0x5A;
    return file;
}

// A well-formed black image of the given size, so a refusal can come from the size alone and not
// from missing rows.
Bytes Wide(std::uint32_t width, std::uint32_t height) {
    return W::Make(width, height, 8, W::kGrey, std::vector<Bytes>(height, Bytes(width, 0)));
}

struct RefuseCase {
    const char* name;
    // A function, so the file is built when its test runs and not while the table is set up.
    std::function<Bytes()> file;
    const char* errorHas;
};

void PrintTo(const RefuseCase& c, std::ostream* os) {
    *os << c.name;
}

// The header case flips offset 8 + 8 + 13 = 29: signature, then length and type, then 13 data
// bytes, which is the first byte of the IHDR CRC. The 1x1025 case is one row over the limit.
const RefuseCase kRefuseCases[] = {
    {"Empty", [] { return Bytes(); }, "not a PNG"},
    {"Gif", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; }, "not a PNG"},
    {"TruncatedInImageData",
     [] {
         // Keeps the chunk's length and type (8 bytes) and 4 bytes of its data, so the length
         // field promises more than the file holds.
         Bytes f = Good();
         f.resize(W::FindChunk(f, "IDAT") + 12);
         return f;
     },
     "truncated"},
    {"TruncatedBeforeEnd",
     [] {
         // The image data is complete here and just the closing chunk is gone; that still counts
         // as truncated.
         Bytes f = Good();
         f.resize(W::FindChunk(f, "IEND"));
         return f;
     },
     "truncated"},
    {"HeaderCrc", [] { return FlipByte(Good(), 8 + 8 + 13); }, "CRC"},
    {"ImageDataCrc",
     [] {
         Bytes f = Good();
         // The CRC follows the 8 bytes of length and type and the data. With 25 data bytes that is
         // 33 + 8 + 25 = 66.
         const size_t idat = W::FindChunk(f, "IDAT");
         return FlipByte(f, idat + 8 + W::Get32(f, idat));
     },
     "CRC"},
    // The stored data damaged and its CRC made to match: the inflater must notice.
    {"CorruptDeflate",
     [] {
         Bytes f = Good();
         const size_t idat = W::FindChunk(f, "IDAT");
         // The first two data bytes are the zlib header, so offset 2 is the header of the first
         // deflate block. Its low bit marks the last block and the next two bits hold the type.
         f[idat + 8 + 2] = 0x07;  // block type 3: reserved
         // A chunk's CRC covers its type and data but not its length field, hence the start at +
         // 4.
         Bytes typed(f.begin() + idat + 4, f.begin() + idat + 8 + W::Get32(f, idat));
         const std::uint32_t crc = W::Crc32(typed);
         Bytes crcBytes;
         W::Put32(crcBytes, crc);
         std::copy(crcBytes.begin(), crcBytes.end(), f.begin() + idat + 8 + W::Get32(f, idat));
         return f;
     },
     "PNG: "},
    {"TooWide", [] { return Wide(2000, 10); }, "2000x10, larger than the 1024x1024 limit"},
    {"TooTall", [] { return Wide(1, 1025); }, "1x1025"},
    {"ZeroWidth", [] { return W::Make(0, 1, 8, W::kGrey, {Bytes()}); }, "PNG: "},
};

class PngRefuseTest : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(PngRefuseTest, GivesAnError) {
    const RefuseCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(PngDecoder::Decode(c.file(), &error));
    // Checks for a part of the message, so the wording around it may change without breaking the
    // case.
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, PngRefuseTest, ::testing::ValuesIn(kRefuseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The accepting side of the limit that the refused sizes test from above. With filter bytes the
// raw data is 1024 * 1025 = 1049600 bytes, which the writer splits into 17 stored blocks, so the
// decoder also has to join blocks.
TEST(PngDecoderTest, TakesTheLargestAllowedSize) {
    std::string error;
    std::optional<PngDecoder::Image> image = PngDecoder::Decode(Wide(1024, 1024), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->pixels.size(), 1024u * 1024u * 4u);
}

}  // namespace
}  // namespace engine::test
