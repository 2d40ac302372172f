#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// The player's own set-up of the game (the options screen), apart from the game's
/// preference store: aim, view, sound, window, drawing quality and the keys.
///
/// As a file (`options.json`) every member is optional (absent: the default):
///     {"mouseSensitivity": 1.0, "invertY": false, "fieldOfView": 60,
///      "masterVolume": 1, "effectsVolume": 1, "musicVolume": 1,
///      "fullscreen": false, "window": {"width": 1280, "height": 720, "x": 40, "y": 30},
///      "shadows": true, "resolutionScale": 1, "effectsDensity": 1,
///      "keys": {"forward": "W", "jump": "Space"}}
/// Key names are the window's own (SDL's key names). A number outside its range is
/// clamped into it (and said so); anything else unexpected makes the file bad.
class GameOptions {
  public:
    /// A number the player sets in steps between two limits.
    struct Number {
        std::string_view name;
        float GameOptions::*field;
        float min, max, step;
    };
    /// A setting that is on or off.
    struct Switch {
        std::string_view name;
        bool GameOptions::*field;
    };
    /// An action a key can be bound to, with its key out of the box.
    struct Action {
        std::string_view name;
        std::string_view defaultKey;
    };

    float mouseSensitivity = 1;  // times the window's degrees per pixel
    bool invertY = false;
    float fieldOfView = 60;  // degrees, the play camera's vertical view
    float masterVolume = 1;
    float effectsVolume = 1;
    float musicVolume = 1;
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    std::optional<int> windowX;  // absent: the window opens centred
    std::optional<int> windowY;
    bool shadows = true;
    float resolutionScale = 1;  // of the window's resolution the world is drawn at
    float effectsDensity = 1;   // share of particles drawn
    std::map<std::string, std::string, std::less<>> keys;  // action -> key name

    static constexpr int kMinWindowSide = 320;
    static constexpr int kMaxWindowSide = 8192;
    static constexpr int kMaxWindowPosition = 32768;
    static constexpr size_t kMaxKeyNameBytes = 32;

    static std::span<const Number> Numbers();
    static std::span<const Switch> Switches();
    static std::span<const Action> Actions();
    static const Number* FindNumber(std::string_view name);
    static const Switch* FindSwitch(std::string_view name);
    static const Action* FindAction(std::string_view name);

    /// Out of the box: every action on its default key.
    GameOptions();

    /// The key `action` is bound to ("" for an unknown action).
    std::string KeyOf(std::string_view action) const;
    /// Binds `key` to `action`; an action that had `key` takes this action's old key, so
    /// no key does two things. False for an unknown action or a bad key name.
    bool Bind(std::string_view action, std::string_view key);
    /// Every action back on its default key.
    void ResetKeys();

    /// Moves `number` by `steps` of its step, kept within its limits. False for an unknown name.
    bool StepNumber(std::string_view name, int steps);
    /// Sets the window's size, kept within the window limits.
    void SetWindowSize(int width, int height);

    /// Reads `value` (the whole file, parsed) into `out`, which starts from the defaults:
    /// the problem that makes it bad, naming the member, or nothing. A number out of its
    /// range is clamped and described in `clamped` ("\"fieldOfView\" = 200 is outside 50..110;
    /// using 110").
    static std::optional<std::string> FromJson(const nlohmann::json& value, GameOptions& out,
                                               std::vector<std::string>& clamped);
    /// The file's text: every member written.
    std::string ToJsonText() const;

    /// A key name the file may hold: 1 to kMaxKeyNameBytes printable ASCII characters.
    static bool IsKeyName(std::string_view key);

    bool operator==(const GameOptions&) const = default;
};

}  // namespace engine
