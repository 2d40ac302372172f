#pragma once

#include <array>
#include <string_view>

/// The scenes the game loads by name, and the build indices it loads by number.
struct SceneNames {
    static constexpr std::string_view kStart = "Start";
    static constexpr std::string_view kConsent = "Consent";
    static constexpr std::string_view kInit = "init";
    static constexpr std::string_view kMainMenu = "Main_Menu";
    static constexpr std::string_view kGamePlay = "Game_Play";

    static constexpr std::array<std::string_view, 4> kTruckLevels = {"Truck1", "Truck2", "Truck3",
                                                                     "Truck4"};
    static constexpr std::array<std::string_view, 4> kHeliLevels = {"Heli1", "Heli2", "Heli3",
                                                                    "Heli4"};
    static constexpr std::array<std::string_view, 4> kJetLevels = {"jet1", "jet2", "jet3", "jet4"};
    static constexpr std::array<std::string_view, 4> kEnemiesLevels = {"Enemies1", "Enemies2",
                                                                       "Enemies3", "Enemies4"};

    static constexpr int kAfterStartIndex =
        1;                                 // the start screen's time limit, back key on Android
    static constexpr int kTitleIndex = 2;  // the family screens' back button
};
