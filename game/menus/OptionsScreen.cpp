#include "game/menus/OptionsScreen.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/services/GameOptions.h"
#include "engine/services/OptionsStore.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPlacements.h"

namespace {

using engine::GameOptions;
using engine::OptionsStore;

struct WindowSize {
    int width, height;
};
// The sizes the screen offers; a size set by dragging the window sits between two of them.
constexpr std::array<WindowSize, 6> kWindowSizes = {
    {{960, 540}, {1024, 576}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

}  // namespace

std::string OptionsScreen::ValueText(const GameOptions& options, const std::string& option) {
    if (option == "windowSize")
        return std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight);
    if (const GameOptions::Switch* s = GameOptions::FindSwitch(option))
        return options.*s->field ? "On" : "Off";
    const GameOptions::Number* n = GameOptions::FindNumber(option);
    if (!n)
        return {};
    const float value = options.*n->field;
    if (option == "mouseSensitivity") {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.1f", static_cast<double>(value));
        return shown;
    }
    if (option == "fieldOfView")
        return std::to_string(static_cast<int>(std::lround(value))) + "\u00b0";
    return Percent(value);
}

void OptionsScreen::OnEnabled() {
    Refresh();
}

void OptionsScreen::Update() {
    // The back key leaves a key waiting for its binding first, then the keys page, then the
    // screen.
    if (engine::Input::GetKeyDown(engine::Key::Back)) {
        const engine::SceneObject* keys = Object()->FindChild("Keys");
        if (!OptionsStore::PendingRebind().empty())
            OptionsStore::CancelRebind();
        else if (keys && keys->ActiveSelf())
            ShowGeneral();
        else
            Close();
        return;
    }
    if (OptionsStore::Revision() != shownRevision)
        Refresh();
}

void OptionsScreen::Click() {
    if (engine::AudioSource* sound = ClickSound.Get())
        sound->Play();
}

void OptionsScreen::Open() {
    Click();
    if (engine::SceneObject* from = ReturnTo.Get())
        from->SetActive(false);
    if (HidesBigBanner && !Object()->ActiveSelf())
        AdPlacements::hideBigBanner();
    Object()->SetActive(true);
    ShowGeneral();
}

void OptionsScreen::Close() {
    Click();
    OptionsStore::CancelRebind();
    if (HidesBigBanner && Object()->ActiveSelf())
        AdPlacements::showBigBanner();
    Object()->SetActive(false);
    if (engine::SceneObject* from = ReturnTo.Get())
        from->SetActive(true);
}

void OptionsScreen::ShowKeys() {
    Click();
    if (engine::SceneObject* page = Object()->FindChild("General"))
        page->SetActive(false);
    if (engine::SceneObject* page = Object()->FindChild("Keys"))
        page->SetActive(true);
    Refresh();
}

void OptionsScreen::ShowGeneral() {
    OptionsStore::CancelRebind();
    if (engine::SceneObject* page = Object()->FindChild("Keys"))
        page->SetActive(false);
    if (engine::SceneObject* page = Object()->FindChild("General"))
        page->SetActive(true);
    Refresh();
}

void OptionsScreen::Change(const GameOptions& changed) {
    OptionsStore::Set(changed);
    Refresh();
}

void OptionsScreen::StepWindowSize(int steps) {
    GameOptions changed = OptionsStore::Current();
    const int area = changed.windowWidth * changed.windowHeight;
    // The next offered size past the current one, in the direction asked.
    const WindowSize* picked = nullptr;
    for (const WindowSize& size : kWindowSizes) {
        const int sizeArea = size.width * size.height;
        if (steps > 0 && sizeArea > area && (!picked || sizeArea < picked->width * picked->height))
            picked = &size;
        if (steps < 0 && sizeArea < area && (!picked || sizeArea > picked->width * picked->height))
            picked = &size;
    }
    if (!picked)
        return;
    changed.SetWindowSize(picked->width, picked->height);
    Change(changed);
}

void OptionsScreen::Less(std::string option) {
    Click();
    if (option == "windowSize")
        return StepWindowSize(-1);
    GameOptions changed = OptionsStore::Current();
    if (changed.StepNumber(option, -1))
        Change(changed);
}

void OptionsScreen::More(std::string option) {
    Click();
    if (option == "windowSize")
        return StepWindowSize(1);
    GameOptions changed = OptionsStore::Current();
    if (changed.StepNumber(option, 1))
        Change(changed);
}

void OptionsScreen::Toggle(std::string option) {
    Click();
    const GameOptions::Switch* s = GameOptions::FindSwitch(option);
    if (!s)
        return;
    GameOptions changed = OptionsStore::Current();
    changed.*s->field = !(changed.*s->field);
    Change(changed);
}

void OptionsScreen::Rebind(std::string action) {
    Click();
    OptionsStore::RequestRebind(action);
    Refresh();
}

void OptionsScreen::ResetKeys() {
    Click();
    OptionsStore::CancelRebind();
    GameOptions changed = OptionsStore::Current();
    changed.ResetKeys();
    Change(changed);
}

void OptionsScreen::SetText(const std::string& path, const std::string& value) {
    if (engine::SceneObject* row = Object()->FindPath(path))
        if (engine::Text* text = row->GetComponent<engine::Text>())
            text->text = value;
}

void OptionsScreen::Refresh() {
    const GameOptions& options = OptionsStore::Current();
    for (const GameOptions::Number& n : GameOptions::Numbers())
        SetText("General/" + std::string(n.name) + "/Value",
                ValueText(options, std::string(n.name)));
    for (const GameOptions::Switch& s : GameOptions::Switches())
        SetText("General/" + std::string(s.name) + "/Value",
                ValueText(options, std::string(s.name)));
    SetText("General/windowSize/Value", ValueText(options, "windowSize"));
    const std::string pending = OptionsStore::PendingRebind();
    for (const GameOptions::Action& a : GameOptions::Actions()) {
        const std::string action(a.name);
        SetText("Keys/" + action + "/Key",
                action == pending ? "Press a key" : options.KeyOf(action));
    }
    SetText("Keys/Hint", pending.empty() ? "Click an action, then press its new key."
                                         : "Press the new key, or Escape to keep the old one.");
    shownRevision = OptionsStore::Revision();
}

void OptionsScreen::Register() {
    using C = OptionsScreen;
    engine::TypeRegistry::Register<C>("OptionsScreen")
        .Field("ReturnTo", &C::ReturnTo)
        .Field("ClickSound", &C::ClickSound)
        .Field("HidesBigBanner", &C::HidesBigBanner)
        .Handler("Open", &C::Open)
        .Handler("Close", &C::Close)
        .Handler("ShowKeys", &C::ShowKeys)
        .Handler("ShowGeneral", &C::ShowGeneral)
        .Handler("Less", &C::Less)
        .Handler("More", &C::More)
        .Handler("Toggle", &C::Toggle)
        .Handler("Rebind", &C::Rebind)
        .Handler("ResetKeys", &C::ResetKeys);
}
