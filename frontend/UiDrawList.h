#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "frontend/UiLayout.h"

namespace engine {
class Button;
class Sprite;
class World;
}  // namespace engine

/// The interface as the window draws it this frame: every live widget under an enabled
/// Canvas, canvases by sortOrder (then scene order), widgets in scene order within one, laid
/// out for the window. Also answers which button a pointer is over. No GL here.
class UiDrawList {
  public:
    enum class Kind { Image, Button, Text };
    enum class Fill { Horizontal, Radial };
    enum class ButtonLook { Normal, Hovered, Pressed, Disabled };

    static constexpr engine::Color kButtonColor{0.16f, 0.3f, 0.52f, 0.95f};

    struct Widget {
        Kind kind = Kind::Image;
        UiLayout::PixelRect rect;
        engine::Color color;
        float fillAmount = 1;
        Fill fill = Fill::Horizontal;
        std::string spriteName;
        std::shared_ptr<const engine::Sprite> sprite;
        std::string text;
        float fontPixels = 24;
        ButtonLook look = ButtonLook::Normal;
        /// The button a click here reaches: the widget's own or its nearest ancestor's.
        engine::Ref<engine::Button> target;
        /// The object has an Image, which then shows the button's state.
        bool buttonHasImage = false;
    };

    /// The pointer, for hover and pressed looks.
    struct Pointer {
        float x = -1;
        float y = -1;
        bool down = false;
        bool present = false;
    };

    static std::vector<Widget> Collect(const engine::World& world, const UiLayout& layout,
                                       const Pointer& pointer);
    static std::vector<Widget> Collect(const engine::World& world, const UiLayout& layout) {
        return Collect(world, layout, Pointer{});
    }
    /// The button a click at (x, y) reaches: the topmost widget there decides; a widget that
    /// belongs to no button takes the click for nothing. Null when no button is reached.
    static engine::Button* ButtonAt(const std::vector<Widget>& widgets, float x, float y);
};
