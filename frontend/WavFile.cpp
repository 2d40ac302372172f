/*
 * Decodes RIFF WAVE bytes into mono float samples and converts them to other sample rates. Parse
 * walks the chunks once, noting the format and where the sound bytes lie, and decodes only after
 * the walk, so the two chunks may come in either order. Each failure in Parse sets the error text
 * before returning nothing.
 */
#include "frontend/WavFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Little-endian, like ReadU16; neither checks bounds, so callers make sure the bytes exist. The
// top byte is cast before its shift because it would otherwise reach the sign bit of an int.
uint32_t ReadU32(std::span<const std::uint8_t> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t ReadU16(std::span<const std::uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool TagIs(std::span<const std::uint8_t> b, size_t at, std::string_view tag) {
    return std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

}  // namespace

std::optional<WavFile> WavFile::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    int channels = 0, bits = 0, rate = 0;
    std::optional<std::span<const std::uint8_t>> data;
    // A pass needs a full 8-byte chunk header; fewer bytes left at the end are ignored.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // Subtracting cannot wrap, since the loop condition keeps body within the file.
        if (size > bytes.size() - body) {
            error = "chunk at byte " + std::to_string(at) + " runs past the end of the file";
            return std::nullopt;
        }
        if (TagIs(bytes, at, "fmt ")) {
            // The size test comes first: 16 bytes cover every field read below.
            if (size < 16 || ReadU16(bytes, body) != 1) {
                error = "only PCM sound is read";
                return std::nullopt;
            }
            channels = ReadU16(bytes, body + 2);
            rate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
        } else if (TagIs(bytes, at, "data")) {
            data = bytes.subspan(body, size);
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate <= 0) {
        error = "unsupported format: " + std::to_string(channels) + " channels, " +
                std::to_string(bits) + " bits, " + std::to_string(rate) + " Hz";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    WavFile wav;
    wav.sampleRate = rate;
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    const size_t frames = data->size() / frameBytes;
    wav.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const size_t at = f * frameBytes + static_cast<size_t>(c) * (bits / 8);
            // 8-bit samples are unsigned around 128, so 0 gives -1 and 128 gives silence; 16-bit
            // ones are signed, so -32768 gives -1.
            sum += bits == 8 ? ((*data)[at] - 128) / 128.0f
                             : static_cast<int16_t>(ReadU16(*data, at)) / 32768.0f;
        }
        // Averaging the channels, not just adding them, keeps stereo within -1..1.
        wav.samples[f] = sum / static_cast<float>(channels);
    }
    return wav;
}

WavFile WavFile::Resampled(int rate) const {
    if (rate == sampleRate || samples.empty() || rate <= 0)
        return *this;
    WavFile out;
    out.sampleRate = rate;
    // Input samples per output sample. From 22050 to 44100 it is 0.5, so 100 samples become 200,
    // and output 3 reads at 1.5, halfway between samples 1 and 2.
    const double step = static_cast<double>(sampleRate) / rate;
    const size_t count = static_cast<size_t>(static_cast<double>(samples.size()) / step);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        // Both neighbours are held to the last sample, so the end of the sound repeats it and does
        // not read past it. The early return for empty sound keeps size() - 1 from wrapping.
        const size_t left = std::min(static_cast<size_t>(at), samples.size() - 1);
        const size_t right = std::min(left + 1, samples.size() - 1);
        const float t = static_cast<float>(at - static_cast<double>(left));
        out.samples[i] = samples[left] * (1 - t) + samples[right] * t;
    }
    return out;
}
