/*
 * Drives a level from one objective to the next. InitObjeiveMech brings in the first; EnemyKilled
 * and Progressed then raise Progress, run the level's own script and either begin a fade or report
 * success. Update steps the fade, and once the screen is covered OutOfViewProcess tears down the
 * previous objective and brings in the next. Progress therefore already names the new objective
 * while the old one is still in the world. The fade moves only after InitObjeiveMech has set
 * Started.
 */
#include "game/mission/Pexari_ObjectiveHandler.h"

#include <charconv>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/VignetteAndChromaticAberration.h"
#include "engine/services/DebugLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/LevelOrder.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneObjects.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/ThirdPersonCamera.h"

Pexari_ObjectiveHandler* Pexari_ObjectiveHandler::instance = nullptr;

namespace {

constexpr std::string_view kTypeName = "Pexari_ObjectiveHandler";
constexpr float kKillTimeScale = 0.3f;

// Seven significant digits, the way the fader's alpha has always been logged.
std::string FormatAlpha(float value) {
    // Seven digits with sign, point and exponent fit easily in 32 characters. to_chars writes no
    // terminating zero, so the string is cut at result.ptr.
    char buffer[32];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

AIController* AiOf(const engine::ObjectRef& copy) {
    engine::SceneObject* object = copy.Get();
    return object ? object->GetComponent<AIController>() : nullptr;
}

// The order of these fields matters, because callers fill them by position: {15, 10, 10, 5} means
// sight 15, notice 10, friendHurt 10 and minStand 5.
struct AiDistances {
    float sight;
    float notice;
    float friendHurt;
    float minStand;
};

void ApplyDistances(AIController& ai, const AiDistances& d) {
    ai.sightDistance = d.sight;
    ai.noticeDistance = d.notice;
    ai.friendHurtDistance = d.friendHurt;
    ai.minStandDistance = d.minStand;
}

}  // namespace

void Pexari_ObjectiveHandler::OnCreated() {
    // Without a mission handler on this object, or with its Player unset, Player stays empty, and
    // the weapon, carry and teleport steps then do nothing.
    if (auto* mission = GetComponent<KQ27_Mission_Handler>(); mission && mission->Player) {
        Player = mission->Player;
    }
    instance = this;
    ReorderLevels();
    currentLevel = GlobalScripts::CurrLevelIndex;
}

void Pexari_ObjectiveHandler::OnDestroyed() {
    // The test keeps the pointer of a newer handler when an older one is destroyed after it.
    if (instance == this)
        instance = nullptr;
}

void Pexari_ObjectiveHandler::ReorderLevels() {
    // The authored order is copied first, because AllObjectives is both the source and the result.
    // A second call would take the play order for the authored one.
    AllObjectivesTemp = AllObjectives;
    Reorder(AllObjectives, AllObjectivesTemp, LevelsOrder, [](size_t i) {
        engine::ReportEngineError(std::string(kTypeName) + ": LevelsOrder[" + std::to_string(i) +
                                  "] is missing or not an index of AllObjectives; that "
                                  "level keeps its authored place");
    });
}

void Pexari_ObjectiveHandler::Start() {
    StartSequence(Delay_Totaltext());
    engine::DebugLog::Log("Mode In Game" + Game_Mode::CurrentMode);
}

// Writes the total once, 0.1 s after the start, so the text shows Enemies as it stands then. Later
// changes to Enemies reach it only when this sequence is run again.
engine::TimedSequence Pexari_ObjectiveHandler::Delay_Totaltext() {
    co_await engine::WaitSeconds(0.1);
    if (Total_EnemyText)
        Total_EnemyText->text = std::to_string(Enemies);
}

void Pexari_ObjectiveHandler::Update() {
    if (TargetText)
        TargetText->text = std::to_string(enemies_killedd);
    // One fade step at most runs in a frame. When FadeInStep flips the flags, fading out begins
    // with the next Update.
    if (Started && fading) {
        if (fadeIn) {
            FadeInStep();
        } else if (fadeOut) {
            FadeOutStep();
        }
    }
}

// The pointer leads into AllObjectives, so it holds only while that vector is not resized or
// reassigned.
Level* Pexari_ObjectiveHandler::LevelAt(int32_t level) {
    if (level < 0 || static_cast<size_t>(level) >= AllObjectives.size()) {
        engine::ReportEngineError(std::string(kTypeName) + ": no level " + std::to_string(level) +
                                  " in AllObjectives (" + std::to_string(AllObjectives.size()) +
                                  " levels)");
        return nullptr;
    }
    return &AllObjectives[static_cast<size_t>(level)];
}

// Looks in currentLevel only. A bad level is reported by LevelAt and a bad objective here, so one
// failed look-up gives one report.
Objective* Pexari_ObjectiveHandler::ObjectiveAt(int32_t objective) {
    Level* level = LevelAt(currentLevel);
    if (!level)
        return nullptr;
    if (objective < 0 || static_cast<size_t>(objective) >= level->All.size()) {
        engine::ReportEngineError(std::string(kTypeName) + ": level " +
                                  std::to_string(currentLevel) + " has no objective " +
                                  std::to_string(objective));
        return nullptr;
    }
    return &level->All[static_cast<size_t>(objective)];
}

AssociatedObject* Pexari_ObjectiveHandler::EntryAt(int32_t objective, size_t entry) {
    Objective* target = ObjectiveAt(objective);
    if (!target)
        return nullptr;
    if (entry >= target->AsociatedObjects.size()) {
        engine::ReportEngineError(
            std::string(kTypeName) + ": level " + std::to_string(currentLevel) + ", objective " +
            std::to_string(objective) + " has no associated object " + std::to_string(entry));
        return nullptr;
    }
    return &target->AsociatedObjects[entry];
}

// Reports nothing, unlike LevelAt, so it can be asked freely. A level out of range counts as
// having no objectives.
int32_t Pexari_ObjectiveHandler::ObjectiveCount() const {
    if (currentLevel < 0 || static_cast<size_t>(currentLevel) >= AllObjectives.size())
        return 0;
    return static_cast<int32_t>(AllObjectives[static_cast<size_t>(currentLevel)].All.size());
}

// The quiet counterpart of ObjectiveAt: Progress equal to the count is the normal state after the
// last objective, not bad data.
const Objective* Pexari_ObjectiveHandler::CurrentObjective() const {
    if (Progress < 0 || Progress >= ObjectiveCount())
        return nullptr;
    return &AllObjectives[static_cast<size_t>(currentLevel)].All[static_cast<size_t>(Progress)];
}

bool Pexari_ObjectiveHandler::CurrentIsKill() const {
    const Objective* current = CurrentObjective();
    return current && current->type == ObjectiveTypes::Kill;
}

// Enabling comes before disabling, so an object named in both lists ends up inactive.
void Pexari_ObjectiveHandler::ApplyStartLists(const Objective& objective) {
    if (!objective.Use)
        return;
    for (const engine::ObjectRef& ref : objective.AsociatedObjectsToEnable) SetActive(ref, true);
    for (const engine::ObjectRef& ref : objective.AsociatedObjectsToDisable) SetActive(ref, false);
}

// The prefab is the thing copied; AObject only lends its position and rotation. If either is
// missing nothing is spawned and the caller stores a null copy.
engine::SceneObject* Pexari_ObjectiveHandler::SpawnAt(const AssociatedObject& entry) {
    engine::SceneObject* source = entry.Prefab.Get();
    engine::SceneObject* place = entry.AObject.Get();
    if (!source || !place)
        return nullptr;
    const engine::Transform& pose = place->GetTransform();
    return GetWorld().Spawn(*source, pose.Position(), pose.Rotation());
}

// Applies the first objective's start lists ahead of play. It spawns nothing and leaves Started
// alone; InitObjeiveMech applies the same lists again.
void Pexari_ObjectiveHandler::PreObjective() {
    Progress = 0;
    if (Objective* first = ObjectiveAt(0))
        ApplyStartLists(*first);
}

void Pexari_ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* first = ObjectiveAt(0);
    if (!first)
        return;
    if (first->type == ObjectiveTypes::Kill) {
        // Each associated object counts as one enemy, with or without a prefab: five entries need
        // five calls of EnemyKilled.
        Enemies = static_cast<int32_t>(first->AsociatedObjects.size());
    }

