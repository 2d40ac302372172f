/*
 * Keeps the fill amount within 0..1 and registers the widget. The fill amount is a property, not a
 * field, so values set through the registry are clamped too.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace engine {

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Register() {
    // These numbers must match the enumerators of FillMethod.
    TypeRegistry::RegisterEnum<Image::FillMethod>("FillMethod", {{"Horizontal", 0}, {"Radial", 1}});
    TypeRegistry::Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("rect", &Image::rect)
        .Field("fillMethod", &Image::fillMethod)
        .Property<float>(
            "fillAmount", [](const Image& i) { return i.FillAmount(); },
            [](Image& i, float v) { i.SetFillAmount(v); });
}

}  // namespace engine
