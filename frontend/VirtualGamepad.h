#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL_joystick.h>
#include <nlohmann/json.hpp>

/// A game controller made of SDL's virtual joystick, for scripted runs: plugged in and out,
/// its buttons pressed and its sticks and triggers moved as a player's hands would, so that
/// the window takes it through SDL's game-controller API as it takes a real pad. Its buttons
/// and axes are numbered as SDL's controller buttons and axes, which SDL maps one to one.
class VirtualGamepad {
  public:
    struct Action {
        enum class Kind { Attach, Detach, Button, Axis, NextFrame };
        Kind kind = Kind::NextFrame;
        int index = 0;      // the button or axis
        bool down = false;  // a button
        Sint16 value = 0;   // an axis, raw
    };
    using Actions = std::vector<Action>;

    /// One event of an events file, {"pad": ...}:
    ///   "attach" | "detach"                    plug the pad in, or out
    ///   "a" (an SDL button name)               a press, the release a frame later, and a
    ///                                          frame before what follows
    ///   "a", "down": true | false              a press or a release alone
    ///   "leftx" (an SDL axis name), "value": v  a stick -1..1 (down and right positive),
    ///                                          a trigger 0..1
    /// Nothing on success; else the reason.
    static std::optional<std::string> Parse(const nlohmann::json& event, Actions& out);

    VirtualGamepad() = default;
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    void Queue(const Actions& actions);
    /// Once per frame, before the window takes its events: the queued actions up to the next
    /// frame's. Nothing on success; else SDL's reason.
    std::optional<std::string> Step();
    bool Attached() const { return joystick != nullptr; }
    /// Actions still to come in later frames.
    size_t Queued() const { return queued.size(); }

  private:
    std::optional<std::string> Attach();
    void Detach();

    std::deque<Action> queued;
    SDL_Joystick* joystick = nullptr;
    int deviceIndex = -1;
    bool started = false;
};
