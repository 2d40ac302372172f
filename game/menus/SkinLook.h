#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshFilter;
}

/// Dresses a model in one skin while its object is on: each time it is enabled it writes its
/// Swaps ("Uniform_Player=Skin_1") into the Look's material swaps, replacing any swap of the
/// same material and keeping the others. TextureSelection switches one skin object and one
/// head object on at a time, so the body and the head each end up in the chosen material.
class SkinLook : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshFilter> Look;
    std::vector<std::string> Swaps;

    void OnEnabled() override;

    static void Register();

  private:
    std::string Where() const;
};
