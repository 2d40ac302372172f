#include "app/autoplay/AutoplaySession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/MissionTally.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/mission/TimeController.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneNames.h"
#include "kit/character/Autopilot.h"
#include "kit/character/AutopilotHooks.h"

namespace {

void PrintGoal(const engine::World& world, const AutopilotGoal& goal) {
    static const char* const kKinds[] = {"wait", "press", "shoot", "reach"};
    std::printf("  frame %6ld  t %6.2f  %-5s %s\n", world.Frame(), world.GameTime(),
                kKinds[static_cast<int>(goal.kind)],
                goal.target ? goal.target->Name().c_str() : "");
}

}  // namespace

AutoplaySession::AutoplaySession(RuntimeOptions options, std::string mode, uint64_t seed)
    : options(std::move(options)), mode(std::move(mode)), seed(seed) {}

std::optional<std::string> AutoplaySession::Boot() {
    if (!options.homeFolder) {
        // Held in a member because options keeps only the path, which the runtime is built with.
        home = std::make_unique<TemporaryFolder>("canyon-autoplay-");
        options.homeFolder = home->Path();
    }
    runtime = std::make_unique<GameRuntime>(options);
    return runtime->Boot();
}

bool AutoplaySession::StartLevel(int32_t level) {
    // Each level as the level selection would start it, in a fresh World.
    runtime->Reset();
    GlobalScripts::CurrLevelIndex = level;
    Game_Mode::CurrentMode = mode;
    engine::Random::Seed(seed);
    pilot = std::make_unique<Autopilot>();
    pilot->SetIdle(idle);
    lastGoal = {};
    return runtime->LoadStartScene(std::string(SceneNames::kGamePlay));
}

AutopilotOutcome AutoplaySession::StepFrame() {
    engine::World& world = runtime->World();
    const AutopilotGoal goal = pilot->Step(world);
    if (verbose && (goal.kind != lastGoal.kind || goal.target != lastGoal.target))
        PrintGoal(world, goal);
    lastGoal = goal;
    runtime->StepFrame();
    return AutopilotHooks::Outcome(world);
}

AutoplaySession::LevelResult AutoplaySession::PlayLevel(int32_t level, double maxSeconds) {
    LevelResult result;
    result.level = level;
    if (!StartLevel(level))
        return result;
    engine::World& world = runtime->World();
    std::optional<bool> opensWithFight;
    while (world.RealTime() < maxSeconds && !runtime->QuitRequested()) {
        result.outcome = StepFrame();
        ++result.frames;
        ReadClock(result);
        if (!opensWithFight)
            opensWithFight = OpensWithFight();
        if (result.outcome != AutopilotOutcome::Playing)
            break;
    }
    result.opensWithFight = opensWithFight.value_or(false);
    result.gameSeconds = world.GameTime();
    if (const Pexari_ObjectiveHandler* handler = Pexari_ObjectiveHandler::instance)
        result.kills = handler->enemies_killedd;
    ReadWhatIsLeft(result);
    return result;
}

void AutoplaySession::ReadClock(LevelResult& result) {
    const auto* clock = runtime->World().FindComponent<TimeController>();
    if (!clock)
        return;
    // The clock only falls by a frame at a time, so a jump is the controller writing the
    // allowance as play begins.
    constexpr double kWritten = 0.5;
    const double left = clock->timeToCompleteLevel;
    if (result.frames == 1 || std::abs(left - clockLeft) > kWritten)
        result.allowance = left;
    clockLeft = left;
    result.clockUsed = std::max(0.0, result.allowance - left);
}

std::optional<bool> AutoplaySession::OpensWithFight() {
    const Pexari_ObjectiveHandler* handler = Pexari_ObjectiveHandler::instance;
    const Objective* first = handler ? handler->CurrentObjective() : nullptr;
    if (!first)
        return std::nullopt;  // not set up yet
    // Spawned soldiers fight from the start; placed walkers keep to their path until shot at.
    return first->type == ObjectiveTypes::Kill &&
           std::any_of(first->AsociatedObjects.begin(), first->AsociatedObjects.end(),
                       [](const AssociatedObject& entry) { return bool(entry.Prefab); });
}

void AutoplaySession::ReadWhatIsLeft(LevelResult& result) {
    result.killed = MissionTally::FailureReason() == MissionTally::Failure::Killed;
    const engine::SceneObject* player = runtime->World().FindWithTag("Player");
    const auto* health = player ? player->GetComponent<Selvari_CharacterHealth>() : nullptr;
    if (!health || health->MaxHealth <= 0)
        return;
    result.health = std::clamp(double(health->Health / health->MaxHealth), 0.0, 1.0);
    result.armour = std::clamp(double(DamageManager::plHP) / DamageManager::kPlayerPool, 0.0, 1.0);
}
