// ScreenFader: which colour it fades, towards what, and at what rate in real time.

#include <cmath>
#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "game/ads/ScreenFader.h"
#include "tests/game/ads/IconTestScene.h"

namespace icon_test {
namespace {

// Steps ScreenFader on objects that carry an Image, a SpriteRenderer or both, and compares the
// colour with a value worked out from the fade speed. FadeToBlack and FadeToClear switch the same
// two flags in opposite directions, and the frames stepped afterwards move the colour. Both tests
// let one frame pass first, so that the fader has found its target.
class FaderTest : public IconScene {};

TEST_F(FaderTest, FadesTheImageOutAndBackInRealTimeWhilePaused) {
    engine::SceneObject* object = world->CreateObject("Icon");
    auto* image = object->AddComponent<engine::Image>();
    auto* fader = object->AddComponent<ScreenFader>();
    // Game time stands still from here on, so any change of colour must come from real time.
    world->SetTimeScale(0);
    Frames(1);
    EXPECT_EQ(fader->FadeImg.Get(), image);
    EXPECT_FALSE(fader->DoFade);
    EXPECT_TRUE(fader->UnDoFade);
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));

    fader->FadeToBlack(0.8f);
    EXPECT_FLOAT_EQ(fader->fadeSpeed, 0.8f);
    EXPECT_TRUE(fader->DoFade);
    EXPECT_FALSE(fader->UnDoFade);
    Frames(60);
    // Each frame closes the gap to transparent black by 0.8 × the real frame time.
    const float kept = std::pow(1.0f - 0.8f / 60, 60.0f);
    EXPECT_NEAR(image->color.a, kept, 1e-3);
    EXPECT_NEAR(image->color.r, kept, 1e-3);

    fader->FadeToClear(1.5f);
    EXPECT_FALSE(fader->DoFade);
    EXPECT_TRUE(fader->UnDoFade);
    Frames(60);
    // The way back starts from the colour reached so far: a gap of 0.553 to white, times 0.219,
    // leaves 0.121, so alpha ends near 0.879.
    const float gap = (1 - kept) * std::pow(1.0f - 1.5f / 60, 60.0f);
    EXPECT_NEAR(image->color.a, 1 - gap, 1e-3);
    EXPECT_NEAR(image->color.g, 1 - gap, 1e-3);
}

TEST_F(FaderTest, ASpriteRendererFadesOnlyWhenThereIsNoImage) {
    engine::SceneObject* both = world->CreateObject("Both");
    auto* image = both->AddComponent<engine::Image>();
    auto* ignored = both->AddComponent<engine::SpriteRenderer>();
    both->AddComponent<ScreenFader>();
    engine::SceneObject* flat = world->CreateObject("Flat");
    auto* spriteRenderer = flat->AddComponent<engine::SpriteRenderer>();
    auto* flatFader = flat->AddComponent<ScreenFader>();
    Frames(1);
    EXPECT_FALSE(both->GetComponent<ScreenFader>()->sr);
    EXPECT_EQ(flatFader->sr.Get(), spriteRenderer);
    EXPECT_FALSE(flatFader->FadeImg);

    // A step of 90 / 60 of the gap would pass transparent; it stops there.
    both->GetComponent<ScreenFader>()->FadeToBlack(90);
    flatFader->FadeToBlack(90);
    Frames(2);
    EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 0}));
    // The renderer beside the Image stays white, because the fader works on one target and the
    // Image wins.
    EXPECT_EQ(ignored->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(spriteRenderer->color, (engine::Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace icon_test
