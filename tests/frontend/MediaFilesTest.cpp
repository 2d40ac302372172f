// Sound files the mixer reads, screenshots the window writes, and the names that pick data
// files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/PngDecoder.h"
#include "frontend/DataFileName.h"
#include "frontend/ScreenshotWriter.h"
#include "frontend/WavFile.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/WavBytes.h"

namespace {

// A RIFF WAVE file of 16-bit frames with a chunk to step over; `format` 1 is PCM.
std::vector<std::uint8_t> Wav(int channels, int rate, const std::vector<int16_t>& samples,
                              uint16_t format = 1, uint32_t claimedDataBytes = 0) {
    return engine::test::WavBytes(samples, {channels, rate, format, claimedDataBytes, true});
}

TEST(WavFileTest, ReadsPcmAndMixesStereoDown) {
    std::string error;
    // Three stereo frames, each averaged and divided by 32768: (16384, 0) gives 8192 / 32768 =
    // 0.25, the two lowest values give -1, and the opposite pair cancels to 0.
    auto wav = WavFile::Parse(Wav(2, 22050, {16384, 0, -32768, -32768, 32767, -32767}), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleRate, 22050);
    ASSERT_EQ(wav->samples.size(), 3u);
    EXPECT_NEAR(wav->samples[0], 0.25f, 1e-4f);
    EXPECT_NEAR(wav->samples[1], -1.0f, 1e-4f);
    EXPECT_NEAR(wav->samples[2], 0.0f, 1e-4f);

    // Twice the rate gives 3 * 2 = 6 samples. Output sample 1 falls at source position 0.5, so it
    // is -0.375.
    const WavFile doubled = wav->Resampled(44100);
    EXPECT_EQ(doubled.sampleRate, 44100);
    ASSERT_EQ(doubled.samples.size(), 6u);
    EXPECT_NEAR(doubled.samples[1], (0.25f - 1.0f) / 2, 1e-4f);  // halfway between two samples
}

TEST(WavFileTest, RefusesWhatItCannotPlayWithAReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Only a fragment of each message is compared, so the wording around it may change. In the
    // last row two samples make 4 bytes while the header claims 4000.
    const Case cases[] = {
        {"notRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE"},
        {"compressed", Wav(1, 8000, {1, 2}, 2), "only PCM"},
        {"threeChannels", Wav(3, 8000, {1, 2, 3}), "3 channels"},
        {"truncatedData", Wav(1, 8000, {1, 2}, 1, 4000), "runs past the end"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ScreenshotWriterTest, WritesAPngThatDecodesToTheSamePixels) {
    engine::test::TempFolder folder;
    // The test doesn't create "shots", so the writer has to.
    const std::filesystem::path file = folder.Path() / "shots" / "frame.png";
    // Six RGBA pixels, 3 * 2 * 4 = 24 bytes. The last two aren't opaque, to show what becomes of
    // their alpha.
    const std::vector<std::uint8_t> rgba = {255, 0,  0,  255, 0,   255, 0,  255, 0, 0, 255, 255,
                                            10,  20, 30, 255, 200, 100, 50, 128, 1, 2, 3,   0};
    // An empty result means success; otherwise it holds the error text.
    ASSERT_EQ(ScreenshotWriter::WritePng(file, 3, 2, rgba), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto image = engine::PngDecoder::Decode(bytes, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    for (size_t i = 0; i < 6; ++i) {
        // The colours come back as given, not multiplied by alpha: the pixel with alpha 0 is still
        // 1, 2, 3.
        for (size_t c = 0; c < 3; ++c) EXPECT_EQ(image->pixels[i * 4 + c], rgba[i * 4 + c]);
        EXPECT_EQ(image->pixels[i * 4 + 3], 255);  // screenshots are opaque
    }
}

TEST(ScreenshotWriterTest, NamesTheFileWhenThePictureDoesNotMatchItsSize) {
    engine::test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "bad.png";
    // A 4x4 picture needs 64 bytes and gets 10, so it must be refused before anything is left on
    // disk.
    auto error = ScreenshotWriter::WritePng(file, 4, 4, std::vector<std::uint8_t>(10));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(file.string()), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Dots, dashes and underscores are fine inside a name. A leading dot, a slash, a backslash, a
// colon, a space or an empty name is not, so a name can't lead out of its folder.
TEST(DataFileNameTest, OnlyAPlainNameInsideTheFolderPicksAFile) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"crosshair", true},  {"L8_Charge-pack.v2", true}, {"", false},         {".hidden", false},
        {"..", false},        {"../secret", false},        {"sub/name", false}, {"C:\\win", false},
        {"two words", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DataFileName::IsPlain(c.name), c.plain) << c.name;
}

}  // namespace
