/*
 * Sets component fields and statics from JSON through FieldJson and checks the JSON read back, the
 * C++ members or the error text. The fixture builds a small world and a resolver that turns "@"
 * references into its objects. Bad values must also leave the old value in place, which is checked
 * by reading the field before and after. Error messages are compared word for word, so a change of
 * wording in FieldJson has to be made here too.
 */
#include "engine/data/FieldJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/ProbeBehaviour.h"

namespace engine::test {
namespace {

using json = nlohmann::json;

// Numbers compare within float rounding; everything else exactly.
bool Near(const json& a, const json& b) {
    // Numbers go first because nlohmann gives integers and floats different types, and the type
    // test below would refuse 3 against 3.0.
    if (a.is_number() && b.is_number())
        return std::abs(a.get<double>() - b.get<double>()) < 1e-6;
    // Comparing sizes here lets the array loop index b without a bounds check, and the object loop
    // look in one direction only.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!Near(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.is_object()) {
        // With equal sizes and unique keys, finding a's keys in b also shows that b has none
        // extra.
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key) || !Near(value, b[key]))
                return false;
        }
        return true;
    }
    return a == b;
}

// Root (two probes) / Child (a Text), and a template "Enemy".
class FieldJsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test, so both registrations have to stand being repeated in one
        // process.
        RegisterEngineTypes();
        ProbeBehaviour::Register();
        world = std::make_unique<World>();
        root = world->CreateObject("Root");
        probe = root->AddComponent<ProbeBehaviour>();
        // Two probes on one object give the index in a reference a meaning: "@Root:ProbeBehaviour"
        // is the first, "@Root:ProbeBehaviour[1]" this one.
        second = root->AddComponent<ProbeBehaviour>();
        child = world->CreateObject("Child", root);
        text = child->AddComponent<Text>();
        enemy = world->CreateTemplate("Enemy");
        world->AddTemplateId("Enemy", enemy);
        resolve = FieldJson::WorldResolver(*world);
    }

    std::unique_ptr<World> world;
    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
    SceneObject* enemy = nullptr;
    ProbeBehaviour* probe = nullptr;
    ProbeBehaviour* second = nullptr;
    Text* text = nullptr;
    ReferenceResolver resolve;
};

struct RoundTrip {
    const char* field;
    json given;
    json written;  // what Write gives back: the canonical form of `given`
};

