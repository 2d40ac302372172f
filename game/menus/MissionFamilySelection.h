#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// A screen of one level family: four levels that are scenes of their own, with the family's
/// own stored count of open levels (kept within 1..4). The four families differ only in their
/// Family values; each is a small subclass.
class MissionFamilySelection : public engine::Behaviour {
  public:
    static constexpr int32_t kLevels = 4;

    /// What sets one family apart.
    struct Family {
        std::string_view key;       // the stored count of open levels
        std::string_view startLog;  // written with the count read at start; empty: no line
        std::array<std::string_view, kLevels> scenes;
    };

    engine::ObjectRef loading;
    engine::AudioClip buttonSound;
    int32_t levelOpen = 0;
    /// The four level buttons in order; each one's first child is its lock overlay.
    std::vector<engine::ObjectRef> levelsContent;

    void Start() override;
    void Update() override;

    void OnBtnBack();
    void OnBtnLevel1();
    void OnBtnLevel2();
    void OnBtnLevel3();
    void OnBtnLevel4();
    void OnLoading();

    static void Register();

  protected:
    explicit MissionFamilySelection(const Family& family) : family(family) {}
    MissionFamilySelection(const MissionFamilySelection&) = default;

  private:
    void OpenLevel(int32_t index);
    void PlayButtonSound();

    const Family& family;
    bool shortListReported = false;
};
