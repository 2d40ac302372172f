#include "app/attract/AttractStory.h"

#include <cstdio>
#include <regex>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/MissionResultSummary.h"
#include "game/mission/MissionTally.h"
#include "game/mission/ObjectiveGuide.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/GameStates.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

// What a player calls each scene of the path to play.
std::string SceneTitle(const std::string& scene) {
    if (scene == SceneNames::kStart)
        return "start screen";
    if (scene == SceneNames::kConsent)
        return "consent dialog";
    if (scene == SceneNames::kInit)
        return "title screen";
    if (scene == SceneNames::kMainMenu)
        return "main menu";
    if (scene == SceneNames::kGamePlay) {
        return "level " + std::to_string(GlobalScripts::CurrLevelIndex) + " (" +
               Game_Mode::CurrentMode + ")";
    }
    return "scene " + scene;
}

std::string ObjectiveKind(ObjectiveTypes type) {
    switch (type) {
        case ObjectiveTypes::Kill:
            return "kill";
        case ObjectiveTypes::Rescue:
            return "rescue";
        case ObjectiveTypes::Secure:
            break;
    }
    return "secure";
}

// A dialog's figure as it reads ("Time  0:18" -> "Time 0:18"); empty when not written.
std::string Figure(const engine::Ref<engine::Text>& text) {
    const engine::Text* t = text.Get();
    return t ? std::regex_replace(t->text, std::regex(" {2,}"), " ") : std::string();
}

bool Showing(const engine::ObjectRef& panel) {
    const engine::SceneObject* object = panel.Get();
    return object && object->ActiveInHierarchy();
}

}  // namespace

AttractStory::AttractStory(std::ostream& out) : out(out) {}

std::string AttractStory::WithoutCount(const std::string& order) {
    return std::regex_replace(order, std::regex(" [0-9]+/[0-9]+$"), "");
}

void AttractStory::Say(const std::string& text) {
    char time[32];
    std::snprintf(time, sizeof time, "%7.1f s  ", now);
    out << time << text << '\n';
    ++lines;
}

void AttractStory::AfterFrame(const engine::World& world) {
    now = world.RealTime();
    // The answer first: the click that gives it may also have moved on to the next scene.
    WatchConsent();
    if (world.ActiveSceneName() != scene)
        SceneCameUp(world);
    if (scene != SceneNames::kGamePlay)
        return;
    WatchBriefing();
    WatchPlay(world);
    WatchResult(world);
}

void AttractStory::SceneCameUp(const engine::World& world) {
    scene = world.ActiveSceneName();
    briefed = playing = resultTold = false;
    progress = kills = 0;
    order.clear();
    Say(SceneTitle(scene));
}

void AttractStory::WatchConsent() {
    const int32_t answer = engine::PrefStore::HasKey(PrefKeys::kResultGdpr)
                               ? engine::PrefStore::GetInt(PrefKeys::kResultGdpr)
                               : -1;
    // The answer the run started with is no step of it.
    if (consent && answer != *consent && answer >= 0)
        Say(answer == 1 ? "consent accepted (personalised ads)" : "consent declined");
    consent = answer;
}

void AttractStory::WatchBriefing() {
    const KQ27_Mission_Handler* mission = KQ27_Mission_Handler::instance;
    if (briefed || !mission)
        return;
    const engine::Text* statement = mission->missionstatement.Get();
    if (!statement || statement->text.empty())
        return;
    briefed = true;
    Say("level " + std::to_string(GlobalScripts::CurrLevelIndex) + " briefing: " + statement->text);
}

void AttractStory::WatchPlay(const engine::World& world) {
    const Kq27_Game_Controller* controller = Kq27_Game_Controller::instance;
    if (!playing && controller && controller->State == GameStates::Start) {
        playing = true;
        Say("play starts");
    }
    const Pexari_ObjectiveHandler* handler = Pexari_ObjectiveHandler::instance;
    if (!handler)
        return;
    const auto& levels = handler->AllObjectives;
    const size_t level = static_cast<size_t>(handler->currentLevel);
    const size_t count = level < levels.size() ? levels[level].All.size() : 0;
    // Every enemy that died, as the result dialog counts them; while a kill order runs, what
    // it still asks for.
    for (; kills < MissionTally::Kills(); ++kills) {
        const bool killOrder =
            static_cast<size_t>(progress) < count &&
            levels[level].All[static_cast<size_t>(progress)].type == ObjectiveTypes::Kill;
        // The last kill of an order may have moved the handler on already.
        const int32_t left = handler->Progress == progress ? handler->Enemies : 0;
        std::string line = "kill " + std::to_string(kills + 1);
        if (killOrder)
            line += left > 0 ? ", " + std::to_string(left) + " left to kill" : ", none left";
        Say(line);
    }
    for (; progress < handler->Progress; ++progress) {
        std::string what = WithoutCount(order);
        if (what.empty() && static_cast<size_t>(progress) < count)
            what = ObjectiveKind(levels[level].All[static_cast<size_t>(progress)].type);
        Say("objective " + std::to_string(progress + 1) + " of " + std::to_string(count) +
            " reached: " + what);
        order.clear();
    }
    if (const ObjectiveGuide* guide = world.FindComponent<ObjectiveGuide>();
        guide && !guide->Line().empty()) {
        order = guide->Line();
    }
}

void AttractStory::WatchResult(const engine::World& world) {
    const MissionResultSummary* summary = world.FindComponent<MissionResultSummary>();
    if (resultTold || !summary)
        return;
    if (Showing(summary->successPanel) && !Figure(summary->timeText).empty()) {
        resultTold = true;
        Say("result: mission success; " + Figure(summary->timeText) + ", " +
            Figure(summary->killsText) + ", " + Figure(summary->accuracyText) + ", rating " +
            Figure(summary->ratingText));
    } else if (Showing(summary->failedPanel)) {
        resultTold = true;
        const std::string reason = Figure(summary->reasonText);
        Say("result: mission failed" + (reason.empty() ? "" : ": " + reason));
    }
}
