#pragma once

// RIFF WAVE files of 16-bit frames for the sound tests, built byte by byte.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine::test {

struct WavShape {
    int channels = 1;
    int rate = 22050;
    uint16_t format = 1;            // 1 is PCM
    uint32_t claimedDataBytes = 0;  // 0: the samples' true size
    bool listChunk = false;         // a chunk before "fmt " that a reader must step over
};

inline std::vector<std::uint8_t> WavBytes(const std::vector<int16_t>& samples, WavShape shape = {}) {
    std::vector<std::uint8_t> b;
    const auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    put(0, 4);
    tag("WAVE");
    if (shape.listChunk) {
        tag("LIST");  // odd size: padded
        put(3, 4);
        for (char c : {'a', 'b', 'c', '\0'}) b.push_back(static_cast<std::uint8_t>(c));
    }
    tag("fmt ");
    put(16, 4);
    put(shape.format, 2);
    put(static_cast<uint32_t>(shape.channels), 2);
    put(static_cast<uint32_t>(shape.rate), 4);
    put(static_cast<uint32_t>(shape.rate * shape.channels * 2), 4);
    put(static_cast<uint32_t>(shape.channels * 2), 2);
    put(16, 2);
    tag("data");
    put(shape.claimedDataBytes ? shape.claimedDataBytes : static_cast<uint32_t>(samples.size() * 2), 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    return b;
}

inline void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                     WavShape shape = {}) {
    const std::vector<std::uint8_t> bytes = WavBytes(samples, shape);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::test
