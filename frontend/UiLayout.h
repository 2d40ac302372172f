#pragma once

#include "engine/ui/UiRect.h"

/// Places widgets of the 1280x720 reference frame in a window. Centres scale axis by axis,
/// so a widget near an edge stays near it. A size as wide (or as tall) as the whole frame
/// stretches with the window on that axis, so full-screen panels always cover it; every other
/// size keeps its shape at the smaller of the two scales.
class UiLayout {
  public:
    static constexpr float kReferenceWidth = engine::UiRect::kReferenceWidth;
    static constexpr float kReferenceHeight = engine::UiRect::kReferenceHeight;

    /// A rectangle in window pixels, y down from the top-left corner.
    struct PixelRect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        bool Contains(float px, float py) const {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
    };

    UiLayout(int windowWidth, int windowHeight);

    PixelRect Place(const engine::UiRect& rect) const;
    /// Font sizes and line widths scale by this.
    float UniformScale() const { return uniform; }

  private:
    float width;
    float height;
    float scaleX;
    float scaleY;
    float uniform;
};
