#include "engine/data/SceneFileSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/EngineTypes.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/ProbeBehaviour.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// CANYON_TEST_DATA must expand to the path of the test data folder. Tests only read from here;
// files they write go to a TempFolder.
const fs::path kScenes = fs::path(CANYON_TEST_DATA) / "scenes";

void ExpectNear(Vector3 seen, Vector3 expected) {
    // Rotations pass through quaternions, so angles such as 90 degrees need not come back exact.
    EXPECT_NEAR(seen.x, expected.x, 1e-4);
    EXPECT_NEAR(seen.y, expected.y, 1e-4);
    EXPECT_NEAR(seen.z, expected.z, 1e-4);
}

class SceneFileSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterEngineTypes();
        ProbeBehaviour::Register();
        ProbeBehaviour::calls.clear();
        ResetEngineErrorCount();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, so an error counted while it is torn down is cleared as well and
        // does not reach the next test.
        world.reset();
        ResetEngineErrorCount();
    }

    std::unique_ptr<World> world;
};

struct LoadError {
    // Shown by SCOPED_TRACE when a row fails.
    const char* what;
    // The JSON text of the scene, not a file name.
    const char* file;
    const char* message;  // after "FILE: "
};

// A row must fail alike in three ways: Prepare and the static Check return the same message, and
// the world's own load is turned down. Afterwards the world must look as it did before, with
// nothing of the broken scene added.
TEST_F(SceneFileSourceTest, ASceneWithAnErrorIsRefusedAndTheCurrentSceneStays) {
    const LoadError cases[] = {
        {"number beyond a double", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         "not valid JSON: number overflow parsing '1e999'"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Text", "txt": "x"}]}]})",
         "/objects/0/components/0/txt: Text has no field \"txt\""},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
         "/objects/0/components/0/fontSize: expected an int, got \"big\""},
        {"wrong value inside a struct",
         R"({"objects": [{"name": "A", "components": [{"type": "Button",
             "rect": {"center": [1, 2]}}]}]})",
         "/objects/0/components/0/rect/center: expected [x, y, z], got [1,2]"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}],
             "components": [{"type": "ProbeBehaviour", "target": "@A/Nowhere"}]}]})",
         "/objects/0/components/0/target: no object \"A/Nowhere\" in this scene file"},
        {"component missing on the target",
         R"({"objects": [{"name": "A",
             "components": [{"type": "ProbeBehaviour", "clock": "@A"}]}]})",
         "/objects/0/components/0/clock: object \"A\" has no Text"},
        {"templates are not scene paths",
         R"({"templates": [{"id": "T", "name": "T"}],
             "objects": [{"name": "A",
               "components": [{"type": "ProbeBehaviour", "target": "@T"}]}]})",
         "/objects/0/components/0/target: no object \"T\" in this scene file"},
        {"inside a template",
         R"({"templates": [{"id": "T", "name": "T", "children": [{"name": "Gun"}],
             "components": [{"type": "ProbeBehaviour", "peer": "@T/Gun:ProbeBehaviour"}]}]})",
         "/templates/0/components/0/peer: object \"T/Gun\" has no ProbeBehaviour"},
        {"unknown binding method",
         R"({"objects": [{"name": "A", "components": [{"type": "ProbeBehaviour"}], "children": [
             {"name": "B", "components": [{"type": "Button",
               "onClick": [{"target": "@A:ProbeBehaviour", "method": "Jump"}]}]}]}]})",
         "/objects/0/children/0/components/0/onClick/0/method: ProbeBehaviour has no handler "
         "\"Jump\""},
        {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
         "line 2, column 16: syntax error while parsing object key - unexpected ','; expected "
         "string literal"},
        {"key written twice", R"({"objects": [{"name": "A", "name": "B"}]})",
         "/objects/0/name: this key is written twice"},
        {"missing name", R"({"objects": [{"name": "A"}, {"tag": "B"}]})",
         "/objects/1: missing \"name\""},
        {"unknown object key", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})",
         "/objects/0/posiiton: unknown object key (an object has name, tag, layer, active, "
         "position, rotation, scale, components, children)"},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
         "/objects/0/layer: expected a layer 0..31, got 32"},
        {"template without id", R"({"templates": [{"name": "T"}]})",
         "/templates/0: missing \"id\""},
        {"another scene's file", R"({"scene": "Other", "objects": []})",
         "/scene: the file says scene \"Other\" but is loaded as \"Broken\""},
        {"not a scene", R"([1, 2])", "expected a scene {\"objects\": [...]}, got [1,2]"},
    };
    TempFolder folder;
    // Base sits beside Broken, as one source reads from one folder.
    fs::copy_file(kScenes / "Base.json", folder / "Base.json");
    SceneFileSource source(folder.Path());
    world->SetSceneSource(&source);
    // Broken is listed too, so that its refusal comes from the file and not from the build list.
    world->SetBuildList({"Base", "Broken"});
    ASSERT_TRUE(world->LoadSceneNow("Base"));
    // Kept to compare by address later: an equal object from a reloaded Base would not do.
    SceneObject* old = world->Find("Old");
    ASSERT_TRUE(old);
    const std::string file = (folder / "Broken.json").string();

    for (const LoadError& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name is used again for each row, so Prepare has to read the file anew
        // instead of keeping an earlier result.
        WriteBytes(folder / "Broken.json", c.file);
        EXPECT_EQ(source.Prepare("Broken"), file + ": " + c.message);
        EXPECT_EQ(SceneFileSource::Check(folder / "Broken.json"), file + ": " + c.message);
        EXPECT_FALSE(world->LoadSceneNow("Broken"));
        EXPECT_EQ(world->ActiveSceneName(), "Base");
        EXPECT_EQ(world->Find("Old"), old);
        // Base has one root, so a second would be a leftover of the refused scene.
        EXPECT_EQ(world->Roots().size(), 1u);
    }
    EXPECT_EQ(source.Prepare("Absent"),
              (folder / "Absent.json").string() + ": cannot read: no such file");
    // No file path precedes this message, unlike the others.
    EXPECT_EQ(source.Prepare("../Base"), "scene name \"../Base\" is not a plain file name");
}