    const std::string& mode = Game_Mode::CurrentMode;
    const bool easy = mode == "Easy";
    const bool medium = mode == "Medium";
    const bool hard = mode == "Hard";
    for (AssociatedObject& entry : first->AsociatedObjects) {
        if (!easy && !medium && !hard)
            break;  // an unknown mode brings nothing in
        // An entry without a prefab is an object already in the scene. It is only switched on and
        // keeps its own AI distances.
        if (!entry.Prefab) {
            SetActive(entry.AObject, true);
            continue;
        }
        entry.Instanced = SpawnAt(entry);
        AIController* ai = AiOf(entry.Instanced);
        if (easy) {
            if (ai)
                ApplyDistances(*ai, {15, 10, 10, 5});
            engine::DebugLog::Log("Game In Easy Mode" + mode);
        } else if (medium) {
            if (ai)
                ApplyDistances(*ai, {25, 10, 10, 10});
            engine::DebugLog::Log("Change Enemy values level Wise");
            // The first level overrides the 10 set just above with 30, so this must come after
            // ApplyDistances.
            if (ai && GlobalScripts::CurrLevelIndex == 0)
                ai->minStandDistance = 30;
            engine::DebugLog::Log("Game In Medium Mode" + mode);
        } else {
            if (ai)
                ApplyDistances(*ai, {30, 25, 10, 15});
            engine::DebugLog::Log("Game In Hard Mode" + mode);
        }
    }

