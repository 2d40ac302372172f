#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// A pause control for scene wiring where no mission controller pauses: OnTapPause stops
/// the game (time scale 0), shows `pausedPanel` and hides each of `hideWhilePaused`;
/// OnTapResume undoes both and lets the game run at time scale 1.
class PauseControl : public engine::Behaviour {
  public:
    engine::ObjectRef pausedPanel;
    std::vector<engine::ObjectRef> hideWhilePaused;

    void OnTapPause();
    void OnTapResume();
    bool Paused() const { return paused; }

    static void Register();

  private:
    void Show(bool pause);

    bool paused = false;
};