// A scene loaded again is not parsed again while its file holds the same text; a changed
// file is read anew, and a broken one is refused even when an older text was good.
TEST_F(SceneFileSourceTest, ASceneLoadedAgainFollowsItsFile) {
    TempFolder folder;
    SceneFileSource source(folder.Path());
    world->SetSceneSource(&source);
    world->SetBuildList({"Level"});
    auto rootNames = [&] {
        std::string names;
        for (SceneObject* r : world->Roots()) names += r->Name() + " ";
        return names;
    };
    WriteBytes(folder / "Level.json", R"({"objects": [{"name": "Hut"}, {"name": "Tower"}]})");
    ASSERT_TRUE(world->LoadSceneNow("Level"));
    ASSERT_TRUE(world->LoadSceneNow("Level"));
    EXPECT_EQ(rootNames(), "Hut Tower ");

    WriteBytes(folder / "Level.json", R"({"objects": [{"name": "Gate"}]})");
    ASSERT_TRUE(world->LoadSceneNow("Level"));
    EXPECT_EQ(rootNames(), "Gate ");

    WriteBytes(folder / "Level.json", R"({"objects": [{"name": "Gate"})");
    EXPECT_FALSE(world->LoadSceneNow("Level"));
    WriteBytes(folder / "Level.json", R"({"objects": [{"name": "Gate"}]})");
    ASSERT_TRUE(world->LoadSceneNow("Level"));
    EXPECT_EQ(rootNames(), "Gate ");
    EXPECT_EQ(EngineErrorCount(), 1u);  // the broken file's refusal
}