// Each row sets a field, reads it back, then feeds the written form in again, so that form must be
// accepted and stay the same. The rows share one probe, and a later row replaces what an earlier
// one left.
TEST_F(FieldJsonTest, EveryKindReadsAndWritesBack) {
    // A turn of 90 degrees about y is the quaternion (0, sin 45, 0, cos 45), and both of those are
    // sqrt(0.5), about 0.7071.
    const float h = std::sqrt(0.5f);
    // Three numbers for turn are angles in degrees; four are a quaternion, scaled to length 1, so
    // {0, 2, 0, 0} comes back as {0, 1, 0, 0}. A tint of three gains alpha 1. A component
    // reference gains its type, with no index for the first match: "@Root" for peer becomes
    // "@Root:ProbeBehaviour". Goal members left out of the JSON take the struct's defaults, so
    // {"mode": "Hard"} comes back with name "" and count 0. Empty lists are spelled json::array()
    // because empty braces would make a null.
    const RoundTrip cases[] = {
        {"armed", true, true},
        {"count", 7, 7},
        {"count", 3.0, 3},
        {"count", -2147483648LL, -2147483648LL},
        {"speed", 0.1, 0.1},
        {"speed", 2, 2.0},
        {"label", "hi there", "hi there"},
        {"offset", {1, 2.5, -3}, {1, 2.5, -3}},
        {"turn", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"turn", {0, 90, 0}, {0, h, 0, h}},
        {"turn", {0, 2, 0, 0}, {0, 1, 0, 0}},
        {"tint", {1, 0, 0}, {1, 0, 0, 1}},
        {"tint", {0.5, 0.25, 0, 0.5}, {0.5, 0.25, 0, 0.5}},
        {"target", "@Root/Child", "@Root/Child"},
        {"target", nullptr, nullptr},
        {"target", "@template:Enemy", "@template:Enemy"},
        {"clock", "@Root/Child:Text", "@Root/Child:Text"},
        {"clock", "@Root/Child", "@Root/Child:Text"},
        {"peer", "@Root:ProbeBehaviour[1]", "@Root:ProbeBehaviour[1]"},
        {"peer", "@Root", "@Root:ProbeBehaviour"},
        {"spawnable", "@template:Enemy", "@template:Enemy"},
        {"spawnable", nullptr, nullptr},
        {"waypoints", {"@Root", "@Root/Child", nullptr}, {"@Root", "@Root/Child", nullptr}},
        {"waypoints", json::array(), json::array()},
        {"mode", "Hard", "Hard"},
        {"mode", 1, "Medium"},
        {"goals",
         {{{"name", "a"}, {"count", 2}}, {{"mode", "Hard"}}},
         {{{"name", "a"}, {"count", 2}, {"mode", "Easy"}},
          {{"name", ""}, {"count", 0}, {"mode", "Hard"}}}},
        {"clip", "boom", "boom"},
        {"single",
         {{"target", "@Root/Child"}, {"method", "SetActive"}, {"arg", false}},
         {{"target", "@Root/Child"}, {"method", "SetActive"}, {"arg", false}}},
        {"onFire",
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Hit"}},
          {{"target", "@Root:ProbeBehaviour[1]"}, {"method", "Score"}, {"arg", 3}},
          {{"target", "@Root:ProbeBehaviour"}, {"method", "Scale"}, {"arg", 2}},
          {{"target", "@Root:ProbeBehaviour"}, {"method", "Rename"}, {"arg", "x"}}},
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Hit"}},
          {{"target", "@Root:ProbeBehaviour[1]"}, {"method", "Score"}, {"arg", 3}},
          {{"target", "@Root:ProbeBehaviour"}, {"method", "Scale"}, {"arg", 2}},
          {{"target", "@Root:ProbeBehaviour"}, {"method", "Rename"}, {"arg", "x"}}}},
        {"level", 4, 4},
        {"level", -4, 0},  // through the property's setter
        {"enabled", false, false},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.given.dump());
        auto error = FieldJson::SetField(*probe, c.field, c.given, resolve);
        ASSERT_FALSE(error) << *error;
        std::string problem;
        std::optional<json> written = FieldJson::GetField(*probe, c.field, problem);
        ASSERT_TRUE(written) << problem;
        // The tolerance matters for speed: 0.1 stored as a float reads back as about 0.1000000015.
        EXPECT_TRUE(Near(*written, c.written)) << written->dump();
        // The written form reads back to the same value.
        ASSERT_FALSE(FieldJson::SetField(*probe, c.field, *written, resolve));
        EXPECT_TRUE(Near(*FieldJson::GetField(*probe, c.field, problem), *written));
    }
}

// Looks at the pointers and calls themselves, since a mistake made alike in reading and writing
// would pass the round trip.
TEST_F(FieldJsonTest, ReferencesReachTheObjectsNamed) {
    // A whole 2.0 is accepted for Score's int parameter; the table of bad values has 1.5 being
    // refused.
    json bindings = {{{"target", "@Root:ProbeBehaviour[1]"}, {"method", "Score"}, {"arg", 2.0}},
                     {{"target", "@Root/Child"}, {"method", "SetActive"}, {"arg", false}}};
    ASSERT_FALSE(FieldJson::SetField(*probe, "clock", "@Root/Child:Text", resolve));
    ASSERT_FALSE(FieldJson::SetField(*probe, "peer", "@Root:ProbeBehaviour[1]", resolve));
    ASSERT_FALSE(FieldJson::SetField(*probe, "spawnable", "@template:Enemy", resolve));
    ASSERT_FALSE(FieldJson::SetField(*probe, "onFire", bindings, resolve));
    EXPECT_EQ(probe->clock.Get(), text);
    EXPECT_EQ(probe->peer.Get(), second);
    EXPECT_EQ(probe->spawnable.Get(), enemy);

    // The log is static, so entries from earlier tests could still be in it.
    ProbeBehaviour::calls.clear();
    for (const Binding& b : probe->onFire) b.Invoke();
    // SetActive leaves no entry in the log; its effect shows on child. The prefix is "probe"
    // although second was called, because both probes keep the default label.
    EXPECT_EQ(ProbeBehaviour::calls, std::vector<std::string>{"probe:Score=2"});
    EXPECT_FALSE(child->ActiveSelf());
}

