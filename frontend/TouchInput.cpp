#include "frontend/TouchInput.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_touch.h>

using engine::Input;
using engine::Key;
using Action = TouchControls::Action;

std::optional<Key> TouchInput::KeyOf(Action action) {
    switch (action) {
        case Action::Fire:
            return Key::Fire;
        case Action::Scope:
            return Key::Scope;
        case Action::Weapon1:
            return Key::Weapon1;
        case Action::Weapon2:
            return Key::Weapon2;
        case Action::Weapon3:
            return Key::Weapon3;
        case Action::Reload:
            return Key::Reload;
        case Action::Move:
        case Action::Aim:
            break;
    }
    return std::nullopt;
}

void TouchInput::SetScreen(std::vector<TouchControls::Control> now, int w, int h, float scale) {
    controls = std::move(now);
    width = std::max(w, 1);
    height = std::max(h, 1);
    uniformScale = scale > 0 ? scale : 1;
    std::vector<Finger> gone;
    for (auto it = fingers.begin(); it != fingers.end();) {
        if (it->second.role != Role::Tap && !TouchControls::Find(controls, it->second.action)) {
            gone.push_back(it->second);
            it = fingers.erase(it);
        } else {
            ++it;
        }
    }
    for (const Finger& f : gone) Release(f);
}

void TouchInput::BeginEvents() {
    if (fireReleasePending)
        Input::SetHeld(Key::Fire, false);
    fireReleasePending = false;
}

bool TouchInput::Handle(const SDL_Event& event, const std::vector<UiDrawList::Widget>& widgets) {
    // Where SDL makes fingers of the mouse, the mouse is taken as itself.
    const bool fingerOfMouse = (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
                                event.type == SDL_FINGERUP) &&
                               event.tfinger.touchId == SDL_MOUSE_TOUCHID;
    if (fingerOfMouse)
        return true;
    switch (event.type) {
        case SDL_FINGERDOWN:
            fingerSeen = true;
            Down(event.tfinger.fingerId, event.tfinger.x * static_cast<float>(width),
                 event.tfinger.y * static_cast<float>(height), widgets);
            return true;
        case SDL_FINGERMOTION:
            Move(event.tfinger.fingerId, event.tfinger.x * static_cast<float>(width),
                 event.tfinger.y * static_cast<float>(height));
            return true;
        case SDL_FINGERUP:
            Up(event.tfinger.fingerId, event.tfinger.x * static_cast<float>(width),
               event.tfinger.y * static_cast<float>(height));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID)
                return true;  // SDL's copy of a finger, already taken as one
            if (!mouseIsFinger) {
                fingerSeen = false;  // the player took the mouse again
                return false;
            }
            if (event.button.button != SDL_BUTTON_LEFT)
                return true;
            const float x = static_cast<float>(event.button.x) * pointerScale;
            const float y = static_cast<float>(event.button.y) * pointerScale;
            mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouseDown)
                Down(kMouseFinger, x, y, widgets);
            else
                Up(kMouseFinger, x, y);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return true;
            if (!mouseIsFinger || !mouseDown)
                return false;  // a pointer hovering over the interface
            Move(kMouseFinger, static_cast<float>(event.motion.x) * pointerScale,
                 static_cast<float>(event.motion.y) * pointerScale);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The lifts go to the window that has the focus now.
                std::map<SDL_FingerID, Finger> lifted;
                lifted.swap(fingers);
                for (const auto& [id, finger] : lifted) Release(finger);
                mouseDown = false;
            }
            return false;
        default:
            return false;
    }
}

