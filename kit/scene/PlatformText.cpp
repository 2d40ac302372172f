#include "kit/scene/PlatformText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Application.h"
#include "engine/ui/Text.h"

const std::string& PlatformText::Current() const {
    if (engine::Application::IsAndroid())
        return android;
    switch (engine::Input::LastDevice()) {
        case engine::Device::Touch:
            return android;
        case engine::Device::Gamepad:
            return gamepad.empty() ? desktop : gamepad;
        case engine::Device::KeyboardMouse:
            break;
    }
    return desktop;
}

void PlatformText::OnEnabled() {
    Write();
}

void PlatformText::Update() {
    if (engine::Input::LastDevice() != written)
        Write();
}

void PlatformText::Write() {
    written = engine::Input::LastDevice();
    if (auto* text = GetComponent<engine::Text>())
        text->text = Current();
}

void PlatformText::Register() {
    engine::TypeRegistry::Register<PlatformText>("PlatformText")
        .Field("android", &PlatformText::android)
        .Field("desktop", &PlatformText::desktop)
        .Field("gamepad", &PlatformText::gamepad);
}
