#include "frontend/SunLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"

namespace {

// About 35 degrees up, from the south-west: long enough shadows to read the ground by.
constexpr engine::Vector3 kDefaultToSun{-0.46f, 0.57f, -0.68f};
constexpr float kDefaultIntensity = 3.2f;
constexpr float kDefaultColour[3] = {1.0f, 0.87f, 0.70f};  // sRGB, a warm white

}  // namespace

float SunLight::ToLinear(float srgb) {
    srgb = std::clamp(srgb, 0.0f, 1.0f);
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

float SunLight::ToSrgb(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

SunLight SunLight::Default() {
    SunLight sun;
    sun.toSun = kDefaultToSun.Normalized();
    sun.colour = engine::Vector3{ToLinear(kDefaultColour[0]), ToLinear(kDefaultColour[1]),
                                 ToLinear(kDefaultColour[2])} *
                 kDefaultIntensity;
    return sun;
}

SunLight SunLight::Of(const engine::World& world) {
    const engine::Light* light = engine::Light::Sun(world);
    if (!light)
        return Default();
    SunLight sun;
    // The light shines along its forward axis; a sun below the horizon still lights from
    // just above it, so nothing goes black.
    engine::Vector3 toSun = -light->GetTransform().Forward();
    toSun.y = std::max(toSun.y, 0.05f);
    sun.toSun = toSun.Normalized();
    sun.colour = engine::Vector3{ToLinear(light->color.r), ToLinear(light->color.g),
                                 ToLinear(light->color.b)} *
                 std::max(light->intensity, 0.0f);
    sun.shadows = light->shadows;
    return sun;
}