void TouchInput::Down(SDL_FingerID id, float x, float y,
                      const std::vector<UiDrawList::Widget>& widgets) {
    if (auto old = fingers.find(id); old != fingers.end()) {
        const Finger lifted = old->second;
        fingers.erase(old);
        Release(lifted);
    }
    Finger finger{Role::Tap, Action::Fire, x, y, x, y};
    const auto on = std::find_if(controls.begin(), controls.end(), [&](const auto& c) {
        return c.action != Action::Aim && c.Contains(x, y);
    });
    const TouchControls::Control* pad = TouchControls::Find(controls, Action::Aim);
    if (on != controls.end()) {
        finger.action = on->action;
        finger.role = on->action == Action::Move ? Role::Stick : Role::Key;
        const bool taken = std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) {
            return f.second.role == finger.role && f.second.action == finger.action;
        });
        if (taken && finger.role == Role::Stick)
            return;  // one finger steers
        if (finger.role == Role::Key)
            Press(finger.action);
    } else if (pad && pad->Contains(x, y) && !UiDrawList::ButtonAt(widgets, x, y)) {
        finger.role = Role::Aim;
        finger.action = Action::Aim;
    }
    fingers[id] = finger;
}

void TouchInput::Move(SDL_FingerID id, float x, float y) {
    auto it = fingers.find(id);
    if (it == fingers.end())
        return;
    Finger& f = it->second;
    if (f.role == Role::Aim) {
        const float perPixel = kAimDegreesPerPixel / uniformScale;
        Input::AddAimDelta({(x - f.x) * perPixel, (y - f.y) * perPixel, 0});
    }
    f.x = x;
    f.y = y;
}

void TouchInput::Up(SDL_FingerID id, float x, float y) {
    auto it = fingers.find(id);
    if (it == fingers.end())
        return;
    Move(id, x, y);
    const Finger f = it->second;
    fingers.erase(it);
    if (f.role == Role::Tap)
        clicks.push_back({f.pressX, f.pressY, x, y});
    Release(f);
}

void TouchInput::Press(Action action) {
    const std::optional<Key> key = KeyOf(action);
    if (!key)
        return;
    if (*key == Key::Fire) {
        Input::SetHeld(Key::Fire, true);
        fireReleasePending = false;
    } else {
        Input::Tap(*key);  // one touch is one press, however long the finger stays
    }
}

void TouchInput::Release(const Finger& finger) {
    // Called once the finger is gone from `fingers`: fire stays held while another holds it.
    if (finger.role != Role::Key || finger.action != Action::Fire || Held(Action::Fire))
        return;
    if (Input::GetKey(Key::Fire))
        Input::SetHeld(Key::Fire, false);
    else
        fireReleasePending = true;  // a quick tap: the press must reach a frame first
}

std::vector<InputMapper::Click> TouchInput::TakeClicks() {
    std::vector<InputMapper::Click> taken;
    taken.swap(clicks);
    return taken;
}

bool TouchInput::Held(Action action) const {
    return std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) {
        return f.second.role != Role::Tap && f.second.action == action;
    });
}

std::optional<std::pair<float, float>> TouchInput::Tapping() const {
    for (const auto& [id, f] : fingers) {
        if (f.role == Role::Tap)
            return std::make_pair(f.x, f.y);
    }
    return std::nullopt;
}

std::pair<float, float> TouchInput::Stick() const {
    const TouchControls::Control* stick = TouchControls::Find(controls, Action::Move);
    const auto held = std::find_if(fingers.begin(), fingers.end(),
                                   [](const auto& f) { return f.second.role == Role::Stick; });
    if (!stick || held == fingers.end())
        return {0, 0};
    const float radius = std::min(stick->rect.width, stick->rect.height) / 2;
    float x = (held->second.x - stick->CentreX()) / radius;
    float y = (stick->CentreY() - held->second.y) / radius;
    const float length = std::sqrt(x * x + y * y);
    if (length < kStickDeadZone)
        return {0, 0};
    if (length > 1) {
        x /= length;
        y /= length;
    }
    return {x, y};
}

void TouchInput::ApplyMovement() const {
    const auto [x, y] = Stick();
    if (x != 0 || y != 0 || Held(Action::Move))
        Input::SetMove({x, 0, y});
}
