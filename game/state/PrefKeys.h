/*
 * Gives the preference keys one spelling each as compile-time string views, so code that reads a
 * value and code that writes it can share the same constant. The text is the identity of a stored
 * value: changing a literal leaves what was saved under the old text unread, while renaming a
 * constant does not.
 */
#pragma once

#include <string_view>

/// Every preference key the game's behaviours use. Ints unless marked text;
/// flags are 0 or 1.
struct PrefKeys {
    static constexpr std::string_view kCurrentMission = "CurrentMission";
    static constexpr std::string_view kUnlocked = "Unlocked";
    static constexpr std::string_view kTank1 = "Tank1";
    static constexpr std::string_view kInstruction = "Instruction";
    static constexpr std::string_view kRated = "Rated";
    static constexpr std::string_view kRateSeen = "RateSeen";
    static constexpr std::string_view kInventoryStoredToLoad = "InventoryStoredToLoad";
    static constexpr std::string_view kEnableDelayForbuttonsOnDialogs =
        "EnableDelayForbuttonsOnDialogs";
    static constexpr std::string_view kEnableDelayForLevelSelectionLoadingPanel =
        "EnableDelayForLevelSelectionLoadingPanel";
    static constexpr std::string_view kBundleIdentifier = "BundleIdentifier";  // text
    static constexpr std::string_view kMoreApps = "MoreApps";                  // text
    static constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";        // text
    static constexpr std::string_view kVEYAppRatedOrNot = "VEYAppRatedOrNot";
    static constexpr std::string_view kStartAppID = "StartAppID";  // text
    static constexpr std::string_view kResultGdpr = "result_gdpr";
    static constexpr std::string_view kFirstTime = "firstTime";
    // The spelling is uneven and has to stay so: "Truck1" and "Heli1" start with a capital, "jet1"
    // and "enemy1" do not. The first three equal scene names in SceneNames, but "enemy1" does not
    // match the scene "Enemies1".
    static constexpr std::string_view kTruck1 = "Truck1";
    static constexpr std::string_view kHeli1 = "Heli1";
    static constexpr std::string_view kJet1 = "jet1";
    static constexpr std::string_view kEnemy1 = "enemy1";
    static constexpr std::string_view kSelectedTexture = "SelectedTexture";
    static constexpr std::string_view kCcount = "Ccount";
};
