#pragma once

#include <string>
#include <vector>

#include "engine/ui/TouchControl.h"
#include "frontend/UiLayout.h"

namespace engine {
class World;
}

/// The touch controls on the screen now: every live TouchControl under enabled canvases,
/// laid out for the window, in scene order. No GL here.
class TouchControls {
  public:
    using Action = engine::TouchControl::Action;

    struct Control {
        Action action = Action::Fire;
        UiLayout::PixelRect rect;
        std::string label;

        float CentreX() const { return rect.x + rect.width / 2; }
        float CentreY() const { return rect.y + rect.height / 2; }
        /// Round controls: within the circle the rect holds; the aim pad: the whole rect.
        bool Contains(float x, float y) const;
    };

    static std::vector<Control> Collect(const engine::World& world, const UiLayout& layout);
    /// The first control doing `action`, or null.
    static const Control* Find(const std::vector<Control>& controls, Action action);
};
