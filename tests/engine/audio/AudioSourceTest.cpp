// Audio sources headless: every play is a trace entry, clip names stay plain
// file names, and the playing flag follows play, stop and disabling.

#include "engine/audio/AudioSource.h"

#include <functional>

#include "engine/EngineTypes.h"
#include "engine/data/FieldJson.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using json = nlohmann::json;

// A refused name marks the test as failed, but the clip is still returned and the test continues.
AudioClip Clip(const std::string& name) {
    AudioClip clip;
    EXPECT_TRUE(clip.AssignName(name));
    return clip;
}

class AudioSourceTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        source = world->CreateObject("Gun")->AddComponent<AudioSource>();
        // Given only after the component is live, so the set-up itself plays nothing and the call
        // cases can expect exactly one audio entry.
        source->clip = Clip("shot");
    }

    AudioSource* source = nullptr;
};

struct CallCase {
    const char* name;
    std::function<void(AudioSource&)> call;
    json expected;  // the one audio entry, its keys beyond frame/time/kind
};

// A one-shot is recorded with the clip it is given, not with the source's own "shot".
// PlayClipAtPoint is static and needs no source, so its entry carries the object name "One shot
// audio" and the point. Calls by handler name have to leave the same entry as direct ones.
const CallCase kCallCases[] = {
    {"Play",
     [](AudioSource& s) { s.Play(); },
     {{"call", "play"}, {"clip", "shot"}, {"object", "Gun"}}},
    {"Stop",
     [](AudioSource& s) { s.Stop(); },
     {{"call", "stop"}, {"clip", "shot"}, {"object", "Gun"}}},
    {"OneShotNamesItsOwnClip",
     [](AudioSource& s) { s.PlayOneShot(Clip("click")); },
     {{"call", "one_shot"}, {"clip", "click"}, {"object", "Gun"}}},
    {"OneShotAtAPoint",
     [](AudioSource&) {
         // These coordinates are exact in float, so they compare equal to the doubles in the
         // expected JSON.
         AudioSource::PlayClipAtPoint(Clip("boom"), {1, 2.5f, -3});
     },
     {{"call", "one_shot_at"},
      {"clip", "boom"},
      {"object", "One shot audio"},
      {"point", {1, 2.5, -3}}}},
    {"PlayHandlerByName",
     [](AudioSource& s) { World::CallHandler(s, "Play", {}); },
     {{"call", "play"}, {"clip", "shot"}, {"object", "Gun"}}},
    {"StopHandlerByName",
     [](AudioSource& s) { World::CallHandler(s, "Stop", {}); },
     {{"call", "stop"}, {"clip", "shot"}, {"object", "Gun"}}},
};

void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioCallTest : public AudioSourceTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(AudioCallTest, RecordsOneEntry) {
    GetParam().call(*source);
    // Comparing the whole list also fails when a call leaves a second audio entry.
    EXPECT_EQ(TraceDetails("audio"), std::vector<json>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Calls, AudioCallTest, ::testing::ValuesIn(kCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayingLastsUntilStoppedOrDisabled) {
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // 600 frames are 10 seconds at 60 frames per second.
    Step(*world, 600);  // a non-looping clip has no end headless
    EXPECT_TRUE(source->IsPlaying());
    // A one-shot leaves the playing flag alone: it is still set from Play, and only Stop clears
    // it.
    source->PlayOneShot(Clip("click"));
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // Started again so that disabling has something to end. The flag drops, but no stop entry is
    // recorded.
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(TraceOf("audio").size(), 4u);  // play, one_shot, stop, play: disabling asks nothing
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    // Without a clip the three ways to play are silent: they leave no audio entry and do not set
    // the flag.
    source->clip = {};
    source->Play();
    source->PlayOneShot({});
    AudioSource::PlayClipAtPoint({}, {});
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(TraceOf("audio").empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsEnabled) {
    SceneObject* music = world->CreateObject("Music");
    // Inactive while the clip and playOnAwake are set, so the first activation already sees both.
    music->SetActive(false);
    auto* loopSource = music->AddComponent<AudioSource>();
    loopSource->clip = Clip("theme");
    loopSource->playOnAwake = true;
    EXPECT_TRUE(TraceOf("audio").empty());

    music->SetActive(true);
    EXPECT_TRUE(loopSource->IsPlaying());
    music->SetActive(false);
    music->SetActive(true);
    std::vector<json> entries = TraceOf("audio");
    // Two activations give two plays. Switching the object off in between adds no entry, or the
    // count would be 3.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]["call"], "play");
    EXPECT_EQ(entries[1]["object"], "Music");

    // The counter-check uses the fixture's own source, which has a clip: without playOnAwake,
    // enabling it again leaves the count at 2.
    source->playOnAwake = false;
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_EQ(TraceOf("audio").size(), 2u);
}

TEST_F(AudioSourceTest, SpawnedCopyKeepsSettingsButIsSilent) {
    SceneObject* prefab = world->CreateTemplate("Shooter");
    auto* original = prefab->AddComponent<AudioSource>();
    original->clip = Clip("shot");
    original->loop = true;
    original->Play();  // a template plays nothing audible, but the flag must not travel
    // Cleared so that an entry left by the original's Play cannot be mistaken for one made by the
    // copy.
    Trace::Clear();

    auto* copy = world->Spawn(*prefab)->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip.name, "shot");
    EXPECT_TRUE(copy->loop);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_TRUE(TraceOf("audio").empty());
}

struct NameCase {
    const char* name;
    const char* given;
    bool accepted;
    const char* after;  // the clip's name afterwards (it was "shot")
};

// Letters, digits, dash, underscore and dot pass. A separator of either kind, a space or a byte
// outside ASCII is refused; the last name ends in an accented letter stored as two UTF-8 bytes. An
// empty name is accepted and clears the clip.
const NameCase kNameCases[] = {
    {"Plain", "lvlComplete", true, "lvlComplete"},
    {"DigitsDashUnderscoreDot", "Shot_02-b.v2", true, "Shot_02-b.v2"},
    {"EmptyClears", "", true, ""},
    {"SlashRefused", "sfx/click", false, "shot"},
    {"BackslashRefused", "sfx\\click", false, "shot"},
    {"ParentPathRefused", "../secret", false, "shot"},
    {"SpaceRefused", "big bang", false, "shot"},
    {"NonAsciiRefused", "caf\xc3\xa9", false, "shot"},
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipNameTest : public AudioSourceTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ClipNameTest, AcceptsOnlyPlainNames) {
    const NameCase& c = GetParam();
    EXPECT_EQ(source->clip.AssignName(c.given), c.accepted);
    // A refusal must change nothing: after "sfx/click" the name is still "shot".
    EXPECT_EQ(source->clip.name, c.after);

    // Scene data goes through the same check and keeps the old clip on refusal.
    source->clip = Clip("shot");
    // SetField returns an error text on refusal, so having no error corresponds to AssignName
    // returning true. Both ways in must agree on every row.
    auto error = FieldJson::SetField(*source, "clip", c.given, FieldJson::WorldResolver(*world));
    EXPECT_EQ(!error.has_value(), c.accepted) << error.value_or("");
    EXPECT_EQ(source->clip.name, c.after);
}

INSTANTIATE_TEST_SUITE_P(Names, ClipNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