struct BadValue {
    const char* field;
    json value;
    // The whole message; when the fault lies inside the value, it starts with the path to it.
    const char* problem;
};

TEST_F(FieldJsonTest, BadValuesAreRefusedAndLeaveTheFieldAsItWas) {
    // A non-default list, so that a refused goals value which cleared or half filled the field
    // would show up.
    ASSERT_FALSE(FieldJson::SetField(*probe, "goals", {{{"name", "kept"}}}, resolve));
    // In the first goals row the first element is fine and the second is not: the error names
    // /1/count, and the good element must not be kept either. The int limits meet the round-trip
    // table: -2147483648 is read there, 3000000000 is refused here.
    const BadValue cases[] = {
        {"count", "x", "expected an int, got \"x\""},
        {"count", 1.5, "expected an int, got 1.5"},
        {"count", 3000000000LL, "3000000000 is out of the int range"},
        {"armed", 1, "expected true or false, got 1"},
        {"speed", true, "expected a number, got true"},
        {"label", 5, "expected text, got 5"},
        {"offset", {1, 2}, "expected [x, y, z], got [1,2]"},
        {"offset", {1, "a", 3}, "/1: expected a number, got \"a\""},
        {"turn", {0, 0, 0, 0}, "a rotation [x, y, z, w] cannot be all zeros"},
        {"tint", {1, 1}, "expected [r, g, b] or [r, g, b, a], got [1,1]"},
        {"target", "Root", "expected a reference \"@Path\", got \"Root\""},
        {"target", "@Nope", "no object \"Nope\""},
        {"target", "@Root:Text", "an object reference takes no component type: \"@Root:Text\""},
        {"clock", "@Root", "object \"Root\" has no Text"},
        {"clock", "@Root/Child:Image",
         "\"@Root/Child:Image\" names a Image component, which is no Text"},
        {"clock", "@Root/Child:Txt", "unknown component type \"Txt\" in \"@Root/Child:Txt\""},
        {"peer", "@Root:ProbeBehaviour[5]",
         "object \"Root\" has 2 ProbeBehaviour, so no ProbeBehaviour[5]"},
        {"peer", "@Root:ProbeBehaviour[x]",
         "bad component index in \"@Root:ProbeBehaviour[x]\" (expected \":Type[1]\")"},
        {"spawnable", "@Root", "expected a template reference \"@template:Id\", got \"@Root\""},
        {"spawnable", "@template:Nope", "no template \"Nope\""},
        {"waypoints", {"@Root", 5}, "/1: expected an object reference \"@Path\" or null, got 5"},
        {"mode", "Extreme", "unknown ProbeMode \"Extreme\" (one of Easy, Medium, Hard)"},
        {"mode", 9, "9 is no value of ProbeMode"},
        {"goals", {{{"count", 1}}, {{"count", "x"}}}, "/1/count: expected an int, got \"x\""},
        {"goals", {{{"bogus", 1}}}, "/0/bogus: ProbeGoal has no field \"bogus\""},
        {"goals",
         {{{"mode", "Nope"}}},
         "/0/mode: unknown ProbeMode \"Nope\" (one of Easy, Medium, Hard)"},
        {"clip", "nope", "unknown ProbeClip \"nope\""},
        {"onFire",
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Nope"}}},
         "/0/method: ProbeBehaviour has no handler \"Nope\""},
        {"onFire",
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Score"}}},
         "/0/method: ProbeBehaviour.Score needs an argument (int)"},
        {"onFire",
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Hit"}, {"arg", 1}}},
         "/0/arg: ProbeBehaviour.Hit takes no argument"},
        {"onFire",
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Score"}, {"arg", 1.5}}},
         "/0/arg: expected an int argument, got 1.500000"},
        {"onFire",
         {{{"target", "@Root:ProbeBehaviour"}, {"method", "Hit"}, {"when", 1}}},
         "/0/when: unknown binding key (a binding has target, method, arg)"},
        {"onFire",
         {{{"target", "@Nope:ProbeBehaviour"}, {"method", "Hit"}}},
         "/0/target: no object \"Nope\""},
        {"single",
         {{"target", "@Root"}, {"method", "Hit"}},
         "/method: an object target only binds \"SetActive\", not \"Hit\" (name a component with "
         "\":Type\")"},
        {"single",
         {{"target", "@Root"}, {"method", "SetActive"}, {"arg", 1}},
         "/arg: SetActive needs a bool argument"},
        {"single", {{"method", "Hit"}}, "missing \"target\""},
        {"level", "x", "expected an int, got \"x\""},
        {"nope", 1, "ProbeBehaviour has no field \"nope\""},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.dump());
        std::string unused;
        // Empty for the unknown field "nope", where there is no old value to compare.
        std::optional<json> before = FieldJson::GetField(*probe, c.field, unused);
        auto error = FieldJson::SetField(*probe, c.field, c.value, resolve);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.problem);
        if (before) {
            EXPECT_EQ(FieldJson::GetField(*probe, c.field, unused), before);
        }
    }
}

