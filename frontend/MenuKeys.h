#pragma once

#include <optional>

#include <SDL2/SDL_events.h>

#include "frontend/MenuCommand.h"

/// The keyboard's part in the menus: the arrows move the focus, Tab and Shift+Tab go round,
/// Enter or Space presses (a held key repeats moves, never presses; Alt+Enter is the
/// window's). Escape stays the back key of the input mapper. Shift counts as held from its
/// own key events too, so that events pushed without modifiers work as typed ones.
class MenuKeys {
  public:
    /// Feeds one event; the command it gives, if any.
    std::optional<MenuCommand> CommandOf(const SDL_Event& event);

  private:
    bool shiftHeld = false;
};
