#pragma once

#include <optional>

#include <SDL2/SDL_events.h>

#include "engine/math/Vector3.h"
#include "frontend/KeyBindings.h"

/// Turns the keyboard and mouse into the engine's input: WASD moves, the mouse aims while
/// the pointer is captured, the left button fires, the right button or Z scopes, 1-3 pick a
/// weapon, R reloads, Escape (or P) is "back"; the keys as the player bound them (KeyBindings). The movement keys are followed from their events, so
/// the walk is what the events said, wherever they came from. While the pointer is free the
/// mouse works the interface: a press and a release of the left button make a click.
class InputMapper {
  public:
    /// Degrees of aim per pixel of mouse movement.
    static constexpr float kAimDegreesPerPixel = 0.15f;

    struct Click {
        float pressX, pressY, releaseX, releaseY;
    };

    /// Before the events of a frame: a back key pressed and released within the last frame's
    /// events is let go now, so the engine sees the press for one frame.
    void BeginEvents();
    /// Feeds one event; true when it asked the window to close.
    bool Handle(const SDL_Event& event);
    /// Once per frame, before the engine steps: the movement from the held keys.
    void ApplyMovement() const;
    /// Captured: the mouse aims and fires; free: it points and clicks.
    void SetCaptured(bool captured);
    bool Captured() const { return captured; }

    /// The click made since the last call, if any.
    std::optional<Click> TakeClick();
    /// An Escape (or P) press since the last call.
    bool TakeBack();
    float PointerX() const { return pointerX; }
    float PointerY() const { return pointerY; }
    bool PointerDown() const { return pressed.has_value(); }
    bool PointerInside() const { return pointerInside; }
    /// Window points to drawable pixels (high-density screens).
    void SetPointerScale(float scale) { pointerScale = scale; }

    /// The player's keys, and the mouse's aim: `sensitivity` times kAimDegreesPerPixel,
    /// up and down turned over with `invertY`.
    void SetBindings(const KeyBindings& keys) { bindings = keys; }
    void SetAim(float sensitivity, bool invertY) {
        aimScale = sensitivity;
        aimInvertY = invertY;
    }

    /// The movement the held keys give: x strafe, z forward, each -1..1.
    static engine::Vector3 MovementOf(bool forward, bool back, bool left, bool right);

  private:
    void Key(SDL_Keycode key, bool down);
    void MovementKey(SDL_Scancode key, bool down);

    struct Held {
        bool forward = false, back = false, left = false, right = false;
    };
    Held held;
    KeyBindings bindings;
    float aimScale = 1;
    bool aimInvertY = false;

    bool captured = false;
    float pointerX = -1, pointerY = -1;
    float pointerScale = 1;
    bool pointerInside = false;
    std::optional<std::pair<float, float>> pressed;
    std::optional<Click> click;
    bool back = false;
    bool backReleasePending = false;
};
