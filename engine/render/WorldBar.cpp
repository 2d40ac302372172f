#include "engine/render/WorldBar.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void WorldBar::Register() {
    TypeRegistry::Register<WorldBar>("WorldBar")
        .Field("fill", &WorldBar::fill)
        .Field("offset", &WorldBar::offset)
        .Field("size", &WorldBar::size)
        .Field("backColor", &WorldBar::backColor)
        .Field("fillColor", &WorldBar::fillColor);
}

}  // namespace engine
