/*
 * Turns the stored skin number into visible objects and back: creation reads and shows it, while
 * Next and Prev move it by one, save it and show the result. Both paths read through StoredSkin,
 * which pulls an out-of-range number into the list, and both end in Show, so the index Show
 * receives is a valid one for Skins.
 */
#include "game/menus/TextureSelection.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneObjects.h"

std::string TextureSelection::Where() const {
    return "TextureSelection on \"" + (Object() ? Object()->Name() : std::string()) + "\"";
}

void TextureSelection::OnCreated() {
    int32_t index = 0;
    if (StoredSkin(index, true))
        Show(index);
}

// Returns false and leaves `index` untouched when there are no skins, so a caller must check the
// result before using it. `report` controls only the logging.
bool TextureSelection::StoredSkin(int32_t& index, bool report) const {
    if (Skins.empty()) {
        if (report)
            engine::DebugLog::Log(Where() + ": the Skins list is empty; no skin is shown");
        return false;
    }
    const int32_t stored = engine::PrefStore::GetInt(PrefKeys::kSelectedTexture);
    const int32_t last = static_cast<int32_t>(Skins.size()) - 1;
    // clamp needs a lower bound no greater than the upper one; the empty check above keeps `last`
    // at 0 or more. With 5 skins a stored 9 gives 4 and a stored -2 gives 0.
    index = std::clamp(stored, 0, last);
    // The stored value is kept: a longer list later shows the skin chosen then.
    if (report && index != stored) {
        engine::DebugLog::Log(Where() + ": stored \"SelectedTexture\" " + std::to_string(stored) +
                              " is outside the " + std::to_string(Skins.size()) +
                              " skins; showing skin " + std::to_string(index));
    }
    return true;
}

void TextureSelection::Step(int32_t by) {
    int32_t current = 0;
    if (!StoredSkin(current, true))
        return;
    // Stepping from the skin on show: for a stored value inside the list that is the stored
    // value itself, and an out-of-range one cannot step to another out-of-range index.
    const int32_t count = static_cast<int32_t>(Skins.size());
    // Wraps at both ends: with 5 skins, 4 + 1 = 5 becomes 0 and 0 - 1 = -1 becomes 4.
    int32_t index = current + by;
    if (index >= count)
        index = 0;
    if (index < 0)
        index = count - 1;
    engine::PrefStore::SetInt(PrefKeys::kSelectedTexture, index);
    Show(index);
}

void TextureSelection::Next() {
    Step(1);
}

void TextureSelection::Prev() {
    Step(-1);
}

void TextureSelection::Show(int32_t index) {
    for (size_t i = 0; i < Skins.size(); ++i) SetActive(Skins[i], static_cast<int32_t>(i) == index);
    // The skins are already switched at this point, so with too few heads the body changes and the
    // head stays. With 3 heads, index 3 stops here.
    if (static_cast<size_t>(index) >= Heads.size()) {
        engine::DebugLog::Log(Where() + ": skin " + std::to_string(index) +
                              " has no entry in Heads (" + std::to_string(Heads.size()) +
                              " entries); the heads stay as they are");
        return;
    }
    for (size_t i = 0; i < Heads.size(); ++i) SetActive(Heads[i], static_cast<int32_t>(i) == index);
}

void TextureSelection::OnComplete() {
    engine::DebugLog::Log("col");
}

void TextureSelection::Register() {
    using C = TextureSelection;
    engine::TypeRegistry::Register<C>("TextureSelection")
        .Field("UseAnimator", &C::UseAnimator)
        .Field("AnimC", &C::AnimC)
        .Field("TriggerOnChange", &C::TriggerOnChange)
        .Field("Skins", &C::Skins)
        .Field("Heads", &C::Heads)
        .Field("Eyes", &C::Eyes)
        .Handler("Next", &C::Next)
        .Handler("Prev", &C::Prev)
        .Handler("OnComplete", &C::OnComplete);
}
