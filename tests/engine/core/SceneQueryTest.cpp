// Looking objects and components up in the scene: scene order, inactive
// subtrees left out, paths whose names repeat, and templates by id.

#include <functional>

#include "engine/EngineTypes.h"
#include "engine/data/FieldJson.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using SceneQueryTest = CoreTest;

TEST_F(SceneQueryTest, FindComponentTakesTheFirstActiveInSceneOrder) {
    // Off (inactive, its child with it), then A with child A1, then B.
    SceneObject* off = MakeObject("Off", {"off"});
    MakeObject("OffChild", {"offChild"}, off);
    off->SetActive(false);
    SceneObject* a = MakeObject("A", {});
    MakeObject("A1", {"a1"}, a);
    MakeObject("B", {"b"});

    RecordingBehaviour* found = world->FindComponent<RecordingBehaviour>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "a1");  // depth-first: the child comes before the next root

    world->Find("A/A1")->SetActive(false);
    EXPECT_EQ(world->FindComponent<RecordingBehaviour>()->label, "b");
    off->SetActive(true);
    EXPECT_EQ(world->FindComponent<RecordingBehaviour>()->label, "off");
    off->SetActive(false);
    world->Find("B")->SetActive(false);
    EXPECT_EQ(world->FindComponent<RecordingBehaviour>(), nullptr);
}

// The finds keep what they found until the scene changes: every kind of change shows at once.
TEST_F(SceneQueryTest, FindsByTagAndTypeFollowEveryChangeOfTheScene) {
    SceneObject* a = MakeObject("A", {"a"});
    a->SetTag("Enemy");
    SceneObject* b = MakeObject("B", {});
    auto labels = [&] {
        std::string seen;
        for (auto* r : world->FindComponents<RecordingBehaviour>()) seen += r->label + " ";
        for (SceneObject* o : world->FindAllWithTag("Enemy")) seen += "#" + o->Name() + " ";
        return seen;
    };
    EXPECT_EQ(labels(), "a #A ");
    EXPECT_EQ(labels(), "a #A ");  // asked again, nothing changed
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* expected;
    };
    SceneObject* c = nullptr;
    const Change changes[] = {
        {"a tag", [&] { b->SetTag("Enemy"); }, "a #A #B "},
        {"a component", [&] { RecordingBehaviour::AddTo(*b, "b"); }, "a b #A #B "},
        {"a new object", [&] { c = MakeObject("C", {"c"}, a); }, "a c b #A #B "},
        {"a new parent", [&] { c->SetParent(b); }, "a b c #A #B "},
        {"switched off", [&] { a->SetActive(false); }, "b c #B "},
        {"switched on", [&] { a->SetActive(true); }, "a b c #A #B "},
        {"destroyed",
         [&] {
             world->Destroy(c);
             Step(*world);
         },
         "a b #A #B "},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_EQ(labels(), change.expected) << change.what;
    }
}

TEST_F(SceneQueryTest, PathsWithRepeatedNamesTakeTheFirstThatLeadsAllTheWay) {
    // Two roots "R": only the second has "X/Y"; under it, the first "X" lacks "Y".
    SceneObject* first = MakeObject("R", {});
    MakeObject("X", {}, first);
    SceneObject* second = MakeObject("R", {});
    MakeObject("X", {}, second);
    SceneObject* x = MakeObject("X", {}, second);
    SceneObject* y = MakeObject("Y", {}, x);

    EXPECT_EQ(world->FindPath("R"), first);
    EXPECT_EQ(world->FindPath("R/X/Y"), y);
    EXPECT_EQ(second->FindPath("X/Y"), y);
    EXPECT_EQ(world->FindPath("R/X/Z"), nullptr);
    y->SetActive(false);
    EXPECT_EQ(world->FindPath("R/X/Y"), y);  // active or not
}

TEST_F(SceneQueryTest, PathIsTheNamesFromTheRootAndComponentsAreFoundByTypeAndIndex) {
    RegisterEngineTypes();
    SceneObject* leaf =
        world->CreateObject("Leaf", world->CreateObject("Arm", MakeObject("Rig", {})));
    EXPECT_EQ(leaf->Path(), "Rig/Arm/Leaf");
    EXPECT_EQ(leaf->Parent()->Parent()->Path(), "Rig");

    leaf->SetActive(false);  // no callbacks: only the lookup counts
    auto* sprite = leaf->AddComponent<SpriteRenderer>();
    RecordingBehaviour::AddTo(*leaf, "between");
    auto* mesh = leaf->AddComponent<MeshRenderer>();
    const TypeInfo& renderer = TypeRegistry::Of<Renderer>();
    struct Case {
        const TypeInfo& type;
        size_t index;
        Component* found;
    };
    const Case cases[] = {
        {renderer, 0, sprite},
        {renderer, 1, mesh},  // derived types count, others are passed over
        {renderer, 2, nullptr},
        {TypeRegistry::Of<MeshRenderer>(), 0, mesh},
        {TypeRegistry::Of<SpriteRenderer>(), 1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leaf->GetComponent(c.type, c.index), c.found)
            << c.type.name << "[" << c.index << "]";
    }
}

TEST_F(SceneQueryTest, TemplateReferencesAreWrittenWithTheTemplatesIdAndReadBack) {
    SceneObject* enemy = world->CreateTemplate("EnemyRoot");
    SceneObject* gun = world->CreateObject("Gun", enemy);
    world->AddTemplateId("Enemy", enemy);
    world->AddTemplateId("Foe", enemy);  // a second id: the first one is written
    SceneObject* loose = world->CreateTemplate("Loose");

    EXPECT_EQ(world->TemplateIdOf(*enemy), "Enemy");
    EXPECT_EQ(world->TemplateIdOf(*loose), std::nullopt);
    EXPECT_EQ(world->TemplateIdOf(*gun), std::nullopt);  // ids name template roots only

    const TemplateRef enemyRef{ObjectRef(enemy)};
    const ObjectRef gunRef(gun);
    const TemplateRef looseRef{ObjectRef(loose)};
    EXPECT_EQ(FieldJson::Write(TypeDescOf<TemplateRef>(), &enemyRef), "@template:Enemy");
    EXPECT_EQ(FieldJson::Write(TypeDescOf<ObjectRef>(), &gunRef), "@template:Enemy/Gun");
    EXPECT_EQ(FieldJson::Write(TypeDescOf<TemplateRef>(), &looseRef), "@template:Loose");

    ObjectRef readBack;
    const nlohmann::json written = FieldJson::Write(TypeDescOf<ObjectRef>(), &gunRef);
    ASSERT_EQ(FieldJson::Read(written, TypeDescOf<ObjectRef>(), &readBack,
                              FieldJson::WorldResolver(*world)),
              std::nullopt);
    EXPECT_EQ(readBack.Get(), gun);
}

}  // namespace
}  // namespace engine::test
