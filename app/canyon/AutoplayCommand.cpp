#include "app/canyon/AutoplayCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "app/canyon/AutoplayProgress.h"

namespace {

constexpr int kLevels = 10;

// Playing ends up as "timeout". That also covers a level that failed to load or a game that asked
// to quit, since PlayLevel leaves the outcome at Playing in those cases.
const char* OutcomeName(AutopilotOutcome outcome) {
    switch (outcome) {
        case AutopilotOutcome::Won:
            return "won";
        case AutopilotOutcome::Lost:
            return "lost";
        case AutopilotOutcome::Playing:
            break;
    }
    return "timeout";
}

double ClockShare(const AutoplaySession::LevelResult& r) {
    return r.allowance > 0 ? 100 * r.clockUsed / r.allowance : 0;
}

void PrintLevel(const AutoplaySession::LevelResult& r) {
    std::printf(
        "level %d  %-7s  game %6.1f s  kills %2d  frames %6ld  health %3.0f %%  "
        "armour %3.0f %%  clock %5.1f of %3.0f s (%2.0f %%)%s%s\n",
        r.level, OutcomeName(r.outcome), r.gameSeconds, r.kills, r.frames, 100 * r.health,
        100 * r.armour, r.clockUsed, r.allowance, ClockShare(r),
        r.opensWithFight ? "  opens with a fight" : "", r.killed ? "  killed" : "");
}

}  // namespace

AutoplayCommand::AutoplayCommand(CLI::App& app, const RuntimeOptions& options) : options(options) {
    command = app.add_subcommand(
        "autoplay",
        "the autopilot plays levels headless: one line per level (result, game seconds, "
        "kills, frames) and a summary; exit 0 only when every level played was won");
    auto* one = command->add_option("--level", level, "play this level (0-9)")
                    ->check(CLI::Range(0, kLevels - 1));
    auto* every = command->add_flag("--all", all, "play every level in order (the default)");
    one->excludes(every);
    command->add_option("--mode", mode, "difficulty (default: Medium)")
        ->check(CLI::IsMember({"Easy", "Medium", "Hard"}));
    command->add_option("--seed", seed, "random seed of every level (default: 1)");
    command->add_flag("--verbose", verbose, "print each change of the autopilot's goal");
    command->add_flag("--idle", idle,
                      "a player who never moves or fires (the dialogs' buttons are still "
                      "pressed): how long he lasts");
    command->add_option("--max-seconds", maxSeconds,
                        "give a level up after this many seconds of frames (default: 600)");
}

int AutoplayCommand::Run() {
    AutoplaySession session(options, mode, seed);
    session.SetVerbose(verbose);
    session.SetIdle(idle);
    if (auto error = session.Boot()) {
        std::cerr << *error << '\n';
        return 2;
    }
    std::vector<int> levels;
    if (level >= 0) {
        levels.push_back(level);
    } else {
        for (int i = 0; i < kLevels; ++i) levels.push_back(i);
    }
    const auto begin = std::chrono::steady_clock::now();
    int won = 0;
    long frames = 0;
    double gameSeconds = 0;
    double health = 0;
    double mostClock = 0;
    int fights = 0;
    int killedInFights = 0;
    // Progress line: on a terminal, the level being played (not with --verbose's lines).
    AutoplayProgress progress(stdout, !verbose, mode, levels.size());
    for (int i : levels) {
        progress.Playing(i, won);
        const AutoplaySession::LevelResult result = session.PlayLevel(i, maxSeconds);
        progress.Clear();
        PrintLevel(result);
        won += result.Won() ? 1 : 0;
        frames += result.frames;
        gameSeconds += result.gameSeconds;
        health += result.health;
        mostClock = std::max(mostClock, ClockShare(result));
        fights += result.opensWithFight ? 1 : 0;
        killedInFights += result.opensWithFight && result.killed ? 1 : 0;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf(
        "autoplay %s%s, seed %llu: %d of %zu won, game %.1f s, %ld frames in %.2f s, "
        "mean health left %.0f %%, clock at most %.0f %% of the allowance, killed in %d of "
        "%d levels that open with a fight\n",
        mode.c_str(), idle ? " idle" : "", static_cast<unsigned long long>(seed), won,
        levels.size(), gameSeconds, frames, wall,
        100 * health / static_cast<double>(levels.size()), mostClock, killedInFights, fights);
    return won == static_cast<int>(levels.size()) ? 0 : 1;
}
