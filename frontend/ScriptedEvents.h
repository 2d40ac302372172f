#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <nlohmann/json.hpp>

#include "frontend/VirtualGamepad.h"

/// Window input for a scripted run: SDL events by the name of the scenario mark at which
/// they are pushed. The file is a JSON object {"MARK": [event, ...]}; an event is one of
///   {"key": "W"}                          a press and a release (SDL key names)
///   {"key": "W", "down": true | false}    a press or a release alone
///   {"motion": [dx, dy]}                  the mouse moved by so many pixels
///   {"button": "left" | "right", "down": true | false, "at": [x, y]}  (window pixels;
///                                         default 640, 360)
///   {"finger": N, "down": true | false, "at": [x, y]}   a finger touches or lifts, at
///                                         SDL's place across the window (each 0..1)
///   {"finger": N, "at": [x, y]}           a finger moves there
///   {"focus": "lost" | "gained"}
///   {"pad": ...}                          a virtual game controller (VirtualGamepad::Parse)
class ScriptedEvents {
  public:
    using Events = std::vector<SDL_Event>;

    /// Nothing on success; else the reason, naming the file, the mark and the event.
    std::optional<std::string> Load(const std::filesystem::path& file);
    std::optional<std::string> Parse(const nlohmann::json& document, const std::string& where);
    /// The events of `mark`; none when the file names it not.
    const Events& At(const std::string& mark) const;
    /// What the virtual pad does at `mark`, in order; nothing when the file names it not.
    const VirtualGamepad::Actions& PadAt(const std::string& mark) const;
    size_t MarkCount() const { return byMark.size(); }

  private:
    static std::optional<std::string> Add(const nlohmann::json& event, Events& out);
    static std::optional<std::string> AddFinger(const nlohmann::json& event,
                                                const nlohmann::json* down, Events& out);
    /// The touch device scripted fingers are on.
    static constexpr SDL_TouchID kScriptedTouch = 1;

    std::map<std::string, Events> byMark;
    std::map<std::string, VirtualGamepad::Actions> padByMark;
};