    if (first->SwitchPlayer)
        SwitchPlayerPosition(first->PositionRef.Get());
    // The start lists come last, so they can still switch off an object that the loop has just
    // switched on.
    ApplyStartLists(*first);
}

// Deaths outside a Kill objective are ignored altogether, so they don't raise enemies_killedd
// either.
void Pexari_ObjectiveHandler::EnemyKilled() {
    if (!CurrentIsKill())
        return;
    // The two counters run differently: enemies_killedd goes on rising from one objective to the
    // next, while Enemies is filled again for each Kill objective and counts down to zero.
    ++enemies_killedd;
    --Enemies;
    if (Enemies > 0)
        return;

    engine::DebugLog::Log("Objevtive Complete Kill");
    GetWorld().SetTimeScale(kKillTimeScale);
    if (engine::SceneObject* camera = GetWorld().FindWithTag("MainCamera")) {
        if (auto* vignette = camera->GetComponent<engine::VignetteAndChromaticAberration>()) {
            vignette->SetEnabled(true);
        }
    }

    // Progress rises before the level script runs, because the script tests the new value.
    // Finishing the objective at index 2 makes it see 3.
    ++Progress;
    level_caseScenerio();
    if (Progress < ObjectiveCount()) {
        BeginTransition();
    } else {
        engine::DebugLog::Log("Level Complete Kill");
        CallSuccess();
    }
}

// Ends the current objective whatever its type. Besides direct calls, level_caseScenerio queues it
// by name for steps that finish by themselves.
void Pexari_ObjectiveHandler::Progressed() {
    ++Progress;
    level_caseScenerio();
    if (Progress < ObjectiveCount()) {
        BeginTransition();
        return;
    }
    // Progress is already past the end here, so the objective just finished lies one below it. No
    // fade follows the last objective, so its teardown happens now and not in OutOfViewProcess.
    Objective* finished = ObjectiveAt(Progress - 1);
    if (finished)
        TearDown(*finished);
    CallSuccess();
    // Ending a Rescue normally puts the weapon back in OutOfViewProcess. That doesn't run after
    // the last objective, so the carrying is ended here.
    if (finished && finished->type == ObjectiveTypes::Rescue) {
        SetCarry(false);
        SelectPlayerWeapon(w);
    }
}

