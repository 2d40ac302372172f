#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Opens and closes a scrollable privacy text laid over a menu.
class privacypolicy : public engine::Behaviour {
  public:
    engine::ObjectRef scrollview;
    engine::ObjectRef crossbt;
    engine::ObjectRef privacyButton;

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();

    static void Register();

  private:
    void Show(bool shown);
};
