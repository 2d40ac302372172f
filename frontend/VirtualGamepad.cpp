#include "frontend/VirtualGamepad.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <SDL2/SDL.h>

namespace {

using nlohmann::json;
using Kind = VirtualGamepad::Action::Kind;

bool IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

}  // namespace

std::optional<std::string> VirtualGamepad::Parse(const json& event, Actions& out) {
    if (!event["pad"].is_string())
        return "\"pad\" must be \"attach\", \"detach\", a button or an axis name";
    const std::string name = event["pad"].get<std::string>();
    if (name == "attach" || name == "detach") {
        out.push_back({name == "attach" ? Kind::Attach : Kind::Detach});
        return std::nullopt;
    }
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        const json* down = event.contains("down") ? &event["down"] : nullptr;
        if (down && !down->is_boolean())
            return "\"down\" must be true or false";
        if (!down || down->get<bool>())
            out.push_back({Kind::Button, button, true});
        // SDL sees the state once a frame: a tap is down for one, and up for one.
        if (!down)
            out.push_back({Kind::NextFrame});
        if (!down || !down->get<bool>())
            out.push_back({Kind::Button, button, false});
        if (!down)
            out.push_back({Kind::NextFrame});
        return std::nullopt;
    }
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID)
        return "unknown pad button or axis \"" + name + "\"";
    if (!event.contains("value") || !event["value"].is_number())
        return "the axis \"" + name + "\" needs a \"value\"";
    const double low = IsTrigger(axis) ? 0 : -1;
    const double value = event["value"].get<double>();
    if (value < low || value > 1)
        return "\"value\" of \"" + name + "\" must lie in " + (IsTrigger(axis) ? "0..1" : "-1..1");
    // SDL reads a trigger from the whole of its axis: -32768 is let go, 32767 pulled.
    const double scaled = IsTrigger(axis) ? value * 65535 - 32768 : value * 32767;
    const double raw = std::clamp(std::round(scaled), -32768.0, 32767.0);
    out.push_back({Kind::Axis, axis, false, static_cast<Sint16>(raw)});
    return std::nullopt;
}

VirtualGamepad::~VirtualGamepad() {
    Detach();
    if (started)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualGamepad::Queue(const Actions& actions) {
    queued.insert(queued.end(), actions.begin(), actions.end());
}

std::optional<std::string> VirtualGamepad::Step() {
    while (!queued.empty()) {
        const Action action = queued.front();
        queued.pop_front();
        switch (action.kind) {
            case Kind::NextFrame:
                return std::nullopt;
            case Kind::Attach:
                if (auto error = Attach())
                    return error;
                break;
            case Kind::Detach:
                Detach();
                break;
            case Kind::Button:
                if (!joystick)
                    return "a pad button pressed before the pad was attached";
                if (SDL_JoystickSetVirtualButton(joystick, action.index, action.down ? 1 : 0) != 0)
                    return SdlError("cannot press the virtual pad's button");
                break;
            case Kind::Axis:
                if (!joystick)
                    return "a pad axis moved before the pad was attached";
                if (SDL_JoystickSetVirtualAxis(joystick, action.index, action.value) != 0)
                    return SdlError("cannot move the virtual pad's axis");
                break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> VirtualGamepad::Attach() {
    if (joystick)
        return std::nullopt;
    if (!started) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return SdlError("cannot start SDL's joysticks");
        started = true;
    }
    deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (deviceIndex < 0)
        return SdlError("cannot attach a virtual pad");
    // Held open here so that its state can be set; the window opens it as a controller.
    joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick)
        return SdlError("cannot open the virtual pad");
    // Its axes start at 0, which for a trigger is half pulled.
    for (int trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        if (SDL_JoystickSetVirtualAxis(joystick, trigger, -32768) != 0)
            return SdlError("cannot let go of the virtual pad's trigger");
    }
    return std::nullopt;
}

void VirtualGamepad::Detach() {
    if (!joystick)
        return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex);
    deviceIndex = -1;
}
