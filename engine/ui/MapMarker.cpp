#include "engine/ui/MapMarker.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void MapMarker::Register() {
    TypeRegistry::Register<MapMarker>("MapMarker")
        .Field("color", &MapMarker::color)
        .Field("size", &MapMarker::size);
}

}  // namespace engine
