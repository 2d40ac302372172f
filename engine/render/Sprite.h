#pragma once

#include <memory>

namespace engine {

class Texture;

/// A picture cut from a texture: a rectangle of its pixels, a pivot and a scale in pixels per
/// world unit. Made only by Create, shared by the widgets and renderers that show it, and
/// never changed afterwards; it keeps its texture alive.
class Sprite {
  public:
    /// A rectangle of texture pixels: x from the left edge, y from the top row (the order
    /// Texture stores them), width and height in pixels.
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        bool operator==(const Rect&) const = default;
    };
    /// The point the sprite is placed and turned about, as a fraction of the rectangle:
    /// (0, 0) its top-left corner, (0.5, 0.5) its centre, (1, 1) its bottom-right corner.
    struct Pivot {
        float x = 0.5f;
        float y = 0.5f;
        bool operator==(const Pivot&) const = default;
    };

    static constexpr float kDefaultPixelsPerUnit = 100;

    /// A sprite of `rect` of `texture`. Throws std::invalid_argument when the texture is null,
    /// the rectangle is empty, not finite or not inside the texture, the pivot is not finite,
    /// or `pixelsPerUnit` is not a positive finite number.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect,
                                          Pivot pivot = Pivot{0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// A sprite of the whole of `texture`; the same checks.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture,
                                               Pivot pivot = Pivot{0.5f, 0.5f},
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<const Texture>& GetTexture() const { return texture; }
    const Rect& GetRect() const { return rect; }
    const Pivot& GetPivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// The size in world units: the rectangle's size divided by PixelsPerUnit().
    float UnitWidth() const { return rect.width / pixelsPerUnit; }
    float UnitHeight() const { return rect.height / pixelsPerUnit; }

  private:
    Sprite(std::shared_ptr<const Texture> texture, Rect rect, Pivot pivot, float pixelsPerUnit);

    std::shared_ptr<const Texture> texture;
    Rect rect;
    Pivot pivot;
    float pixelsPerUnit;
};

}  // namespace engine
