#include "frontend/GamepadInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;

namespace {

constexpr float kAxisMax = 32767.0f;

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis));
}

Sint16 RawAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return SDL_GameControllerGetAxis(pad, axis);
}

}  // namespace

GamepadInput::GamepadInput() {
    // A window without a pad still opens: a failure leaves the keyboard and mouse.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GamepadInput::~GamepadInput() {
    for (const Pad& pad : pads) SDL_GameControllerClose(pad.controller);
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamepadInput::Stick GamepadInput::Shape(Sint16 rawX, Sint16 rawY) {
    const float x = std::clamp(static_cast<float>(rawX) / kAxisMax, -1.0f, 1.0f);
    const float y = std::clamp(static_cast<float>(rawY) / kAxisMax, -1.0f, 1.0f);
    const float length = std::hypot(x, y);
    if (length <= kDeadZone)
        return {};
    const float past = std::min((length - kDeadZone) / (1 - kDeadZone), 1.0f);
    const float shaped = std::pow(past, kCurve);
    return {x / length * shaped, y / length * shaped};
}

float GamepadInput::Trigger(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / kAxisMax, 0.0f, 1.0f);
}

void GamepadInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Added(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Button(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The pad whose stick moves is the one in use.
            if (std::abs(event.caxis.value) > kDeadZone * kAxisMax)
                active = event.caxis.which;
            break;
        default:
            break;
    }
}

void GamepadInput::Added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (std::any_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; })) {
        SDL_GameControllerClose(controller);  // opened twice: SDL counts the opens
        return;
    }
    pads.push_back({id, controller});
    if (pads.size() == 1)
        active = id;
}

void GamepadInput::Removed(SDL_JoystickID id) {
    const auto it =
        std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads.end())
        return;
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
    if (id == active) {
        // Nothing the pad held may stay held: its releases will never come.
        ReleaseAll();
        active = pads.empty() ? -1 : pads.front().id;
    }
}

SDL_GameController* GamepadInput::Active() const {
    for (const Pad& pad : pads) {
        if (pad.id == active)
            return pad.controller;
    }
    return nullptr;
}

void GamepadInput::Button(const SDL_ControllerButtonEvent& event, bool down) {
    const auto button = static_cast<SDL_GameControllerButton>(event.button);
    if (down)
        active = event.which;
    else if (event.which != active)
        return;
    if (down && button == SDL_CONTROLLER_BUTTON_START) {
        back = true;
        return;
    }
    if (playing) {
        PlayButton(button, down);
        return;
    }
    if (!down) {
        if (heldByDpad && button >= SDL_CONTROLLER_BUTTON_DPAD_UP &&
            button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
            heldMove.reset();
        return;
    }
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            commands.push_back(MenuCommand::Press);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            back = true;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            HoldMove(MenuCommand::Up, true);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            HoldMove(MenuCommand::Down, true);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            HoldMove(MenuCommand::Left, true);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            HoldMove(MenuCommand::Right, true);
            break;
        default:
            break;
    }
}

void GamepadInput::PlayButton(SDL_GameControllerButton button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            jumping = down;
            Input::SetHeld(Key::Jump, down);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            reloading = down;
            Input::SetHeld(Key::Reload, down);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            if (down)
                Input::Tap(Key::WeaponNext);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            if (down)
                Input::Tap(Key::WeaponPrevious);
            break;
        default:
            break;
    }
}

void GamepadInput::Apply(bool nowPlaying) {
    if (nowPlaying != playing) {
        // Into or out of play: what play held is let go, and the stick starts afresh.
        ReleaseAll();
        stickArmed = false;
        heldMove.reset();
    }
    playing = nowPlaying;
    SDL_GameController* pad = Active();
    if (!pad)
        return;
    if (playing)
        ApplyPlay(pad);
    else
        ApplyMenus(pad);
}

void GamepadInput::ApplyPlay(SDL_GameController* pad) {
    const Stick move =
        Shape(RawAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), RawAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    const Stick aim =
        Shape(RawAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX), RawAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    // Down on the stick is backwards; together with the keys no faster than either.
    engine::Vector3 walk = Input::Move() + engine::Vector3{move.x, 0, -move.y};
    if (walk.Magnitude() > 1)
        walk = walk.Normalized();
    Input::SetMove(walk);
    Input::SetAimRate({aim.x, aim.y, 0});

    const float fire = Trigger(RawAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    if (!firing && fire >= kTriggerPress) {
        firing = true;
        Input::SetHeld(Key::Fire, true);
    } else if (firing && fire < kTriggerRelease) {
        firing = false;
        Input::SetHeld(Key::Fire, false);
    }
    // The scope toggles, as its key and the right mouse button do: one pull, one tap.
    const float scope = Trigger(RawAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    if (!scoping && scope >= kTriggerPress) {
        scoping = true;
        Input::Tap(Key::Scope);
    } else if (scoping && scope < kTriggerRelease) {
        scoping = false;
    }
}

void GamepadInput::ApplyMenus(SDL_GameController* pad) {
    if (heldMove && heldByDpad) {
        RepeatHeldMove();
        return;
    }
    const float x = Axis(pad, SDL_CONTROLLER_AXIS_LEFTX) / kAxisMax;
    const float y = Axis(pad, SDL_CONTROLLER_AXIS_LEFTY) / kAxisMax;
    const float push = std::max(std::abs(x), std::abs(y));
    if (!stickArmed) {
        // Held the way it was pushed until it comes back; one held from play moves nothing.
        if (push < kMenuRearm) {
            stickArmed = true;
            heldMove.reset();
        } else if (heldMove) {
            RepeatHeldMove();
        }
        return;
    }
    if (push < kMenuPush)
        return;
    stickArmed = false;
    if (std::abs(x) > std::abs(y))
        HoldMove(x > 0 ? MenuCommand::Right : MenuCommand::Left, false);
    else
        HoldMove(y > 0 ? MenuCommand::Down : MenuCommand::Up, false);
}

void GamepadInput::HoldMove(MenuCommand direction, bool byDpad) {
    commands.push_back(direction);
    heldMove = direction;
    heldByDpad = byDpad;
    heldFrames = 0;
}

void GamepadInput::RepeatHeldMove() {
    ++heldFrames;
    if (heldFrames >= kRepeatDelayFrames &&
        (heldFrames - kRepeatDelayFrames) % kRepeatEveryFrames == 0)
        commands.push_back(*heldMove);
}

void GamepadInput::ReleaseAll() {
    // Only what the pad holds: the keyboard and mouse may hold the same keys.
    for (auto [held, key] : {std::pair{&firing, Key::Fire}, std::pair{&jumping, Key::Jump},
                             std::pair{&reloading, Key::Reload}}) {
        if (*held)
            Input::SetHeld(key, false);
        *held = false;
    }
    scoping = false;
    Input::SetAimRate({});
}

std::vector<MenuCommand> GamepadInput::TakeMenuCommands() {
    std::vector<MenuCommand> taken;
    taken.swap(commands);
    return taken;
}

bool GamepadInput::TakeBack() {
    const bool taken = back;
    back = false;
    return taken;
}
