#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The trace: one JSON object per outward effect (scene loads, ads, audio,
/// links, prefs, web, engine errors), each stamped with the frame number and
/// the game time. Kept in memory; a run can also write it as JSON lines.
class Trace {
  public:
    /// Records an entry of `kind`; `fields` (an object) holds its details.
    static void Record(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

    static const std::vector<nlohmann::json>& Entries();
    static void Clear();

    static void SetFile(const std::filesystem::path& file);
    static void CloseFile();

    /// The frame loop keeps the stamp current.
    static void SetClock(long frame, double gameTime);
};

}  // namespace engine
