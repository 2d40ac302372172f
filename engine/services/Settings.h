#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The build settings: `data/settings.json` (a JSON object of setting name -> value) with
/// overrides from the command line on top. Process-wide.
///
/// Known settings (name: type, default where the engine has one):
/// - "application_identifier": text, "com.canyonstrike.game"
/// - "platform": text, the host platform "Linux"; "Android" simulates the phone
/// - "network": text, "wifi" (local network), "carrier" or "offline" (not reachable)
/// - "config_passphrase": text, secret (its value is never printed)
/// - "icon_server": text, base address of the icon server
/// - "more_apps_url", "privacy_policy_url", "consent_page_url": text, page addresses
/// - "frames_per_second": integer, 60 (headless frame step)
/// - "gui_passes_per_frame": integer, 2
/// - "random_seed": integer
/// Other names are kept and readable too; only the known ones are checked by CheckKnown.
///
/// A getter on a value of the wrong type prints one line to standard error naming the key
/// (once per key and getter type) and returns the default.
class Settings {
  public:
    static constexpr std::string_view kApplicationIdentifier = "application_identifier";
    static constexpr std::string_view kPlatform = "platform";
    static constexpr std::string_view kNetwork = "network";
    static constexpr std::string_view kConfigPassphrase = "config_passphrase";
    static constexpr std::string_view kIconServer = "icon_server";
    static constexpr std::string_view kMoreAppsUrl = "more_apps_url";
    static constexpr std::string_view kPrivacyPolicyUrl = "privacy_policy_url";
    static constexpr std::string_view kConsentPageUrl = "consent_page_url";
    static constexpr std::string_view kFramesPerSecond = "frames_per_second";
    static constexpr std::string_view kGuiPassesPerFrame = "gui_passes_per_frame";
    static constexpr std::string_view kRandomSeed = "random_seed";

    static constexpr std::int64_t kDefaultFramesPerSecond = 60;
    static constexpr std::int64_t kDefaultGuiPassesPerFrame = 2;

    /// Replaces the file layer with the contents of `file`. Returns an error text naming the
    /// file (and the line and column for bad JSON, the pointer of a key written twice) when
    /// it is missing, unreadable, not JSON or not an object; the settings loaded before are
    /// then kept unchanged.
    static std::optional<std::string> Load(const std::filesystem::path& file);
    /// Load on the bytes of a settings file; `name` names it in the error.
    static std::optional<std::string> LoadText(std::string_view text, const std::string& name);

    /// Sets `key` in the override layer, which wins over the file.
    static void Override(std::string key, nlohmann::json value);
    /// Parses "key=value": the value as JSON if it parses, else as a text ("60" is an
    /// integer, "true" a boolean, "abc" and "" texts). Returns an error text when there is no
    /// '=' or the key is empty; nothing changes then.
    static std::optional<std::string> ParseOverride(std::string_view assignment);

    /// True when `key` has a value in either layer.
    static bool Has(std::string_view key);
    /// The effective value of `key` (override first), or nothing.
    static std::optional<nlohmann::json> Get(std::string_view key);

    static std::string GetString(std::string_view key, std::string def = "");
    /// Integers only (a JSON number without fraction, in the 64-bit signed range); 7.5 or "7"
    /// is a type error.
    static std::int64_t GetInt(std::string_view key, std::int64_t def = 0);
    /// Any JSON number.
    static double GetFloat(std::string_view key, double def = 0.0);
    static bool GetBool(std::string_view key, bool def = false);

    /// Type problems of the known settings that are present, one text per problem.
    static std::vector<std::string> CheckKnown();

    /// Drops both layers and the reported-once memory.
    static void ResetForTests();
};

}  // namespace engine
