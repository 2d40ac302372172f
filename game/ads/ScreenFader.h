#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

/// Fades its object's sprite renderer, or else its UI image, to transparent (FadeToBlack) or
/// back to opaque white (FadeToClear). Fades count real time, so they run while play is
/// paused.
class ScreenFader : public engine::Behaviour {
  public:
    float fadeSpeed = 0;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Ref<engine::Image> FadeImg;
    bool DoFade = false;
    bool UnDoFade = false;

    void Start() override;
    void Update() override;

    void FadeToBlack(float speed);
    void FadeToClear(float speed);

    static void Register();
};
