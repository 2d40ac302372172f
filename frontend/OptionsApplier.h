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
    /// The window opened as it should (the stored options, or what the command line chose
    /// over them): its size, fullscreen and quality change only when the options do.
    /// `keepsPlace`: the options remember the window's size and place.
    OptionsApplier(GameWindow& window, SdlAudioMixer& mixer, bool keepsPlace);

    /// Applies what changed since the last call; `seconds` of real time went by. A new size
    /// or place of the window is stored once it has held for kPlaceSettleSeconds.
    void Follow(double seconds);
    /// Stores a size or place not yet stored (at exit).
    void Flush();


    static constexpr double kPlaceSettleSeconds = 1.0;

  private:
    void Apply(const engine::GameOptions& options);
    void StorePlace();

    GameWindow& window;
    SdlAudioMixer& mixer;
    bool keepsPlace;
    std::optional<engine::GameOptions> applied;
    std::uint64_t revision = 0;
    std::optional<WindowPlacement::Place> pendingPlace;
    double pendingFor = 0;
};
