#include "engine/ui/MiniMap.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void MiniMap::Register() {
    TypeRegistry::Register<MiniMap>("MiniMap")
        .Field("rect", &MiniMap::rect)
        .Field("centre", &MiniMap::centre)
        .Field("heading", &MiniMap::heading)
        .Field("range", &MiniMap::range)
        .Field("backColor", &MiniMap::backColor)
        .Field("playerColor", &MiniMap::playerColor);
}

}  // namespace engine
