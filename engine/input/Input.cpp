#include "engine/input/Input.h"

#include <array>

namespace engine {
namespace {

// Count must stay the last enumerator, as it sizes the arrays; it is not itself a valid index.
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct InputState {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> heldNext{};
    std::array<bool, kKeys> tapNext{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    Vector3 move;
    Vector3 aim;
    Vector3 aimNext;
    Vector3 aimRate;
    Device lastDevice = Device::KeyboardMouse;
    bool pointerWanted = false;
    bool pointerCapturable = false;
};

InputState& State() {
    static InputState state;
    return state;
}

size_t Index(Key key) {
    return static_cast<size_t>(key);
}

}  // namespace

bool Input::GetKeyDown(Key key) {
    return State().down[Index(key)];
}
// A tap sets `down` but not `held`, so `down` is tested too and a tapped key reads as held for its
// one frame.
bool Input::GetKey(Key key) {
    return State().held[Index(key)] || State().down[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return State().up[Index(key)];
}

void Input::Tap(Key key) {
    State().tapNext[Index(key)] = true;
}
// The last call before BeginFrame wins: true then false within one gap leaves no press, while a
// Tap survives.
void Input::SetHeld(Key key, bool held) {
    State().heldNext[Index(key)] = held;
}

Vector3 Input::Move() {
    return State().move;
}
void Input::SetMove(Vector3 move) {
    State().move = move;
}
Vector3 Input::AimDelta() {
    return State().aim;
}
void Input::AddAimDelta(Vector3 delta) {
    State().aimNext += delta;
}

Vector3 Input::AimRate() {
    return State().aimRate;
}
void Input::SetAimRate(Vector3 rate) {
    State().aimRate = rate;
}

Device Input::LastDevice() {
    return State().lastDevice;
}
void Input::SetLastDevice(Device device) {
    State().lastDevice = device;
}

void Input::RequestPointerCapture() {
    State().pointerWanted = true;
}
bool Input::PointerCaptureRequested() {
    return State().pointerWanted;
}
void Input::SetPointerCapturable(bool capturable) {
    State().pointerCapturable = capturable;
}
bool Input::PointerCapturable() {
    return State().pointerCapturable;
}

bool Input::KeyFromName(std::string_view name, Key& key) {
    struct Named {
        std::string_view name;
        Key key;
    };
    static constexpr Named kNames[] = {{"back", Key::Back},
                                       {"fire", Key::Fire},
                                       {"scope", Key::Scope},
                                       {"jump", Key::Jump},
                                       {"weapon1", Key::Weapon1},
                                       {"weapon2", Key::Weapon2},
                                       {"weapon3", Key::Weapon3},
                                       {"reload", Key::Reload},
                                       {"weapon_next", Key::WeaponNext},
                                       {"weapon_previous", Key::WeaponPrevious}};
    for (const Named& n : kNames) {
        if (n.name == name) {
            key = n.key;
            return true;
        }
    }
    return false;
}

void Input::BeginFrame() {
    InputState& s = State();
    for (size_t i = 0; i < kKeys; ++i) {
        bool wasHeld = s.held[i];
        bool tapped = s.tapNext[i];
        s.down[i] = (s.heldNext[i] && !wasHeld) || tapped;
        s.up[i] = (!s.heldNext[i] && wasHeld) || tapped;
        s.held[i] = s.heldNext[i];
        s.tapNext[i] = false;
    }
    s.aim = s.aimNext;
    s.aimNext = {};
    s.pointerWanted = false;
}

void Input::ResetForTests() {
    // A new run starts with no input, on the devices still attached.
    const bool capturable = State().pointerCapturable;
    State() = InputState{};
    State().pointerCapturable = capturable;
}

}  // namespace engine
