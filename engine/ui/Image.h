#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// An image widget: a sprite (by name), a colour and a fill amount 0..1.
class Image : public Component {
  public:
    std::string sprite;
    Color color;
    UiRect rect;

    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1, as the widget does.
    void SetFillAmount(float value);

    static void Register();

  private:
    float fillAmount = 1;
};

}  // namespace engine
