#include "frontend/UiRenderer.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "frontend/Painter2D.h"
#include "frontend/TextureCache.h"

namespace {

engine::Color Tinted(engine::Color c, UiDrawList::ButtonLook look) {
    switch (look) {
        case UiDrawList::ButtonLook::Hovered:
            return {std::min(c.r * 1.25f + 0.05f, 1.0f), std::min(c.g * 1.25f + 0.05f, 1.0f),
                    std::min(c.b * 1.25f + 0.05f, 1.0f), c.a};
        case UiDrawList::ButtonLook::Pressed:
            return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        case UiDrawList::ButtonLook::Disabled:
            return {c.r * 0.6f + 0.2f, c.g * 0.6f + 0.2f, c.b * 0.6f + 0.2f, c.a * 0.5f};
        case UiDrawList::ButtonLook::Normal:
            break;
    }
    return c;
}

}  // namespace

void UiRenderer::Draw(const std::vector<UiDrawList::Widget>& widgets) {
    for (const UiDrawList::Widget& w : widgets) {
        switch (w.kind) {
            case UiDrawList::Kind::Image:
                DrawImage(w);
                break;
            case UiDrawList::Kind::Button:
                DrawButton(w);
                break;
            case UiDrawList::Kind::Text:
                painter.Text(w.text, w.rect, w.fontPixels, w.color);
                break;
        }
    }
}

void UiRenderer::DrawImage(const UiDrawList::Widget& w) {
    GLuint texture = 0;
    Painter2D::TexturePart part;
    // A loaded sprite wins over a name, and only it narrows the part of the picture shown. With
    // neither, the texture stays 0.
    if (w.sprite) {
        const TextureCache::SpriteTexture shown = textures.ForSprite(*w.sprite);
        texture = shown.id;
        part = {shown.u, shown.v, shown.width, shown.height};
    } else if (!w.spriteName.empty()) {
        texture = textures.ForSpriteName(w.spriteName);
    }
    const engine::Color color = w.buttonHasImage ? Tinted(w.color, w.look) : w.color;
    if (w.fillAmount >= 1) {
        painter.Picture(w.rect, texture, color, part);
    } else if (w.fill == UiDrawList::Fill::Radial) {
        painter.RadialPicture(w.rect, texture, color, w.fillAmount);
    } else if (w.fillAmount > 0) {
        // Filled from the left: the picture is cut, not squeezed.
        UiLayout::PixelRect cut = w.rect;
        // Rectangle and picture part shrink by the same factor: at 0.25 a 200-pixel bar shows 50
        // pixels holding the left quarter of its picture.
        cut.width *= w.fillAmount;
        part.width *= w.fillAmount;
        painter.Picture(cut, texture, color, part);
    }
}

void UiRenderer::DrawButton(const UiDrawList::Widget& w) {
    painter.Rect(w.rect, Tinted(w.color, w.look));
    // The outline grows with the button, 2 pixels at a height of 56, and never gets thinner than
    // 1.
    const float border = std::max(1.0f, w.rect.height / 28);
    painter.Outline(w.rect, Tinted({0.75f, 0.85f, 1.0f, 0.9f}, w.look), border);
}

void UiRenderer::DrawFocus(const UiLayout::PixelRect& rect) {
    const float width = std::max(3.0f, rect.height / 14);
    const UiLayout::PixelRect around{rect.x - width * 1.5f, rect.y - width * 1.5f,
                                     rect.width + width * 3, rect.height + width * 3};
    // A dark edge first, so the frame reads on light and dark backgrounds alike.
    painter.Outline(around, {0.05f, 0.05f, 0.05f, 0.8f}, width * 1.6f);
    painter.Outline(around, {1.0f, 0.82f, 0.2f, 1.0f}, width);
    // The button under it brightens a little, as under the pointer.
    painter.Rect(rect, {1.0f, 0.9f, 0.5f, 0.18f});
}
