#pragma once

namespace engine {
class World;
}
class PlayerController;

/// Whether the player's controls are up, from the engine's and the kit's state alone: the
/// same rule in every gameplay scene, whatever it is called. The player controller asks the
/// engine's input for the pointer in every frame they are up.
class PlayerControls {
  public:
    /// True while the game runs (time scale above 0, the kit's pause gate open), `player` is
    /// live with a living motor and sees through its own third-person camera (no intro,
    /// fly-through or bullet camera draws instead), and no dialog or menu is up: no
    /// full-screen panel holding a live button shows on any canvas.
    static bool Up(const PlayerController& player);
    /// A panel that covers the whole screen and holds a live button shows.
    static bool PanelUp(const engine::World& world);
};
