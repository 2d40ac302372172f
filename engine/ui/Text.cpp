/*
 * Registers the label's string, colour, font size and rectangle, so the registry can reach them by
 * name.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Text::Register() {
    TypeRegistry::Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("rect", &Text::rect);
}

}  // namespace engine
