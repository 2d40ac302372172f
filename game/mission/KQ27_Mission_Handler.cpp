/*
 * Keeps three parallel per-level lists and uses GlobalScripts::CurrLevelIndex to pick the entry
 * for the current level. OnCreated first rearranges the lists into play order, using the
 * LevelsOrder of the handler in MH; Start then shows the statement and the briefing. The enemies
 * are not switched on there but by a separate call to selectlevel. A missing list entry or an
 * unset MH is reported or skipped, and the level carries on.
 */
#include "game/mission/KQ27_Mission_Handler.h"

#include <string_view>

#include "engine/core/EngineErrors.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/mission/LevelOrder.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/GlobalScripts.h"

KQ27_Mission_Handler* KQ27_Mission_Handler::instance = nullptr;

namespace {

constexpr std::string_view kTypeName = "KQ27_Mission_Handler";

// Entry i becomes the entry LevelsOrder[i] of the list as authored.
template <class T>
void ReorderAuthored(std::vector<T>& list, const std::vector<int32_t>& order,
                     std::string_view field) {
    // The copy is needed because the list is overwritten while its old entries are still being
    // read. With LevelsOrder {2, 0, 1}, authored {A, B, C} becomes {C, A, B}.
    const std::vector<T> authored = list;
    Reorder(list, authored, order, [field](size_t i) {
        engine::ReportEngineError(std::string(kTypeName) + ": LevelsOrder[" + std::to_string(i) +
                                  "] is missing or not an index of " + std::string(field) +
                                  "; that entry keeps its place");
    });
}

// Returns null for a negative index or one past the end. The sign is tested first because a
// negative value cast to size_t would turn into a huge number. The pointer is valid only while the
// list is not resized.
template <class T>
const T* At(const std::vector<T>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return &list[static_cast<size_t>(index)];
}

// An index outside the list is reported under the name in `field`; an entry that exists but refers
// to no object is passed over silently.
void SetActiveAt(const std::vector<engine::ObjectRef>& list, int32_t index, bool active,
                 std::string_view field) {
    const engine::ObjectRef* entry = At(list, index);
    if (!entry) {
        engine::ReportEngineError(std::string(kTypeName) + ": " + std::string(field) +
                                  " has no entry " + std::to_string(index));
        return;
    }
    if (engine::SceneObject* object = entry->Get())
        object->SetActive(active);
}

}  // namespace

void KQ27_Mission_Handler::OnCreated() {
    instance = this;
    Pexari_ObjectiveHandler* objectives = MH.Get();
    if (!objectives) {
        engine::ReportEngineError(std::string(kTypeName) +
                                  ": MH is not set; the level lists keep their authored order");
        return;
    }
    // All three lists take the same order, so that one level index means the same level in each.
    // Running this twice on the same lists would permute them again.
    ReorderAuthored(EnemyinLevels, objectives->LevelsOrder, "EnemyinLevels");
    ReorderAuthored(IntroLevels, objectives->LevelsOrder, "IntroLevels");
    ReorderAuthored(Levels, objectives->LevelsOrder, "Levels");
}

void KQ27_Mission_Handler::OnDestroyed() {
    if (instance == this)
        instance = nullptr;
}

void KQ27_Mission_Handler::Start() {
    selectlevelstart();
    selectlevelIntro();
}

// An index without a statement leaves the old text in place and, unlike the object lists, reports
// nothing.
void KQ27_Mission_Handler::selectlevelstart() {
    const std::string* statement = At(Levels, GlobalScripts::CurrLevelIndex);
    if (statement && missionstatement)
        missionstatement->text = *statement;
}

void KQ27_Mission_Handler::selectlevelIntro() {
    const int32_t level = GlobalScripts::CurrLevelIndex;
    // Only the directly preceding briefing is switched off: at level 3 entry 2 goes off and entry
    // 3 on. Level 0 has no predecessor, and the test avoids a false report about entry -1.
    if (level >= 1)
        SetActiveAt(IntroLevels, level - 1, false, "IntroLevels");
    SetActiveAt(IntroLevels, level, true, "IntroLevels");
    if (Pexari_ObjectiveHandler::instance)
        Pexari_ObjectiveHandler::instance->PreObjective();
    // The time scale belongs to the world and may still be 0 from a dialog that stopped the game,
    // so it is put back to normal speed here.
    GetWorld().SetTimeScale(1);
}

void KQ27_Mission_Handler::selectlevel() {
    SetActiveAt(EnemyinLevels, GlobalScripts::CurrLevelIndex, true, "EnemyinLevels");
}

std::string KQ27_Mission_Handler::GetMissionText(int32_t /*mission*/) const {
    // Only a draw of 0 gives the first line, so the two are not meant to be equally likely.
    return engine::Random::Range(0, 3) == 0 ? "Good Work !" : "Nice Work!";
}

void KQ27_Mission_Handler::ResetForTests() {
    instance = nullptr;
}

void KQ27_Mission_Handler::Register() {
    using M = KQ27_Mission_Handler;
    engine::TypeRegistry::Register<M>(std::string(kTypeName))
        .Field("MH", &M::MH)
        .Field("EnemyinLevels", &M::EnemyinLevels)
        .Field("IntroLevels", &M::IntroLevels)
        .Field("Player", &M::Player)
        .Field("MCamera", &M::MCamera)
        .Field("Levels", &M::Levels)
        .Field("missionstatement", &M::missionstatement)
        .Field("position", &M::position)
        .Field("camra", &M::camra)
        .Handler("selectlevelstart", &M::selectlevelstart)
        .Handler("selectlevelIntro", &M::selectlevelIntro)
        .Handler("selectlevel", &M::selectlevel);
    engine::TypeRegistry::RegisterReset(std::string(kTypeName), &M::ResetForTests);
}
