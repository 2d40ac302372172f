// Component lookups by C++ type keep their answer per registered type: they must give what
// dynamic_cast gives, for the type itself, its bases, an interface beside Component, and
// an unrelated type, the first time and every time after.

#include "engine/core/ComponentCast.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual int Heard() const { return 7; }
};
class Guard : public Behaviour {};
class Sniper : public Guard, public Listener {};
class Door : public Behaviour {};

void RegisterCastTypes() {
    static const bool registered = [] {
        TypeRegistry::Register<Guard>("CastTest_Guard");
        TypeRegistry::Register<Sniper>("CastTest_Sniper");
        TypeRegistry::Register<Door>("CastTest_Door");
        return true;
    }();
    (void)registered;
}

TEST(ComponentCastTest, AnswersAsDynamicCastEveryTime) {
    RegisterCastTypes();
    World world;
    SceneObject* post = world.CreateObject("Post");
    Door* door = post->AddComponent<Door>();
    Sniper* sniper = post->AddComponent<Sniper>();
    Guard* guard = post->AddComponent<Guard>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(post->GetComponent<Door>(), door);
        EXPECT_EQ(post->GetComponent<Sniper>(), sniper);
        EXPECT_EQ(post->GetComponent<Guard>(), sniper);  // a derived type counts, in order
        EXPECT_EQ(post->GetComponents<Guard>(), (std::vector<Guard*>{sniper, guard}));
        Listener* listener = post->GetComponent<Listener>();
        ASSERT_EQ(listener, static_cast<Listener*>(sniper));  // the pointer moves to its part
        EXPECT_EQ(listener->Heard(), 7);
        EXPECT_EQ(post->GetComponents<Behaviour>().size(), 3u);
    }
    SceneObject* empty = world.CreateObject("Empty");
    empty->AddComponent<Guard>();
    EXPECT_EQ(empty->GetComponent<Sniper>(), nullptr);  // a base is not its derived type
    EXPECT_EQ(empty->GetComponent<Listener>(), nullptr);
}

}  // namespace
}  // namespace engine::test
