#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "frontend/MenuCommand.h"
#include "frontend/UiDrawList.h"

namespace engine {
class Button;
}

/// The focus of the menus for the keyboard and the gamepad, over the buttons as drawn: a
/// button can take it when it can be clicked and a click at its centre reaches it (a dialog
/// over a screen keeps the focus among its own buttons). The arrows go to the nearest
/// button that way, Next and Previous go round in reading order, Press gives the button to
/// click. The focus shows from the first command on, until the pointer is used; when its
/// button goes (a panel closes) the first button drawn takes it.
class MenuFocus {
  public:
    struct Target {
        engine::Button* button = nullptr;
        UiLayout::PixelRect rect;
    };

    /// The buttons that can take the focus, in drawing order, each once (its face's rect).
    static std::vector<Target> Targets(const std::vector<UiDrawList::Widget>& widgets);
    /// The index of the target nearest `from` in `direction` (Up, Down, Left or Right);
    /// none when nothing lies that way.
    static std::optional<size_t> Nearest(const std::vector<Target>& targets, size_t from,
                                         MenuCommand direction);
    /// Indices of `targets` in reading order: rows from the top, each from the left.
    static std::vector<size_t> ReadingOrder(const std::vector<Target>& targets);

    /// Carries out `command` over the buttons as drawn; the button to click for Press, else
    /// null. The first command only shows the focus.
    engine::Button* Apply(MenuCommand command, const std::vector<UiDrawList::Widget>& widgets);
    /// Where the focus shows over `widgets`, moving it to the first button when its own is
    /// gone; none while hidden or without buttons.
    std::optional<UiLayout::PixelRect> Shown(const std::vector<UiDrawList::Widget>& widgets);
    /// The pointer took over.
    void Hide() { shown = false; }
    engine::Button* Focused() const;

  private:
    static std::optional<size_t> IndexOf(const std::vector<Target>& targets,
                                         const engine::Button* button);
    static std::optional<size_t> Step(const std::vector<Target>& targets, size_t from, int step);

    engine::Ref<engine::Button> focused;
    bool shown = false;
};
