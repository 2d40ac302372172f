#include "frontend/DeviceInUse.h"

#include <cstdlib>

#include <SDL2/SDL_touch.h>

#include "engine/input/Input.h"

using engine::Device;
using engine::Input;

void DeviceInUse::Note(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            Input::SetLastDevice(Device::KeyboardMouse);
            break;
        // A finger also moves the pointer; that is touch, noted from its own events.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Input::SetLastDevice(Device::KeyboardMouse);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID)
                Input::SetLastDevice(Device::KeyboardMouse);
            break;
        case SDL_FINGERDOWN:
            Input::SetLastDevice(Device::Touch);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            Input::SetLastDevice(Device::Gamepad);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (std::abs(static_cast<float>(event.caxis.value)) > kDeliberate * 32767.0f)
                Input::SetLastDevice(Device::Gamepad);
            break;
        default:
            break;
    }
}
