#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Shows one of several mini-ad objects at a time and moves on to the next every
/// `changeTime`. The time is counted once per GUI pass, so with two passes a frame the
/// switch comes after half of `changeTime`.
class SlideShow : public engine::Behaviour {
  public:
    static constexpr std::size_t kDefaultSlots = 5;

    std::vector<engine::ObjectRef> miniAd = std::vector<engine::ObjectRef>(kDefaultSlots);
    float changeTime = 8.0f;
    int32_t currentSlide = 0;
    float timeSinceLastSlide = 0;
    engine::ObjectRef MiniAdPanel;

    void Start() override;
    void OnGui() override;

    void HideMiniAd();

    static void Register();

  private:
    void ShowOnly(int32_t slide);
};
