// The walks keep scene order through local edits: a walk in progress keeps the order and
// the activity it began with, and after any mix of new objects, new parents, destroys and
// switches the next walk is the scene's depth-first order again.

#include <random>

#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using WalkOrderTest = CoreTest;

std::vector<std::string> UpdatesOf(const std::vector<std::string>& entries) {
    std::vector<std::string> updates;
    for (const std::string& e : entries) {
        if (e.ends_with(":update"))
            updates.push_back(e);
    }
    return updates;
}

TEST_F(WalkOrderTest, AWalkKeepsTheOrderAndActivityItBeganWith) {
    SceneObject* a = MakeObject("A", {"a"});
    SceneObject* b = MakeObject("B", {"b"});
    SceneObject* c = MakeObject("C", {"c"});
    SceneObject* d = MakeObject("D", {"d"});
    d->SetActive(false);
    Step(*world);
    CallbackRecorder::Clear();

    RecordingBehaviour* first = a->GetComponent<RecordingBehaviour>();
    first->on.update = [&](RecordingBehaviour&) {
        if (world->Frame() != 2)
            return;
        b->SetParent(c);  // under C: next walk, not this one
        d->SetActive(true);  // was off when the walk began: not in it
        c->SetActive(false);
        c->SetActive(true);  // off and on again: was on when it began, so in it
    };
    Step(*world);
    EXPECT_EQ(UpdatesOf(CallbackRecorder::Take()),
              (Entries{"a:update", "b:update", "c:update"}));
    Step(*world);
    EXPECT_EQ(UpdatesOf(CallbackRecorder::Take()),
              (Entries{"a:update", "c:update", "b:update", "d:update"}));
}

TEST_F(WalkOrderTest, ManyObjectsEnteringOneGapKeepTheirOrder) {
    SceneObject* first = MakeObject("First", {"first"});
    MakeObject("Last", {"last"});
    Entries expected{"first:update"};
    for (int i = 0; i < 100; ++i) {
        // Each goes between the one before it and "Last": the same gap, again and again.
        MakeObject("Child", {"c" + std::to_string(i)}, first);
        expected.push_back("c" + std::to_string(i) + ":update");
        Entries now = expected;
        now.push_back("last:update");
        CallbackRecorder::Clear();
        Step(*world);
        ASSERT_EQ(UpdatesOf(CallbackRecorder::Take()), now) << i;
    }
}

// The depth-first order of the recorders on active objects, as the walk must be.
void ExpectedOrder(SceneObject* first, Entries& out) {
    for (SceneObject* o = first; o; o = o->NextSibling()) {
        if (!o->ActiveInHierarchy())
            continue;
        for (auto* r : o->GetComponents<RecordingBehaviour>()) out.push_back(r->label + ":update");
        ExpectedOrder(o->FirstChild(), out);
    }
}

TEST_F(WalkOrderTest, AfterAnyMixOfEditsTheWalkIsSceneOrder) {
    std::mt19937 random(7);
    std::vector<SceneObject*> objects;
    int made = 0;
    auto pick = [&]() -> SceneObject* {
        return objects.empty() ? nullptr : objects[random() % objects.size()];
    };
    SceneObject* source = world->CreateTemplate("Pack");
    RecordingBehaviour::AddTo(*world->CreateObject("Inner", source), "spawned");
    for (int frame = 0; frame < 300; ++frame) {
        for (int edit = 0; edit < 6; ++edit) {
            switch (random() % 7) {
                case 0:
                case 1: {  // a new object, often in the middle of the tree
                    SceneObject* parent = random() % 3 ? pick() : nullptr;
                    objects.push_back(MakeObject("O", {"o" + std::to_string(made++)}, parent));
                    break;
                }
                case 2:
                    if (SceneObject* o = pick()) {
                        SceneObject* to = random() % 4 ? pick() : nullptr;
                        if (to != o && !(to && to->IsDescendantOf(*o)))
                            o->SetParent(to);
                    }
                    break;
                case 3:
                    if (SceneObject* o = pick())
                        o->SetActive(!o->ActiveSelf());
                    break;
                case 4:
                    if (SceneObject* o = pick()) {
                        world->Destroy(o);
                        std::erase_if(objects, [&](SceneObject* x) {
                            return x == o || x->IsDescendantOf(*o);
                        });
                    }
                    break;
                case 5:
                    if (SceneObject* o = pick())
                        RecordingBehaviour::AddTo(*o, "x" + std::to_string(made++));
                    break;
                case 6: {
                    SceneObject* copy = world->Spawn(*source, pick());
                    copy->FindChild("Inner")->GetComponent<RecordingBehaviour>()->label =
                        "s" + std::to_string(made++);
                    break;
                }
            }
        }
        Entries expected;
        ExpectedOrder(world->Roots().empty() ? nullptr : world->Roots().front(), expected);
        CallbackRecorder::Clear();
        Step(*world);
        ASSERT_EQ(UpdatesOf(CallbackRecorder::Take()), expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace engine::test
