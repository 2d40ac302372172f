#include "frontend/GameWindow.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/OptionsStore.h"
#include "engine/ui/Button.h"
#include "frontend/DeviceInUse.h"
#include "frontend/HudMarks.h"
#include "frontend/Painter2D.h"
#include "frontend/PauseControls.h"
#include "frontend/PostEffects.h"
#include "frontend/RenderTarget.h"
#include "frontend/SceneRenderer.h"
#include "frontend/ScreenshotWriter.h"
#include "frontend/TextureCache.h"
#include "frontend/TouchOverlay.h"
#include "frontend/UiRenderer.h"

namespace {

// A variable set to an empty string counts as unset.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

// Without either variable SDL is not started at all. Otherwise video is started as a test and
// stopped again, which leaves SDL's subsystem count as it was.
bool GameWindow::DisplayAvailable() {
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

GameWindow::GameWindow(const Options& options)
    : options(options), ads(options.unattended), touch(options.touch) {}

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string& error) {
    std::unique_ptr<GameWindow> w(new GameWindow(options));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D pass draws straight into the window when nothing comes after it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const bool placed = options.x && options.y;
    w->window = SDL_CreateWindow(
        "Canyon Strike", placed ? *options.x : SDL_WINDOWPOS_CENTERED,
        placed ? *options.y : SDL_WINDOWPOS_CENTERED, options.width, options.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!w->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.unattended ? 0 : 1);
    // A scripted pad plays whether or not the virtual display gives the window the focus.
    if (options.scriptedInput)
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    engine::Input::SetPointerCapturable(w->TakesInput());
    try {
        w->textures = std::make_unique<TextureCache>(options.dataFolder);
        w->painter = std::make_unique<Painter2D>();
        w->scene = std::make_unique<SceneRenderer>(*w->textures, options.dataFolder / "models",
                                                   options.shadows && !options.lowQuality);
        w->effects = std::make_unique<PostEffects>();
        w->ui = std::make_unique<UiRenderer>(*w->painter, *w->textures);
        w->sceneTarget = std::make_unique<RenderTarget>();
        w->touchOverlay = std::make_unique<TouchOverlay>();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return w;
}

GameWindow::~GameWindow() {
    if (context) {
        // GL objects go while their context is current.
        SDL_GL_MakeCurrent(window, context);
        touchOverlay.reset();
        ui.reset();
        effects.reset();
        scene.reset();
        painter.reset();
        textures.reset();
        sceneTarget.reset();
        SDL_GL_DeleteContext(context);
    }
    engine::Input::SetPointerCapturable(false);
    if (window) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::PumpEvents(engine::World& world) {
    int pointsWidth = 1, drawableWidth = 1, h = 0;
    SDL_GetWindowSize(window, &pointsWidth, &h);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &h);
    input.SetPointerScale(static_cast<float>(drawableWidth) /
                          static_cast<float>(std::max(pointsWidth, 1)));
    touch.SetPointerScale(static_cast<float>(drawableWidth) /
                          static_cast<float>(std::max(pointsWidth, 1)));
    bool open = true;
    input.BeginEvents();
    touch.BeginEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            open = false;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focusLost = focused;
                focused = false;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused = true;
        }
        if (WindowPlacement::IsPlaceChange(event))
            placeChanged = true;
        if (TakesInput() && WindowPlacement::IsFullscreenToggle(event)) {
            ToggleFullscreen();
            continue;
        }
        if (TakesInput()) {
            if (!touch.Handle(event, widgets))
                input.Handle(event);
            gamepad.Handle(event);
            DeviceInUse::Note(event);
            if (auto command = menuKeys.CommandOf(event))
                menuCommands.push_back(*command);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                focus.Hide();  // the pointer took over
        }
    }
    if (!TakesInput())
        return open;
    if (input.TakeBack())
        DeliverBack(world);
    DeliverMenuInput(world);
    if (focusLost) {
        focusLost = false;
        QueueClick(world, PauseControls::Pause(widgets));
    }
    if (auto click = input.TakeClick())
        DeliverClick(world, *click);
    for (const InputMapper::Click& tap : touch.TakeClicks()) DeliverClick(world, tap);
    UpdateCapture();
    if (input.Captured()) {
        input.ApplyMovement();
    } else {
        engine::Input::SetMove({});
    }
    touch.ApplyMovement();
    gamepad.Apply(input.Captured());
    return open;
}

