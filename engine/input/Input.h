#pragma once

#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

enum class Key {
    Back,
    Fire,
    Scope,
    Jump,
    Weapon1,
    Weapon2,
    Weapon3,
    Reload,
    WeaponNext,
    WeaponPrevious,
    Count
};

/// What the player used last: the prompts the game shows name its buttons.
enum class Device { KeyboardMouse, Gamepad, Touch };

/// Keys and the kit's movement, aim and fire for the current frame. Presses
/// queued between frames become visible at frame step 2 of the next frame.
class Input {
  public:
    /// Pressed this frame.
    static bool GetKeyDown(Key key);
    /// Held this frame.
    static bool GetKey(Key key);
    /// Released this frame.
    static bool GetKeyUp(Key key);

    /// A tap: pressed and released in the next frame (scenario `key`).
    static void Tap(Key key);
    /// A device holding or releasing a key; seen from the next frame.
    static void SetHeld(Key key, bool held);
    /// Movement (x strafe, z forward) and aim deltas (x yaw, y pitch, degrees).
    static Vector3 Move();
    static void SetMove(Vector3 move);
    static Vector3 AimDelta();
    static void AddAimDelta(Vector3 delta);
    /// A stick's aim (x yaw, y pitch), each -1..1 after its dead zone and curve; held until
    /// changed. The player turns by it at a speed of its own per real second.
    static Vector3 AimRate();
    static void SetAimRate(Vector3 rate);

    /// The device that gave the last deliberate input; KeyboardMouse until another is used.
    static Device LastDevice();
    static void SetLastDevice(Device device);

    /// The game asks for the pointer this frame (its player's controls are up). A window
    /// captures the pointer while the last frame asked; asking lapses at frame step 2.
    static void RequestPointerCapture();
    static bool PointerCaptureRequested();
    /// A device that can capture the pointer takes input (a window a player uses); the game
    /// works out whether it wants the pointer only then, so headless runs skip the work.
    /// Kept by ResetForTests (a new run on the same window).
    static void SetPointerCapturable(bool capturable);
    static bool PointerCapturable();

    /// "back", "fire", ...; false for an unknown name.
    static bool KeyFromName(std::string_view name, Key& key);

    /// Frame step 2: makes queued input this frame's input.
    static void BeginFrame();
    static void ResetForTests();
};

}  // namespace engine
