/*
 * Runs a button's bindings when a click is allowed, and registers its fields and a "Click"
 * handler.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

bool Button::CanClick() const {
    return Object() && Object()->ActiveInHierarchy() && Enabled() && interactable;
}

bool Button::Click() {
    if (!CanClick())
        return false;
    // Copy first: a binding may change this button's list.
    std::vector<Binding> bindings = onClick;
    // CanClick is not asked again between bindings, so the rest still run when an earlier one
    // disables the button.
    for (const Binding& binding : bindings) binding.Invoke();
    return true;
}

void Button::Register() {
    TypeRegistry::Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("rect", &Button::rect)
        .Handler("Click", [](Button& b) { b.Click(); });
}

}  // namespace engine
