#include "engine/render/Light.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Light* Light::Sun(const World& world) {
    // Scene order: the first one lights.
    for (Light* light : world.FindComponents<Light>()) {
        if (light->Enabled() && light->type == Type::Directional)
            return light;
    }
    return nullptr;
}

void Light::Register() {
    TypeRegistry::RegisterEnum<Light::Type>("LightType", {{"Directional", 0}});
    TypeRegistry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows);
}

}  // namespace engine
