#include "frontend/InputMapper.h"

#include <SDL2/SDL_keyboard.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;

// Opposite keys cancel out: left and right together give x = 0. Diagonals are not normalised, so
// forward with right gives {1, 0, 1}, about 1.41 long.
engine::Vector3 InputMapper::MovementOf(bool forward, bool back, bool left, bool right) {
    return {static_cast<float>(right) - static_cast<float>(left), 0,
            static_cast<float>(forward) - static_cast<float>(back)};
}

void InputMapper::ApplyMovement() const {
    Input::SetMove(MovementOf(held.forward, held.back, held.left, held.right));
}

void InputMapper::MovementKey(SDL_Scancode key, bool down) {
    using Walk = KeyBindings::Walk;
    const std::optional<Walk> walk = bindings.WalkOf(key);
    if (!walk)
        return;
    switch (*walk) {
        case Walk::Forward:
            held.forward = down;
            break;
        case Walk::Backward:
            held.back = down;
            break;
        case Walk::Left:
            held.left = down;
            break;
        case Walk::Right:
            held.right = down;
            break;
    }
}

void InputMapper::SetCaptured(bool value) {
    if (value == captured)
        return;
    captured = value;
    // Nothing stays held across the switch: a release would never arrive.
    Input::SetHeld(Key::Fire, false);
    pressed.reset();
}

void InputMapper::Key(SDL_Keycode key, bool down) {
    const std::optional<engine::Key> action = bindings.KeyOf(key);
    if (!action)
        return;
    switch (*action) {
        case Key::Back:
            if (down) {
                Input::SetHeld(Key::Back, true);
                back = true;
            } else if (!Input::GetKey(Key::Back)) {
                backReleasePending = true;  // a quick tap: the press must reach a frame first
            } else {
                Input::SetHeld(Key::Back, false);
            }
            break;
        case Key::Scope:
            // The scope toggles: one press is one tap, whatever the release does.
            if (down)
                Input::Tap(Key::Scope);
            break;
        default:
            Input::SetHeld(*action, down);
            break;
    }
}

void InputMapper::BeginEvents() {
    if (backReleasePending)
        Input::SetHeld(Key::Back, false);
    backReleasePending = false;
}

bool InputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                KeyBindings::CaptureRebind(event.key.keysym))
                break;
            MovementKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            if (!event.key.repeat)
                Key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (captured) {
                const float perPixel = kAimDegreesPerPixel * aimScale;
                Input::AddAimDelta({static_cast<float>(event.motion.xrel) * perPixel,
                                    static_cast<float>(event.motion.yrel) * perPixel *
                                        (aimInvertY ? -1.0f : 1.0f),
                                    0});
            } else {
                pointerX = static_cast<float>(event.motion.x) * pointerScale;
                pointerY = static_cast<float>(event.motion.y) * pointerScale;
                pointerInside = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (captured) {
                if (event.button.button == SDL_BUTTON_LEFT)
                    Input::SetHeld(Key::Fire, down);
                if (event.button.button == SDL_BUTTON_RIGHT && down)
                    Input::Tap(Key::Scope);
                break;
            }
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            const float x = static_cast<float>(event.button.x) * pointerScale;
            const float y = static_cast<float>(event.button.y) * pointerScale;
            pointerX = x;
            pointerY = y;
            if (down) {
                pressed = std::make_pair(x, y);
            } else if (pressed) {
                click = Click{pressed->first, pressed->second, x, y};
                pressed.reset();
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                pointerInside = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                held = {};  // the key releases go to the window that has the focus now
            break;
        default:
            break;
    }
    return false;
}

std::optional<InputMapper::Click> InputMapper::TakeClick() {
    std::optional<Click> taken = click;
    click.reset();
    return taken;
}

bool InputMapper::TakeBack() {
    const bool taken = back;
    back = false;
    return taken;
}
