#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A root of interface widgets; disabling it hides everything under it.
class Canvas : public Component {
  public:
    int32_t sortOrder = 0;

    static void Register();
};

}  // namespace engine