// Walks through Good.json from the hierarchy to a spawned copy. The order matters: the click hides
// Play and fills the call log, and the spawn adds objects to the scene, so checks of the loaded
// state come before them.
TEST_F(SceneFileSourceTest, AGoodSceneLoadsWhole) {
    EXPECT_FALSE(SceneFileSource::Check(kScenes / "Good.json"));
    SceneFileSource source(kScenes);
    world->SetSceneSource(&source);
    world->SetBuildList({"Good"});
    ASSERT_TRUE(world->LoadSceneNow("Good"));
    EXPECT_EQ(EngineErrorCount(), 0u);
    EXPECT_EQ(world->ActiveSceneName(), "Good");

    // Hierarchy and transforms.
    std::vector<std::string> roots;
    for (SceneObject* r : world->Roots()) roots.push_back(r->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Level", "Canvas", "Game"}));
    SceneObject* start = world->Find("Level/Start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Parent(), world->Find("Level"));
    ExpectNear(start->GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(start->GetTransform().LocalEulerAngles(), {0, 90, 0});
    ExpectNear(start->GetTransform().LocalScale(), {2, 2, 2});

    // An inactive object: in the scene, switched off, with its tag and layer.
    EXPECT_EQ(world->Find("Level/Hidden"), nullptr);
    // Find passes over an inactive object; FindPath does not.
    SceneObject* hidden = world->FindPath("Level/Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(hidden->Tag(), "Secret");
    EXPECT_EQ(hidden->Layer(), 5);
    EXPECT_FALSE(hidden->GetComponent<Text>()->IsLive());

    // Field values and references of every kind.
    SceneObject* game = world->Find("Game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Tag(), "GameController");
    // The first probe carries the values checked below; the second is disabled and serves as the
    // target of peer.
    std::vector<ProbeBehaviour*> probes = game->GetComponents<ProbeBehaviour>();
    ASSERT_EQ(probes.size(), 2u);
    ProbeBehaviour& p = *probes[0];
    EXPECT_TRUE(p.IsLive());
    EXPECT_FALSE(probes[1]->Enabled());
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.mode, ProbeMode::Hard);
    EXPECT_EQ(p.clip.name, "boom");
    // An inactive object is still a valid target, here and in waypoints[1].
    EXPECT_EQ(p.target.Get(), hidden);
    EXPECT_EQ(p.clock.Get(), world->Find("Canvas/Clock")->GetComponent<Text>());
    EXPECT_EQ(p.peer.Get(), probes[1]);
    SceneObject* enemy = world->FindTemplate("Enemy");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(p.spawnable.Get(), enemy);
    ASSERT_EQ(p.waypoints.size(), 3u);
    EXPECT_EQ(p.waypoints[0].Get(), start);
    EXPECT_EQ(p.waypoints[1].Get(), hidden);
    EXPECT_EQ(p.waypoints[2].Get(), world->Find("Canvas"));
    ASSERT_EQ(p.goals.size(), 2u);
    EXPECT_EQ(p.goals[0].name, "Clear");
    EXPECT_EQ(p.goals[0].count, 2);
    EXPECT_EQ(p.goals[0].mode, ProbeMode::Easy);
    EXPECT_EQ(p.goals[1].name, "Escape");
    EXPECT_EQ(p.goals[1].mode, ProbeMode::Medium);
    Text* clock = world->Find("Canvas/Clock")->GetComponent<Text>();
    EXPECT_EQ(clock->fontSize, 30);
    EXPECT_EQ(clock->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(world->Find("Canvas")->GetComponent<Canvas>()->sortOrder, 2);

    // The template is out of the scene, children included.
    EXPECT_TRUE(enemy->IsTemplate());
    EXPECT_EQ(world->Find("Enemy"), nullptr);
    EXPECT_EQ(world->FindWithTag("Enemy"), nullptr);
    SceneObject* gun = enemy->FindChild("Gun");
    ASSERT_TRUE(gun);
    EXPECT_FALSE(gun->ActiveInHierarchy());
    EXPECT_FALSE(gun->GetComponent<ProbeBehaviour>()->IsLive());
    // Gives the behaviour a frame in which it could start; inside a template it must not.
    world->Step(1.0 / 60);
    EXPECT_FALSE(gun->GetComponent<ProbeBehaviour>()->HasStarted());

    // The button's bindings call the handlers in order; the last hides the button.
    SceneObject* play = world->Find("Canvas/Play");
    ASSERT_TRUE(play);
    Button* button = play->GetComponent<Button>();
    ExpectNear(button->rect.center, {100, 50, 0});
    EXPECT_TRUE(button->Click());
    // The log was emptied in SetUp, so these are the only calls since then. Hiding the button is
    // not logged and shows in the next line.
    EXPECT_EQ(ProbeBehaviour::calls, (std::vector<std::string>{"game:Hit", "game:Score=5"}));
    EXPECT_FALSE(play->ActiveSelf());

    // A spawn re-points the template's inner references to the copy; outer ones stay.
    SceneObject* copy = world->Spawn(*p.spawnable.Get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->Tag(), "Enemy");
    ExpectNear(copy->GetTransform().Position(), {0, 1, 0});
    SceneObject* copyGun = copy->FindChild("Gun");
    ASSERT_TRUE(copyGun);
    auto* spawned = copy->GetComponent<ProbeBehaviour>();
    EXPECT_EQ(spawned->label, "enemy");
    EXPECT_EQ(spawned->target.Get(), copyGun);
    EXPECT_EQ(spawned->peer.Get(), copyGun->GetComponent<ProbeBehaviour>());
    ASSERT_EQ(spawned->waypoints.size(), 1u);
    EXPECT_EQ(spawned->waypoints[0].Get(), start);
    auto* original = enemy->GetComponent<ProbeBehaviour>();
    // Spawning must change only the copy: the template's own reference still points at the
    // template's Gun.
    EXPECT_EQ(original->target.Get(), gun);
    // Checked again because the step, the click and the spawn came after the first check.
    EXPECT_EQ(EngineErrorCount(), 0u);
}

}  // namespace
}  // namespace engine::test
