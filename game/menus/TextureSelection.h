#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Animator;
}

/// Steps a character model through its skins and remembers the choice in "SelectedTexture",
/// so every model carrying this shows the chosen skin when it is created.
///
/// A skin is an object of the model (the body dressed in that skin) and so is the head that
/// goes with it: showing skin i switches entry i of Skins and of Heads on and every other
/// entry off. Each model owns its skin objects, so changing one model leaves the others as
/// they are.
class TextureSelection : public engine::Behaviour {
  public:
    bool UseAnimator = false;
    engine::Ref<engine::Animator> AnimC;
    std::string TriggerOnChange;
    std::vector<engine::ObjectRef> Skins;
    std::vector<engine::ObjectRef> Heads;  // the head for each skin; at least as long as Skins
    std::vector<engine::Color> Eyes;

    void OnCreated() override;

    void Next();
    void Prev();
    void OnComplete();

    static void Register();

  private:
    /// The stored choice as an index into Skins: a value outside the list counts as the
    /// nearest end of it. Nothing when there are no skins.
    bool StoredSkin(int32_t& index, bool report) const;
    void Step(int32_t by);
    void Show(int32_t index);
    std::string Where() const;
};
