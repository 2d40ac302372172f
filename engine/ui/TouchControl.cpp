#include "engine/ui/TouchControl.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void TouchControl::Register() {
    TypeRegistry::RegisterEnum<TouchControl::Action>(
        "TouchAction", {{"Move", 0}, {"Aim", 1}, {"Fire", 2}, {"Scope", 3}, {"Weapon1", 4},
                        {"Weapon2", 5}, {"Weapon3", 6}, {"Reload", 7}});
    TypeRegistry::Register<TouchControl>("TouchControl")
        .Field("action", &TouchControl::action)
        .Field("rect", &TouchControl::rect)
        .Field("label", &TouchControl::label);
}

}  // namespace engine