bool GameWindow::PushEvents(const std::vector<SDL_Event>& events, std::string& error) {
    for (SDL_Event event : events) {
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
            event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
            event.type == SDL_MOUSEBUTTONUP) {
            event.window.windowID = SDL_GetWindowID(window);  // the same place in each kind
        }
        // The key a scancode names depends on the keyboard layout, known once SDL runs.
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == 0)
            event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        if (SDL_PushEvent(&event) < 0) {
            error = std::string("cannot queue an event: ") + SDL_GetError();
            return false;
        }
    }
    return true;
}

void GameWindow::DeliverBack(engine::World& world) {
    // An interstitial takes it first, then the scene's pause or resume control; what is left
    // is the back key, already held by the mapper.
    if (ClickBackControl(world))
        engine::Input::SetHeld(engine::Key::Back, false);
}

bool GameWindow::ClickBackControl(engine::World& world) {
    return ads.Back() || QueueClick(world, PauseControls::Pause(widgets)) ||
           QueueClick(world, PauseControls::Resume(widgets));
}

void GameWindow::DeliverMenuInput(engine::World& world) {
    // The pad's Start or B is Escape; what no control takes is one tap of the back key.
    if (gamepad.TakeBack() && !ClickBackControl(world))
        engine::Input::Tap(engine::Key::Back);
    std::vector<MenuCommand> commands = std::move(menuCommands);
    menuCommands.clear();
    for (MenuCommand command : gamepad.TakeMenuCommands()) commands.push_back(command);
    // In play the keys and the pad play; an interstitial is closed, not browsed.
    if (input.Captured() || ads.Showing())
        return;
    for (MenuCommand command : commands) QueueClick(world, focus.Apply(command, widgets));
}

void GameWindow::UpdateCapture() {
    // The game asked in its last frame; a full-screen ad or another window takes it back.
    const bool playing = engine::Input::PointerCaptureRequested() && !ads.Showing() && focused &&
                         !touch.Shown();
    input.SetCaptured(playing);
    SDL_SetRelativeMouseMode(playing ? SDL_TRUE : SDL_FALSE);
}

bool GameWindow::QueueClick(engine::World& world, engine::Button* button) {
    if (!button)
        return false;
    // The same path as a scripted click, at frame step 2 of the next frame.
    world.QueueInput([target = engine::Ref<engine::Button>(button)] {
        if (engine::Button* live = target.Get())
            live->Click();
    });
    return true;
}

void GameWindow::DeliverClick(engine::World& world, const InputMapper::Click& click) {
    const UiLayout layout(drawnWidth, drawnHeight);
    if (ads.Click(layout, click.releaseX, click.releaseY))
        return;
    engine::Button* pressed = UiDrawList::ButtonAt(widgets, click.pressX, click.pressY);
    engine::Button* released = UiDrawList::ButtonAt(widgets, click.releaseX, click.releaseY);
    if (pressed && pressed == released)
        QueueClick(world, pressed);
}

