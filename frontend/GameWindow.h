#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/AdOverlay.h"
#include "frontend/GamepadInput.h"
#include "frontend/InputMapper.h"
#include "frontend/TouchInput.h"
#include "frontend/MenuFocus.h"
#include "frontend/MenuKeys.h"
#include "frontend/UiDrawList.h"
#include "frontend/WindowPlacement.h"

struct SDL_Window;
typedef void* SDL_GLContext;

namespace engine {
class Button;
class World;
}  // namespace engine

class Painter2D;
class PostEffects;
class RenderTarget;
class SceneRenderer;
class TextureCache;
class TouchOverlay;
class UiRenderer;

/// The game's window: an SDL2 window with an OpenGL 3.3 core context that draws a World
/// (3D pass, the main camera's effects, the interface, the engine's overlay views) and feeds
/// the keyboard and mouse to the engine.
class GameWindow {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        /// Nobody plays (scenarios, screenshots): input is ignored, the pointer is never
        /// captured, frames are not held to the display, interstitials close by themselves.
        bool unattended = false;
        std::filesystem::path dataFolder = "data";
        /// With `unattended`: the run feeds the window SDL events of its own (PushEvents),
        /// which are taken as a player's.
        bool scriptedInput = false;
        /// For slow machines: no sun shadows, and the world drawn at kLowWorldScale of the
        /// window's resolution and scaled up (the interface stays sharp).
        bool lowQuality = false;
        /// Keeps a copy of every frame shown, for Screenshot (the window's own picture is
        /// gone once it is shown).
        bool keepsFrames = false;
        /// The touch controls show from the start and the mouse stands in for a finger
        /// (the pointer is never captured).
        bool touch = false;
        /// From the player's options (lowQuality wins over both): sun shadows, and the
        /// share of the window's resolution the world is drawn at.
        bool shadows = true;
        float worldScale = 1;
        /// From the player's options: fullscreen, and where the window was left (centred
        /// without).
        bool fullscreen = false;
        std::optional<int> x = std::nullopt;
        std::optional<int> y = std::nullopt;
    };
    static constexpr float kLowWorldScale = 0.66f;

    /// True when a window can be opened here (an X11 or Wayland display answers).
    static bool DisplayAvailable();
    /// Opens the window; null with the reason in `error` when it cannot.
    static std::unique_ptr<GameWindow> Open(const Options& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Takes the events since the last frame and gives the engine their input (clicks on
    /// buttons go through World::QueueInput). False once the window was asked to close.
    bool PumpEvents(engine::World& world);
    /// Queues `events` on SDL's own queue: the next PumpEvents takes them as it takes the
    /// system's. False with SDL's reason in `error` when the queue refused one.
    bool PushEvents(const std::vector<SDL_Event>& events, std::string& error);
    /// Draws `world` and shows it; `dt` moves the ad overlay's clocks on.
    void Render(engine::World& world, double dt);
    /// A dialog stands over the game: play is stopped (time scale 0, as the pause and result
    /// dialogs leave it) or an interstitial shows. The music ducks under it.
    bool DialogShowing(const engine::World& world) const;
    /// The last frame shown, as a PNG file (with `keepsFrames`).
    std::optional<std::string> Screenshot(const std::filesystem::path& file) const;

    /// The player's options as they change (OptionsApplier). F11 and Alt+Enter switch
    /// fullscreen here and store the switch in the options.
    void SetControls(const KeyBindings& keys, float sensitivity, bool invertY);
    void SetFullscreen(bool fullscreen);
    void SetSize(int width, int height);
    void SetQuality(bool shadows, float worldScale);
    /// Where the window is, when it was resized or moved since the last call and is
    /// neither fullscreen nor maximised.
    std::optional<WindowPlacement::Place> TakePlaceChange();

  private:
    explicit GameWindow(const Options& options);
    bool TakesInput() const { return !options.unattended || options.scriptedInput; }
    void UpdateCapture();
    void DeliverClick(engine::World& world, const InputMapper::Click& click);
    /// Escape or P: the scene's pause control while it shows and can be clicked, its resume
    /// control in the pause dialog, else the back key.
    void DeliverBack(engine::World& world);
    /// A click on `button` by the same path as one on the screen. False for none.
    static bool QueueClick(engine::World& world, engine::Button* button);
    void ToggleFullscreen();
    /// The interstitial's close, else the scene's pause or resume control; false for none.
    bool ClickBackControl(engine::World& world);
    /// Keyboard and gamepad in the menus: the focus moves over the buttons as drawn, a press
    /// clicks the focused one; Start or B as Escape.
    void DeliverMenuInput(engine::World& world);

    Options options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Painter2D> painter;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<PostEffects> effects;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<RenderTarget> sceneTarget;
    std::vector<std::uint8_t> lastFrame;  // RGBA, rows from the top (with keepsFrames)
    AdOverlay ads;
    InputMapper input;
    TouchInput touch;
    std::unique_ptr<TouchOverlay> touchOverlay;
    GamepadInput gamepad;
    MenuFocus focus;
    MenuKeys menuKeys;
    std::vector<MenuCommand> menuCommands;    // since the last PumpEvents, from the keys
    std::vector<UiDrawList::Widget> widgets;  // as last drawn: clicks hit what was seen
    int drawnWidth = 0;
    int drawnHeight = 0;
    bool focused = true;
    bool focusLost = false;  // since the last PumpEvents: pause as the pause control does
    bool placeChanged = false;  // resized or moved since the last TakePlaceChange
};
