#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// An on-screen touch control: where it sits and what a finger on it does. A window with a
/// touch screen (or a mouse standing in for a finger) draws it and turns fingers on it into
/// the engine's input; it shows while it is live under enabled canvases, and nowhere else.
/// `Move` is a stick (its offset from the centre is the movement), `Aim` a pad that turns
/// the aim as a finger drags on it (it takes what no other control or button takes), and
/// the others press the key of that name while a finger is on them.
class TouchControl : public Component {
  public:
    enum class Action : int32_t { Move, Aim, Fire, Scope, Weapon1, Weapon2, Weapon3, Reload };

    Action action = Action::Fire;
    UiRect rect;
    /// Written on the control ("FIRE", "1"); may be empty.
    std::string label;

    static void Register();
};

}  // namespace engine
