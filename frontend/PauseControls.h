#pragma once

#include <string_view>
#include <vector>

#include "frontend/UiDrawList.h"

namespace engine {
class Button;
}

/// The scene's own pause and resume controls, found among the widgets as drawn: a button
/// that can be clicked now and is bound to the handler "OnTapPause" (or "OnTapResume"),
/// whichever behaviour carries it.
class PauseControls {
  public:
    static constexpr std::string_view kPauseHandler = "OnTapPause";
    static constexpr std::string_view kResumeHandler = "OnTapResume";

    static engine::Button* Pause(const std::vector<UiDrawList::Widget>& widgets);
    static engine::Button* Resume(const std::vector<UiDrawList::Widget>& widgets);
    /// The first drawn, clickable button with a binding to `handler`; null when none shows.
    static engine::Button* BoundTo(const std::vector<UiDrawList::Widget>& widgets,
                                   std::string_view handler);
};
