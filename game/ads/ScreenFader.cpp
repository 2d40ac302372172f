#include "game/ads/ScreenFader.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace {

constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};

engine::Color Lerp(const engine::Color& from, const engine::Color& to, float t) {
    return engine::Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

void ScreenFader::Start() {
    FadeImg = GetComponent<engine::Image>();
    if (!FadeImg)
        sr = GetComponent<engine::SpriteRenderer>();
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader::Update() {
    // Each step covers a fraction of what is left, so the fade slows down: at speed 2 and 0.1 s
    // frames, alpha goes 1, 0.8, 0.64.
    const float step = fadeSpeed * engine::Time::UnscaledDeltaTime();
    auto fadeTowards = [&](const engine::Color& target) {
        // The renderer wins when both references are set.
        if (engine::SpriteRenderer* renderer = sr.Get()) {
            renderer->color = Lerp(renderer->color, target, step);
        } else if (engine::Image* image = FadeImg.Get()) {
            image->color = Lerp(image->color, target, step);
        }
    };
    if (DoFade)
        fadeTowards(kClear);
    if (UnDoFade)
        fadeTowards(kOpaqueWhite);
}

void ScreenFader::FadeToBlack(float speed) {
    fadeSpeed = speed;
    DoFade = true;
    UnDoFade = false;
}

void ScreenFader::FadeToClear(float speed) {
    fadeSpeed = speed;
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader::Register() {
    engine::TypeRegistry::Register<ScreenFader>("ScreenFader")
        .Field("fadeSpeed", &ScreenFader::fadeSpeed)
        .Field("sr", &ScreenFader::sr)
        .Field("FadeImg", &ScreenFader::FadeImg)
        .Field("DoFade", &ScreenFader::DoFade)
        .Field("UnDoFade", &ScreenFader::UnDoFade)
        .Handler("FadeToBlack", &ScreenFader::FadeToBlack)
        .Handler("FadeToClear", &ScreenFader::FadeToClear);
}