void GameWindow::Render(engine::World& world, double dt) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    ads.Update(dt);

    engine::Camera* camera = engine::Camera::Active();
    const PostEffects::Settings settings =
        camera ? PostEffects::Settings::Of(world) : PostEffects::Settings{};
    // Everything is drawn into the window itself; without an effect and at full size the 3D
    // pass too. Each full-screen copy less is felt by the software renderer.
    const float worldScale = options.lowQuality ? kLowWorldScale : options.worldScale;
    const int worldWidth = std::max(1, static_cast<int>(std::lround(width * worldScale)));
    const int worldHeight = std::max(1, static_cast<int>(std::lround(height * worldScale)));
    const bool scaled = worldWidth != width || worldHeight != height;
    const auto bindWindow = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    };
    const bool viaTarget = settings.AnyOn() || scaled;
    if (viaTarget) {
        sceneTarget->Bind(worldWidth, worldHeight);
    } else {
        bindWindow();
    }
    if (camera) {
        scene->Render(world, *camera, worldWidth, worldHeight);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (settings.AnyOn()) {
        bindWindow();
        effects->Apply(sceneTarget->ColorTexture(), width, height, settings);
    } else if (scaled) {
        bindWindow();
        sceneTarget->BindForReading();
        glBlitFramebuffer(0, 0, worldWidth, worldHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }

    const UiLayout layout(width, height);
    UiDrawList::Pointer pointer;
    if (TakesInput() && !input.Captured()) {
        pointer = {input.PointerX(), input.PointerY(), input.PointerDown(), input.PointerInside()};
    }
    if (auto tap = touch.Tapping())
        pointer = {tap->first, tap->second, true, true};  // the button under it looks pressed
    widgets = UiDrawList::Collect(world, layout, pointer);
    // Under an interstitial every finger is a tap on it.
    touch.SetScreen(ads.Showing() ? std::vector<TouchControls::Control>{}
                                  : TouchControls::Collect(world, layout),
                    width, height, layout.UniformScale());
    painter->Begin(width, height);
    // What the game points out (waypoints, the minimap) lies under the interface.
    if (camera)
        HudMarks::Draw(world, *camera, *painter, layout, width, height);
    ui->Draw(widgets);
    if (touch.Shown())
        touchOverlay->Draw(*painter, touch, layout.UniformScale());
    if (auto focused = focus.Shown(widgets); focused && !input.Captured())
        ui->DrawFocus(*focused);
    ads.Draw(*painter, layout);
    painter->EndFrame();
    textures->DropUnused();
    drawnWidth = width;
    drawnHeight = height;

    if (options.keepsFrames) {
        bindWindow();
        lastFrame = RenderTarget::ReadBound(width, height);
    }
    SDL_GL_SwapWindow(window);
}

bool GameWindow::DialogShowing(const engine::World& world) const {
    return world.TimeScale() == 0 || ads.Showing();
}

std::optional<std::string> GameWindow::Screenshot(const std::filesystem::path& file) const {
    if (lastFrame.empty())
        return file.string() + (options.keepsFrames ? ": no frame has been drawn yet"
                                                    : ": this window keeps no frames");
    return ScreenshotWriter::WritePng(file, drawnWidth, drawnHeight, lastFrame);
}

// The player's options, applied as they change.

void GameWindow::SetControls(const KeyBindings& keys, float sensitivity, bool invertY) {
    input.SetBindings(keys);
    input.SetAim(sensitivity, invertY);
}

void GameWindow::SetFullscreen(bool fullscreen) {
    WindowPlacement::SetFullscreen(window, fullscreen);
}

void GameWindow::SetSize(int width, int height) {
    WindowPlacement::Resize(window, width, height);
}

void GameWindow::SetQuality(bool shadows, float worldScale) {
    const bool hadShadows = options.shadows && !options.lowQuality;
    options.worldScale = worldScale;
    options.lowQuality = false;  // the options' own values from now on
    options.shadows = shadows;
    if (shadows == hadShadows)
        return;
    // The shaders are built with or without shadows: a new renderer for the other kind.
    SDL_GL_MakeCurrent(window, context);
    scene.reset();
    scene = std::make_unique<SceneRenderer>(*textures, options.dataFolder / "models", shadows);
}

std::optional<WindowPlacement::Place> GameWindow::TakePlaceChange() {
    if (!placeChanged)
        return std::nullopt;
    placeChanged = false;
    return WindowPlacement::Windowed(window);
}

void GameWindow::ToggleFullscreen() {
    engine::GameOptions changed = engine::OptionsStore::Current();
    changed.fullscreen = !WindowPlacement::Fullscreen(window);
    SetFullscreen(changed.fullscreen);
    engine::OptionsStore::Set(changed);
}
