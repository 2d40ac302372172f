// The intro's timed clips, on a small scene built in code.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Trace.h"
#include "game/menus/IntroButtonsSounds_selvari.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace {

using menus_test::MenuWorld;

class IntroSoundsTest : public MenuWorld {
  protected:
    /// (clip, game time) of every play of the intro's source.
    static std::vector<std::pair<std::string, double>> Plays() {
        std::vector<std::pair<std::string, double>> plays;
        for (const auto& entry : engine::Trace::Entries()) {
            // The fallbacks let entries of other kinds, which may lack these fields, simply fail
            // to match.
            if (entry.value("kind", "") == "audio" && entry.value("call", "") == "play" &&
                entry.value("object", "") == "Intro")
                plays.emplace_back(entry.value("clip", ""), entry.value("time", -1.0));
        }
        return plays;
    }
};

// The waits run one after another. The first tick comes at 1, three more follow 0.5 apart up to
// 2.5, the second clip comes 2 later at 4.5, and the third 3 after that at 7.5.
TEST_F(IntroSoundsTest, ClipsPlayAtTheirTimesAndTheThirdLoops) {
    Load("Title", [](engine::World& w) {
        engine::SceneObject* intro = Make(w, "Intro");
        intro->AddComponent<engine::AudioSource>();
        auto* sounds = intro->AddComponent<IntroButtonsSounds_selvari>();
        sounds->clip1.AssignName("tick");
        sounds->clip2.AssignName("whoosh");
        sounds->clip3.AssignName("theme");
        sounds->timee1 = 1;
        sounds->timee2 = 0.5f;
        sounds->timee3 = 2;
        sounds->timee4 = 3;
        sounds->timee5 = 100;  // read by nothing
    });
    auto* source = Obj("Intro")->GetComponent<engine::AudioSource>();
    // Expected times count from this moment, because the load's own frame has already moved the
    // game clock.
    const double started = world->GameTime();  // the first frame, which starts the sequence
    // Stops just before the third clip at 7.5, so looping must still be off. The rest brings the
    // total to 20 seconds, long enough to show that the loop adds no further plays to the trace.
    Seconds(7.4);
    EXPECT_FALSE(source->loop);
    Seconds(12.6);

    const std::vector<std::pair<std::string, double>> expected = {{"tick", 1.0},   {"tick", 1.5},
                                                                  {"tick", 2.0},   {"tick", 2.5},
                                                                  {"whoosh", 4.5}, {"theme", 7.5}};
    const auto plays = Plays();
    // A fatal check, since the loop below indexes both lists by the same number.
    ASSERT_EQ(plays.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].first, expected[i].first);
        // Each wait ends in the first frame after its time.
        EXPECT_GE(plays[i].second - started, expected[i].second - 1e-6);
        // A wait can end up to one frame late, so a tick due at 1.0 may come before about 1.0167.
        // The small margin on the lower bound absorbs rounding.
        EXPECT_LT(plays[i].second - started, expected[i].second + 1.0 / 60);
    }
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip.name, "theme");
}

TEST_F(IntroSoundsTest, WaitsCountGameTime) {
    Load("Title", [](engine::World& w) {
        engine::SceneObject* intro = Make(w, "Intro");
        intro->AddComponent<engine::AudioSource>();
        auto* sounds = intro->AddComponent<IntroButtonsSounds_selvari>();
        sounds->clip1.AssignName("tick");
        sounds->timee1 = 1;
    });
    // The sequence has already started in the load's frame, so this pauses a wait that is under
    // way.
    world->SetTimeScale(0);
    Seconds(5);
    EXPECT_TRUE(Plays().empty());
    world->SetTimeScale(1);
    Seconds(1);
    // The five paused seconds count for nothing: the first tick needs its full second of game
    // time, and the next one is not yet due.
    EXPECT_EQ(Plays().size(), 1u);
}

}  // namespace
