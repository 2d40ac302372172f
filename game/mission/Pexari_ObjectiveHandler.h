#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"
#include "game/mission/Level.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class CharacterMotor;

/// Walks the current level's objectives: brings each objective's objects into
/// the world, counts kills, fades between objectives and hands the end of the
/// level to the mission controller. Sits on the same object as
/// KQ27_Mission_Handler.
class Pexari_ObjectiveHandler : public engine::Behaviour {
  public:
    static Pexari_ObjectiveHandler* instance;

    std::vector<Level> AllObjectives;      // by play index once reordered
    std::vector<int32_t> LevelsOrder;      // play index -> authored index
    std::vector<Level> AllObjectivesTemp;  // the authored order
    int32_t currentLevel = 0;
    int32_t Progress = 0;
    int32_t Enemies = 0;          // still to kill in the current Kill objective
    int32_t enemies_killedd = 0;  // kills counted since the scene started
    engine::Ref<engine::Image> toFade;
    engine::Ref<engine::Text> lastcheckpointtext;  // its parent is the banner
    engine::Ref<engine::Text> TargetText;
    engine::Ref<engine::Text> Total_EnemyText;

    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    /// The objective being played; none before the first or after the last.
    const Objective* CurrentObjective() const;
    /// True while the screen fades between two objectives.
    bool IsFading() const { return fading; }

    void PreObjective();
    void InitObjeiveMech();
    void EnemyKilled();
    void Progressed();
    void Player_RotY();
    void SwitchPlayerPosition(engine::SceneObject* position);
    void checklastobjective(const std::string& text);
    void settextontext(const std::string& settext);
    void on_highlightedtext();
    void off_highlightedtext();
    void Pauseenemies();
    void Resumeenemies();
    void FightAll_No_Call();
    void OutOfViewProcess();
    void level_caseScenerio();
    engine::TimedSequence Delay_Totaltext();

    static void Register();
    static void ResetForTests();

  private:
    void ReorderLevels();
    // Look-ups by index; a missing entry is reported as bad scene data.
    Level* LevelAt(int32_t level);
    Objective* ObjectiveAt(int32_t objective);
    AssociatedObject* EntryAt(int32_t objective, size_t entry);
    int32_t ObjectiveCount() const;
    bool CurrentIsKill() const;

    void ApplyStartLists(const Objective& objective);
    engine::SceneObject* SpawnAt(const AssociatedObject& entry);
    void TearDown(Objective& objective);
    void CallSuccess();
    void BeginTransition();
    void FadeInStep();
    void FadeOutStep();
    void TuneLevelFour(int32_t progress);
    CharacterMotor* PlayerMotor() const;
    void SelectPlayerWeapon(int32_t weapon);
    void SetCarry(bool carry);
    void SetBanner(bool shown);
    void SetKillObjectsActive(bool active);
    void SwitchOffFirstObjectiveEntry(size_t entry);

    bool Started = false;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    engine::ObjectRef Player;  // the player's character, from the mission handler
    int32_t w = 0;             // weapon put away while carrying
};
