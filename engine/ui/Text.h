/*
 * Declares a label as plain data, a string with its look and place, which Register exposes by
 * name.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// A text label.
class Text : public Component {
  public:
    std::string text;
    Color color;
    int32_t fontSize = 24;
    UiRect rect;

    static void Register();
};

}  // namespace engine
