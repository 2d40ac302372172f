#pragma once

#include <vector>

#include "frontend/UiDrawList.h"

class Painter2D;
class TextureCache;

/// Draws the interface's widgets: images (sprite or colour, filled across or round), buttons
/// in their state (normal, hovered, pressed, not interactable) and text.
class UiRenderer {
  public:
    UiRenderer(Painter2D& painter, TextureCache& textures) : painter(painter), textures(textures) {}

    void Draw(const std::vector<UiDrawList::Widget>& widgets);
    /// The keyboard's and pad's focus round a button: a bright frame just outside it.
    void DrawFocus(const UiLayout::PixelRect& rect);

  private:
    void DrawImage(const UiDrawList::Widget& widget);
    void DrawButton(const UiDrawList::Widget& widget);

    Painter2D& painter;
    TextureCache& textures;
};
