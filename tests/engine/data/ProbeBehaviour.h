/*
 * Gives the loader tests a behaviour to fill from JSON and to call through bindings. Register ties
 * the C++ members to the names that JSON uses, after which the loaders can set fields and bind
 * handlers by name. The handlers write to one static log, which the tests compare with the calls
 * they expect.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Binding.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

namespace engine::test {

// Register repeats these values as numbers (Easy 0, Medium 1, Hard 2), so reordering the names
// here means changing them there.
enum class ProbeMode : int32_t { Easy, Medium, Hard };

/// A struct field type for the loader tests.
struct ProbeGoal {
    std::string name;
    // The defaults are visible in the tests: a goal read without a count gets 0, and without a
    // mode Easy.
    int32_t count = 0;
    ProbeMode mode = ProbeMode::Easy;
};

/// A named asset: only "boom" and "zap" exist (and the empty name).
struct ProbeClip {
    std::string name;
    // A false return leaves name as it was, and the loaders report it as an unknown ProbeClip.
    bool AssignName(const std::string& value) {
        if (!value.empty() && value != "boom" && value != "zap")
            return false;
        name = value;
        return true;
    }
    std::string AssetName() const { return name; }
};

/// A behaviour with a field of every kind and handlers that record their calls as
/// "label:Hit", "label:Score=5", ...
class ProbeBehaviour : public Behaviour {
  public:
    std::string label = "probe";
    bool armed = false;
    int32_t count = 0;
    float speed = 0;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    ObjectRef target;
    Ref<Text> clock;
    Ref<ProbeBehaviour> peer;
    TemplateRef spawnable;
    std::vector<ObjectRef> waypoints;
    ProbeMode mode = ProbeMode::Easy;
    std::vector<ProbeGoal> goals;
    ProbeClip clip;
    Binding single;
    std::vector<Binding> onFire;
    // The clamp sits in the setter given to Register; code that assigns to level directly skips
    // it.
    int32_t level = 0;  // a property: the setter clamps at 0

    // Shared by all instances and kept in call order; tests that check it clear it first.
    static inline std::vector<std::string> calls;
    static inline int32_t staticValue = 0;

    void Hit() { calls.push_back(label + ":Hit"); }
    void Score(int32_t points) { calls.push_back(label + ":Score=" + std::to_string(points)); }
    // std::to_string prints a float with six decimals, so a factor of 2 is logged as
    // "Scale=2.000000".
    void Scale(float factor) { calls.push_back(label + ":Scale=" + std::to_string(factor)); }
    void Rename(std::string value) { calls.push_back(label + ":Rename=" + value); }

    static void Register() {
        TypeRegistry::RegisterEnum<ProbeMode>("ProbeMode",
                                              {{"Easy", 0}, {"Medium", 1}, {"Hard", 2}});
        TypeRegistry::RegisterStruct<ProbeGoal>("ProbeGoal")
            .Field("name", &ProbeGoal::name)
            .Field("count", &ProbeGoal::count)
            .Field("mode", &ProbeGoal::mode);
        TypeRegistry::Register<ProbeBehaviour>("ProbeBehaviour")
            .Field("label", &ProbeBehaviour::label)
            .Field("armed", &ProbeBehaviour::armed)
            .Field("count", &ProbeBehaviour::count)
            .Field("speed", &ProbeBehaviour::speed)
            .Field("offset", &ProbeBehaviour::offset)
            .Field("turn", &ProbeBehaviour::turn)
            .Field("tint", &ProbeBehaviour::tint)
            .Field("target", &ProbeBehaviour::target)
            .Field("clock", &ProbeBehaviour::clock)
            .Field("peer", &ProbeBehaviour::peer)
            .Field("spawnable", &ProbeBehaviour::spawnable)
            .Field("waypoints", &ProbeBehaviour::waypoints)
            .Field("mode", &ProbeBehaviour::mode)
            .Field("goals", &ProbeBehaviour::goals)
            .Field("clip", &ProbeBehaviour::clip)
            .Field("single", &ProbeBehaviour::single)
            .Field("onFire", &ProbeBehaviour::onFire)
            .Property<int32_t>(
                "level", [](const ProbeBehaviour& p) { return p.level; },
                [](ProbeBehaviour& p, int32_t v) { p.level = v < 0 ? 0 : v; })
            .Handler("Hit", &ProbeBehaviour::Hit)
            .Handler("Score", &ProbeBehaviour::Score)
            .Handler("Scale", &ProbeBehaviour::Scale)
            .Handler("Rename", &ProbeBehaviour::Rename);
        // Registered by address, so setting "Probe.Static" through FieldJson changes this
        // variable, and it keeps its value between tests.
        TypeRegistry::RegisterStatic("Probe.Static", &staticValue);
    }
};

}  // namespace engine::test