TEST_F(FieldJsonTest, PropertiesAndStaticsGoThroughTheirAccessors) {
    auto* image = child->AddComponent<Image>();
    ASSERT_FALSE(FieldJson::SetField(*image, "fillAmount", 3, resolve));
    EXPECT_EQ(image->FillAmount(), 1.0f);  // clamped by the widget's setter
    std::string error;
    EXPECT_EQ(FieldJson::GetField(*image, "fillAmount", error), json(1.0));
    EXPECT_FALSE(FieldJson::GetField(*image, "fill", error));
    EXPECT_EQ(error, "Image has no field \"fill\"");

    const StaticInfo* info = TypeRegistry::FindStatic("Probe.Static");
    ASSERT_TRUE(info);
    ASSERT_FALSE(FieldJson::SetStatic(*info, 12, resolve));
    EXPECT_EQ(ProbeBehaviour::staticValue, 12);
    EXPECT_EQ(FieldJson::GetStatic(*info), json(12));
    EXPECT_EQ(FieldJson::SetStatic(*info, "x", resolve), "expected an int, got \"x\"");
    EXPECT_EQ(ProbeBehaviour::staticValue, 12);
    // A static outlives the fixture's world, so it is put back for the tests that follow.
    ProbeBehaviour::staticValue = 0;
}

TEST_F(FieldJsonTest, WorldResolverFindsInactiveObjectsAndTemplateChildren) {
    child->SetActive(false);
    SceneObject* gun = world->CreateObject("Gun", enemy);
    gun->AddComponent<Text>();
    // Gun was never switched off itself; sitting under a template is enough, and the resolver has
    // to reach it all the same.
    EXPECT_FALSE(gun->ActiveInHierarchy());
    ASSERT_FALSE(FieldJson::SetField(*probe, "target", "@Root/Child", resolve));
    EXPECT_EQ(probe->target.Get(), child);
    // The template id comes first, then the path below the template's root, then the component
    // type.
    ASSERT_FALSE(FieldJson::SetField(*probe, "clock", "@template:Enemy/Gun:Text", resolve));
    EXPECT_EQ(probe->clock.Get(), gun->GetComponent<Text>());
    std::string error;
    EXPECT_EQ(FieldJson::GetField(*probe, "clock", error), json("@template:Enemy/Gun:Text"));
    // A reference to something destroyed reads as null.
    world->Destroy(child);
    // The field is read after one step of 1/60 second; what it gives between Destroy and the step
    // is left open here.
    world->Step(1.0 / 60);
    EXPECT_EQ(FieldJson::GetField(*probe, "target", error), json(nullptr));
}

}  // namespace
}  // namespace engine::test
