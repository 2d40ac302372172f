#pragma once

namespace engine {
class World;
}

/// Whether the player's controls are up, from the engine's and the kit's state alone: the
/// same rule in every gameplay scene, whatever it is called. The window captures the pointer
/// exactly while they are.
class PlayerControls {
  public:
    /// True while the game runs (time scale above 0, the kit's pause gate open), a live
    /// player controller with a living motor sees through its own third-person camera (no
    /// intro, fly-through or bullet camera draws instead), and no dialog or menu is up: no
    /// full-screen panel holding a live button shows on any canvas.
    static bool Up(const engine::World& world);
    /// A panel that covers the whole screen and holds a live button shows.
    static bool PanelUp(const engine::World& world);
};
