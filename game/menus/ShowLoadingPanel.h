#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The start-screen notice on build index 0: once the remote configuration has arrived it
/// copies the two delay switches into the store and shows either the new-game dialog or the
/// loading panel with the native ad. Offline it moves on at once; after 41 seconds of game
/// time on the start screen it moves on anyway.
class ShowLoadingPanel : public engine::Behaviour {
  public:
    /// Seconds of game time the start screen waits at most.
    static constexpr double kTimeLimit = 41.0;

    /// The notice of the loaded scene, if any.
    static ShowLoadingPanel* instance;

    engine::ObjectRef DownloadNewGameDialog;
    /// Carries the start screen's NativeAdScene, which this class only enables.
    engine::ObjectRef Loading_Panel_NativeAd;
    engine::ObjectRef Spinner;

    void OnCreated() override;
    void OnDestroyed() override;
    /// The time limit.
    void Update() override;
    /// The notice decision; safe to run several times a frame.
    void OnGui() override;

    /// Loading panel on, the promoted game's store page opened, the dialog off.
    void OpenNewGameStoreLink();
    /// Loading panel on, the dialog off; the store page only when the configuration forces it.
    void CanceledNewGameStoreLink();

    static void Register();
    static void ResetForTests();

  private:
    /// The notice has been decided in this run of the program (never reset in a run).
    static bool adsAlreadyShown;
    /// Game time counted by this behaviour. A double: a float sum of 1/60 s steps falls a
    /// whole frame behind the engine's clock by 41 s.
    double time = 0;

    void DecideNotice();
    void ShowLoadingPanelWithAd();
    static void OpenPromotedGameLink();
};
