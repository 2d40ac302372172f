#include "kit/scene/PlatformText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Application.h"
#include "engine/ui/Text.h"

const std::string& PlatformText::Current() const {
    return engine::Application::IsAndroid() ? android : desktop;
}

void PlatformText::OnEnabled() {
    if (auto* text = GetComponent<engine::Text>())
        text->text = Current();
}

void PlatformText::Register() {
    engine::TypeRegistry::Register<PlatformText>("PlatformText")
        .Field("android", &PlatformText::android)
        .Field("desktop", &PlatformText::desktop);
}
