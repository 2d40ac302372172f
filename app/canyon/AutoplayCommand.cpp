/*
 * Registers the autoplay subcommand and, when it is chosen, plays one level or all of them in a
 * single AutoplaySession. The constructor only binds options to fields; the parse fills them, and
 * Run reads them afterwards. Run boots the session once, prints a line per level and adds the
 * results up into a summary and the exit status.
 */
#include "app/canyon/AutoplayCommand.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/autoplay/AutoplaySession.h"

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

void PrintLevel(const AutoplaySession::LevelResult& r) {
    std::printf("level %d  %-7s  game %6.1f s  kills %2d  frames %6ld\n", r.level,
                OutcomeName(r.outcome), r.gameSeconds, r.kills, r.frames);
}

}  // namespace

// The parser keeps references to the fields bound here, so this object must stay in place until
// the command line has been parsed.
AutoplayCommand::AutoplayCommand(CLI::App& app, const RuntimeOptions& options)
    : options(options) {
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
    command->add_option("--max-seconds", maxSeconds,
                        "give a level up after this many seconds of frames (default: 600)");
}

int AutoplayCommand::Run() {
    AutoplaySession session(options, mode, seed);
    session.SetVerbose(verbose);
    if (auto error = session.Boot()) {
        std::cerr << *error << '\n';
        return 2;
    }
    std::vector<int> levels;
    // The initial -1 lies outside the range --level accepts, so it marks that no level was named.
    if (level >= 0) {
        levels.push_back(level);
    } else {
        for (int i = 0; i < kLevels; ++i) levels.push_back(i);
    }
    // Taken after Boot, so the wall time covers only the levels.
    const auto begin = std::chrono::steady_clock::now();
    int won = 0;
    long frames = 0;
    double gameSeconds = 0;
    for (int i : levels) {
        const AutoplaySession::LevelResult result = session.PlayLevel(i, maxSeconds);
        PrintLevel(result);
        won += result.Won() ? 1 : 0;
        frames += result.frames;
        gameSeconds += result.gameSeconds;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("autoplay %s, seed %llu: %d of %zu won, game %.1f s, %ld frames in %.2f s\n",
                mode.c_str(), static_cast<unsigned long long>(seed), won, levels.size(),
                gameSeconds, frames, wall);
    // One level short is enough to fail: 9 of 10 won gives 1.
    return won == static_cast<int>(levels.size()) ? 0 : 1;
}
