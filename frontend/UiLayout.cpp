/*
 * Scales rectangles of the reference frame to window pixels, using scales fixed at construction.
 */
#include "frontend/UiLayout.h"

#include <algorithm>

// Sizes below 1 count as 1, which keeps the scales above zero.
UiLayout::UiLayout(int windowWidth, int windowHeight)
    : width(static_cast<float>(std::max(windowWidth, 1))),
      height(static_cast<float>(std::max(windowHeight, 1))),
      scaleX(width / kReferenceWidth),
      scaleY(height / kReferenceHeight),
      uniform(std::min(scaleX, scaleY)) {}

UiLayout::PixelRect UiLayout::Place(const engine::UiRect& rect) const {
    // In a 1920x720 window the scales are 1.5 and 1: a 1280-wide panel becomes 1920 wide, a
    // 200-wide button stays 200.
    const float w = rect.size.x >= kReferenceWidth ? rect.size.x * scaleX : rect.size.x * uniform;
    const float h = rect.size.y >= kReferenceHeight ? rect.size.y * scaleY : rect.size.y * uniform;
    const float cx = rect.center.x * scaleX;
    const float cy = rect.center.y * scaleY;
    return {cx - w / 2, cy - h / 2, w, h};
}
