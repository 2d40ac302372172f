#include "frontend/PauseControls.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

engine::Button* PauseControls::Pause(const std::vector<UiDrawList::Widget>& widgets) {
    return BoundTo(widgets, kPauseHandler);
}

engine::Button* PauseControls::Resume(const std::vector<UiDrawList::Widget>& widgets) {
    return BoundTo(widgets, kResumeHandler);
}

engine::Button* PauseControls::BoundTo(const std::vector<UiDrawList::Widget>& widgets,
                                       std::string_view handler) {
    for (const UiDrawList::Widget& widget : widgets) {
        engine::Button* button = widget.target.Get();
        if (!button || !button->CanClick())
            continue;
        const bool bound =
            std::any_of(button->onClick.begin(), button->onClick.end(),
                        [&](const engine::Binding& binding) { return binding.method == handler; });
        if (bound)
            return button;
    }
    return nullptr;
}
