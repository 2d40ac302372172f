#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/FieldJson.h"

namespace engine {
namespace {

// Float steps summed over a state; a key at 1.0 s must not wait a frame for 0.9999999.
constexpr double kTimeSlack = 1e-6;
// A looping state shorter than a frame wraps many times in one update; past this
// many passes the rest are skipped, not replayed.
constexpr int kMaxPassesPerUpdate = 16;

std::string PathOf(const SceneObject* object) {
    if (!object)
        return "(no object)";
    std::string path = object->Name();
    for (const SceneObject* p = object->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

double LengthOf(const AnimatorState& state) {
    double length = 0;
    for (const AnimatorKey& key : state.keys) length = std::max(length, double(key.time));
    return length;
}

}  // namespace

void AnimatorKey::Register() {
    TypeRegistry::RegisterStruct<AnimatorKey>("AnimatorKey")
        .Field("time", &AnimatorKey::time)
        .Field("target", &AnimatorKey::target)
        .Field("component", &AnimatorKey::component)
        .Field("field", &AnimatorKey::field)
        .Field("value", &AnimatorKey::value);
}

void AnimatorState::Register() {
    TypeRegistry::RegisterStruct<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("loop", &AnimatorState::loop)
        .Field("keys", &AnimatorState::keys);
}

Animator::Animator(const Animator& other)
    : Component(other),
      states(other.states),
      defaultState(other.defaultState),
      unscaledTime(other.unscaledTime) {}

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& state : states) {
        if (state.name == name)
            return &state;
    }
    return nullptr;
}

void Animator::Play(const std::string& state) {
    if (!FindState(state)) {
        ReportEngineError("Animator on \"" + PathOf(Object()) + "\" has no state \"" + state +
                          "\"");
        return;
    }
    current = state;
    stateTime = 0;
    elapsed = 0;
    nextKey = 0;
    passBegun = false;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    for (auto& [name, flag] : bools) {
        if (name == parameter) {
            flag = value;
            return;
        }
    }
    bools.emplace_back(parameter, value);
}

bool Animator::GetBool(const std::string& parameter) const {
    for (const auto& [name, flag] : bools) {
        if (name == parameter)
            return flag;
    }
    return false;
}

void Animator::OnEnabled() {
    if (current.empty() && !defaultState.empty())
        Play(defaultState);
}

void Animator::Update() {
    const AnimatorState* state = FindState(current);
    if (!state)
        return;
    if (!passBegun) {
        // The state's time 0 is the first update after Play, whatever the time scale.
        passBegun = true;
        ApplyKeys(*state, 0);
        return;
    }
    elapsed += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    ApplyKeys(*state, elapsed);
    // A key may have changed this animator's own states: look the state up again.
    state = FindState(current);
    if (!state || !state->loop) {
        stateTime = static_cast<float>(elapsed);
        return;
    }
    const double length = LengthOf(*state);
    for (int pass = 0; length > 0 && elapsed + kTimeSlack >= length; ++pass) {
        if (pass == kMaxPassesPerUpdate) {
            elapsed = std::fmod(elapsed, length);
            nextKey = 0;
            ApplyKeys(*state, elapsed);
            break;
        }
        // The end of one pass is the start of the next: its time-0 keys apply now.
        elapsed = std::max(0.0, elapsed - length);
        nextKey = 0;
        ApplyKeys(*state, elapsed);
        state = FindState(current);
        if (!state)
            break;
    }
    stateTime = static_cast<float>(elapsed);
}

void Animator::ApplyKeys(const AnimatorState& state, double upTo) {
    // Keys are applied in time order (ties: list order), whatever order the data gives.
    std::vector<size_t> order(state.keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return state.keys[a].time < state.keys[b].time; });
    const std::string stateName = state.name;
    while (nextKey < order.size()) {
        const AnimatorState* live = FindState(stateName);
        // The keys changed under us (a key set this animator's states): stop this pass.
        if (!live || live->keys.size() != order.size())
            return;
        const size_t index = order[nextKey];
        if (live->keys[index].time > upTo + kTimeSlack)
            return;
        ++nextKey;
        const AnimatorKey key = live->keys[index];  // a copy: applying may change the list
        ApplyKey(stateName, index, key);
    }
}

void Animator::ApplyKey(const std::string& stateName, size_t index, const AnimatorKey& key) {
    // An unset target is the animator's own object; a target that is gone is skipped.
    SceneObject* target = key.target.handle.IsNull() ? Object() : key.target.Get();
    if (!target)
        return;

    const nlohmann::json value = nlohmann::json::parse(key.value, nullptr, false);
    if (value.is_discarded()) {
        ReportBadKey(stateName, index, "value is not JSON: " + key.value);
        return;
    }
    if (key.component.empty()) {
        if (key.field != "active") {
            ReportBadKey(
                stateName, index,
                "a key without a component sets \"active\" only, not \"" + key.field + "\"");
        } else if (!value.is_boolean()) {
            ReportBadKey(stateName, index, "\"active\" takes true or false, got " + key.value);
        } else {
            target->SetActive(value.get<bool>());
        }
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(key.component);
    if (!type) {
        ReportBadKey(stateName, index, "unknown component type \"" + key.component + "\"");
        return;
    }
    Component* component = nullptr;
    for (const auto& c : target->Components()) {
        if (c->Type().IsA(*type)) {
            component = c.get();
            break;
        }
    }
    if (!component) {
        ReportBadKey(stateName, index,
                     "\"" + PathOf(target) + "\" has no " + key.component + " component");
        return;
    }
    if (auto error = FieldJson::SetField(*component, key.field, value,
                                         FieldJson::WorldResolver(target->GetWorld()))) {
        ReportBadKey(stateName, index, key.component + "." + key.field + ": " + *error);
    }
}

void Animator::ReportBadKey(const std::string& stateName, size_t index,
                            const std::string& problem) {
    const std::pair<std::string, size_t> id{stateName, index};
    if (std::find(reportedKeys.begin(), reportedKeys.end(), id) != reportedKeys.end())
        return;
    reportedKeys.push_back(id);
    ReportEngineError("Animator on \"" + PathOf(Object()) + "\": state \"" + stateName + "\" key " +
                      std::to_string(index) + ": " + problem);
}

void Animator::Register() {
    AnimatorKey::Register();
    AnimatorState::Register();
    TypeRegistry::Register<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Handler("Play", &Animator::Play);
}

}  // namespace engine
