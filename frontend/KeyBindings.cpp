#include "frontend/KeyBindings.h"

#include <iostream>

#include "engine/services/GameOptions.h"
#include "engine/services/OptionsStore.h"

namespace {

using Walk = KeyBindings::Walk;

const std::map<std::string, Walk>& WalkActions() {
    static const std::map<std::string, Walk> kWalks = {{"forward", Walk::Forward},
                                                       {"back", Walk::Backward},
                                                       {"left", Walk::Left},
                                                       {"right", Walk::Right}};
    return kWalks;
}

const std::map<std::string, engine::Key>& KeyActions() {
    static const std::map<std::string, engine::Key> kKeys = {
        {"jump", engine::Key::Jump},       {"scope", engine::Key::Scope},
        {"weapon1", engine::Key::Weapon1}, {"weapon2", engine::Key::Weapon2},
        {"weapon3", engine::Key::Weapon3}, {"reload", engine::Key::Reload},
        {"pause", engine::Key::Back}};
    return kKeys;
}

bool Reserved(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_F11;
}

}  // namespace

KeyBindings::KeyBindings() : KeyBindings(engine::GameOptions()) {}

KeyBindings::KeyBindings(const engine::GameOptions& options) {
    walks[SDL_SCANCODE_UP] = Walk::Forward;
    walks[SDL_SCANCODE_DOWN] = Walk::Backward;
    walks[SDL_SCANCODE_LEFT] = Walk::Left;
    walks[SDL_SCANCODE_RIGHT] = Walk::Right;
    keys[SDLK_ESCAPE] = engine::Key::Back;
    for (const engine::GameOptions::Action& a : engine::GameOptions::Actions())
        Bind(std::string(a.name), options.KeyOf(a.name), std::string(a.defaultKey));
}

void KeyBindings::Bind(const std::string& action, const std::string& keyName,
                       const std::string& fallback) {
    auto complain = [&] {
        std::cerr << "options: the key \"" << keyName << "\" of \"" << action
                  << "\" is not one this window knows; using \"" << fallback << "\"\n";
    };
    if (auto walk = WalkActions().find(action); walk != WalkActions().end()) {
        SDL_Scancode key = SDL_GetScancodeFromName(keyName.c_str());
        if (key == SDL_SCANCODE_UNKNOWN || key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_F11) {
            complain();
            key = SDL_GetScancodeFromName(fallback.c_str());
        }
        if (key != SDL_SCANCODE_UNKNOWN)
            walks[key] = walk->second;
        return;
    }
    if (auto does = KeyActions().find(action); does != KeyActions().end()) {
        SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
        if (key == SDLK_UNKNOWN || Reserved(key)) {
            complain();
            key = SDL_GetKeyFromName(fallback.c_str());
        }
        if (key != SDLK_UNKNOWN)
            keys[key] = does->second;
    }
}

std::optional<KeyBindings::Walk> KeyBindings::WalkOf(SDL_Scancode key) const {
    auto it = walks.find(key);
    if (it == walks.end())
        return std::nullopt;
    return it->second;
}

std::optional<engine::Key> KeyBindings::KeyOf(SDL_Keycode key) const {
    auto it = keys.find(key);
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

bool KeyBindings::CaptureRebind(const SDL_Keysym& key) {
    using engine::OptionsStore;
    const std::string action = OptionsStore::PendingRebind();
    if (action.empty() || key.sym == SDLK_F11)
        return false;
    if (key.sym == SDLK_ESCAPE) {
        OptionsStore::CancelRebind();
        return true;
    }
    const bool walk = WalkActions().count(action) != 0;
    const char* name = walk ? SDL_GetScancodeName(key.scancode) : SDL_GetKeyName(key.sym);
    if (name == nullptr || name[0] == '\0')
        return false;
    OptionsStore::CompleteRebind(name);
    return true;
}
