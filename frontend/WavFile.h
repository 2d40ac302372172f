#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// A sound as the mixer plays it: mono samples in -1..1 at a sample rate. Read from RIFF WAVE
/// files of 8- or 16-bit PCM, mono or stereo (stereo is mixed down).
class WavFile {
  public:
    int sampleRate = 0;
    std::vector<float> samples;

    /// Parses `bytes`; on failure returns nothing and says why in `error`.
    static std::optional<WavFile> Parse(std::span<const std::uint8_t> bytes, std::string& error);
    /// The same sound at `rate` samples per second (linear interpolation).
    WavFile Resampled(int rate) const;
};
