#include "frontend/OptionsApplier.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/services/OptionsStore.h"
#include "frontend/GameWindow.h"
#include "frontend/KeyBindings.h"
#include "frontend/SdlAudioMixer.h"

using engine::GameOptions;
using engine::OptionsStore;

OptionsApplier::OptionsApplier(GameWindow& window, SdlAudioMixer& mixer, bool keepsPlace)
    : window(window), mixer(mixer), keepsPlace(keepsPlace) {}

void OptionsApplier::Follow(double seconds) {
    if (keepsPlace) {
        if (auto place = window.TakePlaceChange()) {
            pendingPlace = place;
            pendingFor = 0;
        } else if (pendingPlace && (pendingFor += seconds) >= kPlaceSettleSeconds) {
            StorePlace();
        }
    }
    if (applied && OptionsStore::Revision() == revision)
        return;
    revision = OptionsStore::Revision();
    Apply(OptionsStore::Current());
}

void OptionsApplier::Flush() {
    if (keepsPlace) {
        if (auto place = window.TakePlaceChange())
            pendingPlace = place;
    }
    StorePlace();
}

void OptionsApplier::StorePlace() {
    if (!pendingPlace)
        return;
    GameOptions changed = OptionsStore::Current();
    changed.SetWindowSize(pendingPlace->width, pendingPlace->height);
    changed.windowX = pendingPlace->x;
    changed.windowY = pendingPlace->y;
    pendingPlace.reset();
    // The window is already there: what is applied is what is stored.
    if (applied) {
        applied->windowWidth = changed.windowWidth;
        applied->windowHeight = changed.windowHeight;
    }
    OptionsStore::Set(changed);
}

void OptionsApplier::Apply(const GameOptions& o) {
    const bool first = !applied;
    const GameOptions& was = first ? o : *applied;
    window.SetControls(KeyBindings(o), o.mouseSensitivity, o.invertY);
    mixer.SetMasterGain(o.masterVolume);
    mixer.SetEffectsGain(o.effectsVolume);
    mixer.SetMusicGain(o.musicVolume);
    engine::ParticleSystem::SetDensity(o.effectsDensity);
    // The window opened with these; later only what changes.
    if (!first) {
        if (o.fullscreen != was.fullscreen)
            window.SetFullscreen(o.fullscreen);
        if (o.windowWidth != was.windowWidth || o.windowHeight != was.windowHeight)
            window.SetSize(o.windowWidth, o.windowHeight);
        if (o.shadows != was.shadows || o.resolutionScale != was.resolutionScale)
            window.SetQuality(o.shadows, o.resolutionScale);
    }
    applied = o;
}
