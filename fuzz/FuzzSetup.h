#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/DebugLog.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"

/// What every fuzz target does once and per input: the type registry filled,
/// the memory log and trace kept small.
inline void FuzzOnce() {
    static bool done = [] {
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

inline void FuzzReset() {
    engine::DebugLog::Clear();
    engine::Trace::Clear();
}

inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// A folder of this process's own under the temp folder, made empty.
inline std::filesystem::path FuzzFolder(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("canyon-fuzz-" + target + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Writes the input as the file `path`, replacing it.
inline void FuzzWriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// The whole file at `path` (empty when missing).
inline std::string FuzzReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