void Pexari_ObjectiveHandler::CallSuccess() {
    Kq27_Game_Controller* controller = Kq27_Game_Controller::instance;
    if (!controller)
        return;
    // Only the last level passes true. With 15 levels, level 13 gives 14 < 15 and the plain call,
    // while level 14 gives 15 < 15, which fails.
    if (currentLevel + 1 < static_cast<int32_t>(AllObjectives.size())) {
        controller->OnSuccessAfter();
    } else {
        controller->OnSuccessAfter(true);
    }
}

// Only entries marked DisableOnNext go: spawned copies are destroyed, scene objects switched off.
// The others live on into later objectives, which TuneLevelFour relies on.
void Pexari_ObjectiveHandler::TearDown(Objective& objective) {
    for (AssociatedObject& entry : objective.AsociatedObjects) {
        if (!entry.DisableOnNext)
            continue;
        if (entry.Prefab) {
            if (engine::SceneObject* copy = entry.Instanced.Get())
                GetWorld().Destroy(copy);
        } else {
            SetActive(entry.AObject, false);
        }
    }
}

// The alpha is left as it is. A transition begun during a fade-out therefore turns back from the
// current alpha and doesn't jump to clear.
void Pexari_ObjectiveHandler::BeginTransition() {
    if (toFade && toFade->Object())
        toFade->Object()->SetActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

void Pexari_ObjectiveHandler::FadeInStep() {
    // With no image to cover the screen the switch is made at once, and the next FadeOutStep
    // clears the flags. Otherwise the level would stay stuck in the fade.
    if (!toFade) {
        engine::ReportEngineError(std::string(kTypeName) +
                                  ": toFade is not set; the objective switches uncovered");
        fadeIn = false;
        fadeOut = true;
        OutOfViewProcess();
        return;
    }
    float& alpha = toFade->color.a;
    engine::DebugLog::Log("in: " + FormatAlpha(alpha));
    // Alpha grows by the frame time, so a fade from 0 takes about one second of it. The test comes
    // before the step: 0.98 plus 0.05 gives 1.03, and the objects are switched on the following
    // frame, when the cover has been full for a frame.
    if (alpha < 1) {
        alpha += GetWorld().DeltaTime();
        return;
    }
    fadeIn = false;
    fadeOut = true;
    OutOfViewProcess();
}

void Pexari_ObjectiveHandler::FadeOutStep() {
    if (!toFade) {
        fadeIn = fadeOut = fading = false;
        return;
    }
    float& alpha = toFade->color.a;
    engine::DebugLog::Log("out: " + FormatAlpha(alpha));
    // The same rule in reverse: 0.02 minus 0.05 gives -0.03, and the frame after that ends the
    // fade and switches the image off.
    if (alpha > 0) {
        alpha -= GetWorld().DeltaTime();
        return;
    }
    fadeIn = false;
    fadeOut = false;
    fading = false;
    if (toFade->Object())
        toFade->Object()->SetActive(false);
}

// Swaps the two objectives' objects. It needs Progress to be at least 1 and below the count;
// otherwise a look-up fails, is reported, and nothing is changed.
void Pexari_ObjectiveHandler::OutOfViewProcess() {
    const int32_t p = Progress;
    Objective* next = ObjectiveAt(p);
    Objective* previous = ObjectiveAt(p - 1);
    if (!next || !previous)
        return;

    // Teardown goes before the loop, so a scene object used by both objectives is switched off
    // here and on again below.
    TearDown(*previous);

    const float maxStand = currentLevel == 4 ? 10.0f : 20.0f;
    for (AssociatedObject& entry : next->AsociatedObjects) {
        if (!entry.Prefab) {
            SetActive(entry.AObject, true);
            continue;
        }
        entry.Instanced = SpawnAt(entry);
        if (AIController* ai = AiOf(entry.Instanced)) {
            // These distances are the same in every mode; Easy, Medium and Hard only affect the
            // first objective.
            ApplyDistances(*ai, {25, 10, 10, 4});
            ai->maxStandDistance = maxStand;
        }
    }

    // Must follow the loop, since it changes copies spawned there and would otherwise be
    // overwritten by the general values.
    if (currentLevel == 4)
        TuneLevelFour(p);

    if (next->type == ObjectiveTypes::Kill) {
        Enemies = static_cast<int32_t>(next->AsociatedObjects.size());
    }

    // What the player carries depends on the objective just finished: ending a Secure starts the
    // carrying, ending a Rescue ends it, and a Kill leaves it unchanged.
    switch (previous->type) {
        case ObjectiveTypes::Rescue:
            SelectPlayerWeapon(w);
            SetCarry(false);
            break;
        case ObjectiveTypes::Secure:
            // The current weapon is read before slot 0 is selected; the other way round, w would
            // hold 0 and the player's weapon would be lost.
            if (CharacterMotor* motor = PlayerMotor())
                w = motor->CurrentWeaponIndex();
            SelectPlayerWeapon(0);
            SetCarry(true);
            break;
        case ObjectiveTypes::Kill:
            break;
    }

    if (next->SwitchPlayer)
        SwitchPlayerPosition(next->PositionRef.Get());
    ApplyStartLists(*next);
}

// Takes the index of the objective just brought in, but also adjusts enemies left over from
// earlier ones, through the Instanced references kept in their entries.
void Pexari_ObjectiveHandler::TuneLevelFour(int32_t progress) {
    auto tune = [this](int32_t objective, size_t entry, auto change) {
        AssociatedObject* target = EntryAt(objective, entry);
        if (!target)
            return;
        if (AIController* ai = AiOf(target->Instanced))
            change(*ai);  // destroyed copies skip
    };
    // The returned function holds its own copy of value, because the parameter is gone by the time
    // tune calls it.
    auto maxStand = [](float value) {
        return [value](AIController& ai) { ai.maxStandDistance = value; };
    };
    auto friendHurt = [](float value) {
        return [value](AIController& ai) { ai.friendHurtDistance = value; };
    };
    if (progress == 1) {
        // Entries 7 to 9 of the new objective get 30 in place of the 10 that this level's enemies
        // are given on spawning.
        for (size_t entry : {7u, 8u, 9u}) tune(1, entry, maxStand(30));
        const std::pair<size_t, float> survivors[] = {{2, 25}, {4, 20},  {5, 20},
                                                      {3, 15}, {12, 15}, {8, 20}};
        for (const auto& [entry, value] : survivors) tune(0, entry, friendHurt(value));
    } else if (progress == 3) {
        // At index 3 the change goes to objective 1, whose copies may have outlived two
        // transitions.
        for (size_t entry : {15u, 16u}) tune(1, entry, maxStand(30));
    }
}

CharacterMotor* Pexari_ObjectiveHandler::PlayerMotor() const {
    engine::SceneObject* player = Player.Get();
    return player ? player->GetComponent<CharacterMotor>() : nullptr;
}

void Pexari_ObjectiveHandler::SelectPlayerWeapon(int32_t weapon) {
    if (CharacterMotor* motor = PlayerMotor())
        motor->SelectWeapon(weapon);
}

void Pexari_ObjectiveHandler::SetCarry(bool carry) {
    engine::SceneObject* player = Player.Get();
    if (!player)
        return;
    if (auto* animator = player->GetComponent<engine::Animator>())
        animator->SetBool("Carry", carry);
}

void Pexari_ObjectiveHandler::SwitchPlayerPosition(engine::SceneObject* position) {
    engine::SceneObject* player = Player.Get();
    if (!player || !position)
        return;
    // Only the position is taken over. Turning the view is a separate step, Player_RotY.
    player->GetTransform().Teleport(position->GetTransform().Position());
}

void Pexari_ObjectiveHandler::Player_RotY() {
    KQ27_Mission_Handler* mission = KQ27_Mission_Handler::instance;
    engine::SceneObject* cameraObject = mission ? mission->MCamera.Get() : nullptr;
    auto* camera = cameraObject ? cameraObject->GetComponent<ThirdPersonCamera>() : nullptr;
    Objective* current = ObjectiveAt(Progress);
    if (!camera || !current || !current->PositionRef)
        return;
    camera->horizontalAngle = current->PositionRef->GetTransform().LocalEulerAngles().y;
}

// The text changes at once, but the banner opens after 3 s and closes after 8 s, so it shows for 5
// s. The strings are handler names from Register and must match them.
void Pexari_ObjectiveHandler::checklastobjective(const std::string& text) {
    if (lastcheckpointtext)
        lastcheckpointtext->text = text;
    InvokeLater("on_highlightedtext", 3);
    InvokeLater("off_highlightedtext", 8);
}

// The quick form of checklastobjective: the banner opens after 0.1 s and closes after 3 s.
void Pexari_ObjectiveHandler::settextontext(const std::string& settext) {
    if (lastcheckpointtext)
        lastcheckpointtext->text = settext;
    InvokeLater("on_highlightedtext", 0.1);
    InvokeLater("off_highlightedtext", 3);
}

void Pexari_ObjectiveHandler::on_highlightedtext() {
    SetBanner(true);
}

void Pexari_ObjectiveHandler::off_highlightedtext() {
    SetBanner(false);
}

// Switches the text's parent, so the whole banner appears and goes with it. A text without a
// parent is left alone.
void Pexari_ObjectiveHandler::SetBanner(bool shown) {
    engine::SceneObject* text = lastcheckpointtext ? lastcheckpointtext->Object() : nullptr;
    if (text && text->Parent())
        text->Parent()->SetActive(shown);
}

void Pexari_ObjectiveHandler::Pauseenemies() {
    SetKillObjectsActive(false);
}

void Pexari_ObjectiveHandler::Resumeenemies() {
    SetKillObjectsActive(true);
}

// Entries not marked DisableOnNext are passed over, and outside a Kill objective nothing happens.
void Pexari_ObjectiveHandler::SetKillObjectsActive(bool active) {
    const Objective* current = CurrentObjective();
    if (!current || current->type != ObjectiveTypes::Kill)
        return;
    for (const AssociatedObject& entry : current->AsociatedObjects) {
        if (entry.DisableOnNext)
            SetActive(entry.AObject, active);
    }
}

void Pexari_ObjectiveHandler::FightAll_No_Call() {
    // Each pair is maxStandDistance, then friendHurtDistance, for the first objective's entries 0
    // to 3; entry 2, for example, gets 60 and 20. A missing entry is reported and the rest are
    // still tuned.
    const std::pair<float, float> tuning[] = {{10, 13}, {13, 15}, {60, 20}, {10, 20}};
    for (size_t i = 0; i < 4; ++i) {
        AssociatedObject* entry = EntryAt(0, i);
        if (!entry)
            continue;
        if (AIController* ai = AiOf(entry->Instanced)) {
            ai->maxStandDistance = tuning[i].first;
            ai->friendHurtDistance = tuning[i].second;
        }
    }
}

void Pexari_ObjectiveHandler::SwitchOffFirstObjectiveEntry(size_t entry) {
    if (AssociatedObject* target = EntryAt(0, entry))
        SetActive(target->AObject, false);
}

// Progress has already been raised when this runs, so the numbers tested are those of the
// objective about to begin. Levels without a case need no extra step.
void Pexari_ObjectiveHandler::level_caseScenerio() {
    switch (currentLevel) {
        case 1:
            if (Progress == 3)
                checklastobjective(" Now Shoot Barral to Destroy Tank ");
            if (Progress == 4)
                checklastobjective(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                checklastobjective("Congratulations All prisoners are free Now");
                // This objective completes itself after 3 s. The queued call raises Progress to 4,
                // which matches nothing here, so it isn't queued again.
                InvokeLater("Progressed", 3);
            }
            break;
        case 10:
            engine::DebugLog::Log("Current " + std::to_string(Progress));
            if (Progress == 1)
                checklastobjective("Nice Work Now Get to the Next Station ");
            if (Progress == 2)
                checklastobjective(" \nYou Completed the mission");
            if (Progress == 3)
                checklastobjective(" \nCongurlate You Saved Station");
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                // The object belongs to the first objective although Progress is 2; it is switched
                // off by hand whatever its DisableOnNext says.
                SwitchOffFirstObjectiveEntry(1);
                InvokeLater("Progressed", 3);
            }
            break;
        case 13:
            if (Progress == 2) {
                SwitchOffFirstObjectiveEntry(2);
                SwitchOffFirstObjectiveEntry(3);
            }
            break;
        case 14:
            if (Progress == 2)
                SwitchOffFirstObjectiveEntry(1);
            break;
        default:
            break;
    }
}

