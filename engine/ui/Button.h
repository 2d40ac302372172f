#pragma once

#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// A control: a click calls its bindings in order. A click on a button that is
/// not active in hierarchy, not enabled or not interactable does nothing.
class Button : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> onClick;
    UiRect rect;

    /// Returns whether the click was taken.
    bool Click();
    bool CanClick() const;

    static void Register();
};

}  // namespace engine
