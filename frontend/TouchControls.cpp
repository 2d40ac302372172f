#include "frontend/TouchControls.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace {

// Shown as the interface shows a widget: live, and every canvas on its way up enabled.
bool Shows(const engine::TouchControl& control) {
    if (!control.IsLive())
        return false;
    for (const engine::SceneObject* o = control.Object(); o; o = o->Parent()) {
        for (const auto* canvas : o->GetComponents<engine::Canvas>()) {
            if (!canvas->Enabled())
                return false;
        }
    }
    return true;
}

}  // namespace

bool TouchControls::Control::Contains(float x, float y) const {
    if (action == Action::Aim)
        return rect.Contains(x, y);
    const float radius = std::min(rect.width, rect.height) / 2;
    const float dx = x - CentreX();
    const float dy = y - CentreY();
    return dx * dx + dy * dy <= radius * radius;
}

std::vector<TouchControls::Control> TouchControls::Collect(const engine::World& world,
                                                           const UiLayout& layout) {
    std::vector<Control> controls;
    for (const engine::TouchControl* control : world.FindComponents<engine::TouchControl>()) {
        if (Shows(*control))
            controls.push_back({control->action, layout.Place(control->rect), control->label});
    }
    return controls;
}

const TouchControls::Control* TouchControls::Find(const std::vector<Control>& controls,
                                                  Action action) {
    auto it = std::find_if(controls.begin(), controls.end(),
                           [&](const Control& c) { return c.action == action; });
    return it == controls.end() ? nullptr : &*it;
}
