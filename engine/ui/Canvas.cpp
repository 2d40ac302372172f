/*
 * Registers the canvas type and its sort order.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Canvas::Register() {
    TypeRegistry::Register<Canvas>("Canvas").Field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
