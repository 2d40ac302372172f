#pragma once

#include <map>
#include <optional>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/input/Input.h"
#include "frontend/InputMapper.h"
#include "frontend/TouchControls.h"
#include "frontend/UiDrawList.h"

/// Turns fingers on the screen into the engine's input, as InputMapper does the keyboard
/// and mouse: a finger on the stick moves (its offset from the stick's centre), a finger
/// dragged on the aim pad turns the aim, a finger on a key control holds or taps that key
/// (fire is held; scope, weapons and reload are one tap each), and a finger anywhere else
/// taps the interface (a click where it lifts). Each finger keeps the role it took when it
/// came down, so the stick and the aim work at once. With `mouseIsFinger` the left mouse
/// button is one more finger. The controls show while the mouse stands in for a finger or
/// since the last finger came down (until a real mouse button is pressed).
class TouchInput {
  public:
    /// Degrees of aim per pixel of the 1280x720 reference frame a finger drags.
    static constexpr float kAimDegreesPerPixel = 0.25f;
    /// The stick's centre part where it does nothing, as a fraction of its radius.
    static constexpr float kStickDeadZone = 0.12f;
    /// The finger the mouse stands in for.
    static constexpr SDL_FingerID kMouseFinger = -1;

    explicit TouchInput(bool mouseIsFinger) : mouseIsFinger(mouseIsFinger) {}

    /// What is on the screen, as last drawn (`width` x `height` pixels): fingers are hit
    /// against it. A finger whose control went (a dialog came up) lets it go.
    void SetScreen(std::vector<TouchControls::Control> controls, int width, int height,
                   float uniformScale);
    /// Window points to drawable pixels, for the mouse.
    void SetPointerScale(float scale) { pointerScale = scale; }
    /// Before the events of a frame: a fire tapped within the last frame's events is let go.
    void BeginEvents();
    /// Takes a finger's event (or the mouse's while it stands in for a finger, and the mouse
    /// events SDL makes up from fingers); false leaves the event to the mapper.
    bool Handle(const SDL_Event& event, const std::vector<UiDrawList::Widget>& widgets);
    /// The taps on the interface since the last call.
    std::vector<InputMapper::Click> TakeClicks();
    /// Once a frame, after the mapper's: the stick's movement while a finger holds it.
    void ApplyMovement() const;

    bool Shown() const { return mouseIsFinger || fingerSeen; }
    const std::vector<TouchControls::Control>& Controls() const { return controls; }
    /// A finger holds the control doing `action`.
    bool Held(TouchControls::Action action) const;
    /// Where a finger that will tap the interface is now, if one is down.
    std::optional<std::pair<float, float>> Tapping() const;
    /// The movement the stick gives: x right, y up, each -1..1 (zero when nobody holds it).
    std::pair<float, float> Stick() const;

  private:
    enum class Role { Stick, Aim, Key, Tap };
    struct Finger {
        Role role = Role::Tap;
        TouchControls::Action action = TouchControls::Action::Fire;
        float x = 0, y = 0;
        float pressX = 0, pressY = 0;
    };

    void Down(SDL_FingerID id, float x, float y, const std::vector<UiDrawList::Widget>& widgets);
    void Move(SDL_FingerID id, float x, float y);
    void Up(SDL_FingerID id, float x, float y);
    void Press(TouchControls::Action action);
    void Release(const Finger& finger);
    static std::optional<engine::Key> KeyOf(TouchControls::Action action);

    bool mouseIsFinger;
    bool fingerSeen = false;
    bool mouseDown = false;
    std::vector<TouchControls::Control> controls;
    int width = 1280;
    int height = 720;
    float uniformScale = 1;
    float pointerScale = 1;
    std::map<SDL_FingerID, Finger> fingers;
    std::vector<InputMapper::Click> clicks;
    bool fireReleasePending = false;
};
