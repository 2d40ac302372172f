#pragma once

#include <optional>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "frontend/MenuCommand.h"

/// Game controllers through SDL's game-controller API, plugged in and out at any time; the
/// pad used last is the one that plays. In play (the player's controls are up): the left
/// stick moves, the right stick aims, the right trigger fires, the left trigger scopes, the
/// shoulders go round the weapons, A jumps, X reloads. In the menus and dialogs the d-pad or
/// the left stick move the focus (again and again while held) and A presses. Start is the pause
/// control's key everywhere, B the back key outside play.
class GamepadInput {
  public:
    /// Of a stick's throw, the part near the centre that gives nothing.
    static constexpr float kDeadZone = 0.18f;
    /// The response past the dead zone: fine near the centre, full at the edge.
    static constexpr float kCurve = 2.0f;
    /// A trigger pulled this far is pressed; let back below kTriggerRelease, released.
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease = 0.3f;
    /// The left stick pushed this far one way moves the menus' focus once; it moves again
    /// after coming back under kMenuRearm.
    static constexpr float kMenuPush = 0.6f;
    static constexpr float kMenuRearm = 0.35f;
    /// The d-pad or the stick held one way moves the focus again after so many frames, and
    /// then every kRepeatEveryFrames.
    static constexpr int kRepeatDelayFrames = 24;
    static constexpr int kRepeatEveryFrames = 8;

    struct Stick {
        float x = 0;
        float y = 0;
    };

    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    /// Takes the controller events: plugging in and out, buttons.
    void Handle(const SDL_Event& event);
    /// Once per frame after the events, before the engine steps: the sticks and triggers
    /// of the pad in use as the engine's input (its movement adds to the keys').
    void Apply(bool playing);
    /// The focus moves and presses since the last call.
    std::vector<MenuCommand> TakeMenuCommands();
    /// Start, or B outside play, since the last call.
    bool TakeBack();
    size_t Connected() const { return pads.size(); }

    /// A stick's raw axes (-32768..32767) shaped: a round dead zone, the rest rescaled to
    /// 0..1 along the curve, the direction kept.
    static Stick Shape(Sint16 rawX, Sint16 rawY);
    /// A trigger's raw axis (0..32767) as 0..1.
    static float Trigger(Sint16 raw);

  private:
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    void Button(const SDL_ControllerButtonEvent& event, bool down);
    void PlayButton(SDL_GameControllerButton button, bool down);
    void ApplyPlay(SDL_GameController* pad);
    void ApplyMenus(SDL_GameController* pad);
    void ReleaseAll();
    void HoldMove(MenuCommand direction, bool byDpad);
    void RepeatHeldMove();
    SDL_GameController* Active() const;

    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<Pad> pads;
    SDL_JoystickID active = -1;
    bool started = false;
    bool playing = false;
    bool firing = false;
    bool jumping = false;
    bool reloading = false;
    bool scoping = false;
    bool stickArmed = true;
    std::optional<MenuCommand> heldMove;  // the focus move the d-pad or stick holds
    bool heldByDpad = false;
    int heldFrames = 0;
    bool back = false;
    std::vector<MenuCommand> commands;
};
