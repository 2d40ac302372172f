/*
 * Registers the rectangle as a struct with two fields, not as a component.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void UiRect::Register() {
    TypeRegistry::RegisterStruct<UiRect>("UiRect")
        .Field("center", &UiRect::center)
        .Field("size", &UiRect::size);
}

}  // namespace engine
