#pragma once

#include <cstdint>
#include <optional>

#include "engine/services/GameOptions.h"
#include "frontend/WindowPlacement.h"

class GameWindow;
class SdlAudioMixer;

/// Carries the player's options (OptionsStore) to the window, the sound and the particles
/// as they change, and keeps the window's size and place in them. Once per frame.
class OptionsApplier {
  public:
    /// What the command line set for this run, which the stored options do not change at the
    /// start (a change made on the options screen still applies).
    struct Overrides {
        bool size = false;
        bool quality = false;
    };
    /// `keepsPlace`: a player's window, whose size and place the options remember.
    OptionsApplier(GameWindow& window, SdlAudioMixer& mixer, Overrides overrides, bool keepsPlace);

    /// Applies what changed since the last call; `seconds` of real time went by. A new size
    /// or place of the window is stored once it has held for kPlaceSettleSeconds.
    void Follow(double seconds);
    /// Stores a size or place not yet stored (at exit).
    void Flush();

    /// The music's own volume, 0..1. The mixer's music channel takes it from here.
    void ApplyMusicVolume(float volume);

    static constexpr double kPlaceSettleSeconds = 1.0;

  private:
    void Apply(const engine::GameOptions& options);
    void StorePlace();

    GameWindow& window;
    SdlAudioMixer& mixer;
    Overrides overrides;
    bool keepsPlace;
    std::optional<engine::GameOptions> applied;
    std::uint64_t revision = 0;
    std::optional<WindowPlacement::Place> pendingPlace;
    double pendingFor = 0;
};
