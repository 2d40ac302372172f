#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

class Pexari_ObjectiveHandler;

/// Per level of the scene: the mission statement, the briefing objects and the
/// enemy group, in play order. Shows the current level's statement and briefing
/// and switches its enemies on when play starts.
class KQ27_Mission_Handler : public engine::Behaviour {
  public:
    static KQ27_Mission_Handler* instance;

    engine::Ref<Pexari_ObjectiveHandler> MH;  // its LevelsOrder orders the lists below
    std::vector<engine::ObjectRef> EnemyinLevels;
    std::vector<engine::ObjectRef> IntroLevels;
    engine::ObjectRef Player;
    engine::ObjectRef MCamera;
    std::vector<std::string> Levels;  // mission statements
    engine::Ref<engine::Text> missionstatement;
    engine::ObjectRef position;
    engine::ObjectRef camra;

    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

    void selectlevelstart();
    void selectlevelIntro();
    void selectlevel();
    /// A praise line at random; the argument is not used.
    std::string GetMissionText(int32_t mission) const;

    static void Register();
    static void ResetForTests();
};
