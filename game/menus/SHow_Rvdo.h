#pragma once

#include "engine/core/Behaviour.h"

/// A control that shows a rewarded video and asks for the next one. Grants nothing itself.
class SHow_Rvdo : public engine::Behaviour {
  public:
    void Show_video();

    static void Register();
};