void Pexari_ObjectiveHandler::ResetForTests() {
    instance = nullptr;
}

void Pexari_ObjectiveHandler::Register() {
    using H = Pexari_ObjectiveHandler;
    // The strings are the names used by scene data and InvokeLater. settextontext has a second
    // form without an argument, which passes empty text, and Delay_Totaltext is wrapped because
    // its sequence must be handed to StartSequence to run.
    engine::TypeRegistry::Register<H>(std::string(kTypeName))
        .Field("AllObjectives", &H::AllObjectives)
        .Field("LevelsOrder", &H::LevelsOrder)
        .Field("AllObjectivesTemp", &H::AllObjectivesTemp)
        .Field("currentLevel", &H::currentLevel)
        .Field("Progress", &H::Progress)
        .Field("Enemies", &H::Enemies)
        .Field("enemies_killedd", &H::enemies_killedd)
        .Field("toFade", &H::toFade)
        .Field("lastcheckpointtext", &H::lastcheckpointtext)
        .Field("TargetText", &H::TargetText)
        .Field("Total_EnemyText", &H::Total_EnemyText)
        .Handler("PreObjective", &H::PreObjective)
        .Handler("InitObjeiveMech", &H::InitObjeiveMech)
        .Handler("EnemyKilled", &H::EnemyKilled)
        .Handler("Progressed", &H::Progressed)
        .Handler("Player_RotY", &H::Player_RotY)
        .Handler("checklastobjective", &H::checklastobjective)
        .Handler("settextontext", &H::settextontext)
        .Handler("settextontext", std::function<void(H&)>([](H& h) { h.settextontext({}); }))
        .Handler("on_highlightedtext", &H::on_highlightedtext)
        .Handler("off_highlightedtext", &H::off_highlightedtext)
        .Handler("Pauseenemies", &H::Pauseenemies)
        .Handler("Resumeenemies", &H::Resumeenemies)
        .Handler("FightAll_No_Call", &H::FightAll_No_Call)
        .Handler("OutOfViewProcess", &H::OutOfViewProcess)
        .Handler("level_caseScenerio", &H::level_caseScenerio)
        .Handler("Delay_Totaltext",
                 std::function<void(H&)>([](H& h) { h.StartSequence(h.Delay_Totaltext()); }));
    engine::TypeRegistry::RegisterReset(std::string(kTypeName), &H::ResetForTests);
}
