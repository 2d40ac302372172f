#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Sprite;

/// An image widget: a sprite, a colour and a fill amount 0..1. The sprite is either named in
/// scene data (`sprite`) or made at run time from a texture (`spriteAsset`, which is drawn
/// instead of the named one while set).
class Image : public Component {
  public:
    /// How a partial fill shows: from the left, or round the centre (a ring or a dial).
    enum class FillMethod : int32_t { Horizontal = 0, Radial = 1 };

    std::string sprite;
    std::shared_ptr<const Sprite> spriteAsset;
    Color color;
    UiRect rect;
    FillMethod fillMethod = FillMethod::Horizontal;

    /// True when a sprite is set either way.
    bool HasSprite() const { return spriteAsset != nullptr || !sprite.empty(); }

    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1, as the widget does.
    void SetFillAmount(float value);

    static void Register();

  private:
    float fillAmount = 1;
};

}  // namespace engine
