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
    return object ? object->Path() : "(no object)";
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
    const AnimatorState* found = FindState(state);
    if (!found) {
        ReportEngineError("Animator on \"" + PathOf(Object()) + "\" has no state \"" + state +
                          "\"");
        return;
    }
    current = state;
    Prepare(*found);
    ++plays;
    elapsed = 0;
    nextKey = 0;
    passBegun = false;
    counting = false;
    // Time 0 applies at once, so what the frame shows and what input meets agree. A key
    // of this animator that plays a state leaves that state's start to the next update.
    if (IsLive() && !applying)
        BeginPass();
}

void Animator::BeginPass() {
    passBegun = true;
    ApplyKeys(0);
}

void Animator::Prepare(const AnimatorState& state) {
    // Keys are applied in time order (ties: list order), whatever order the data gives.
    prepared.order.resize(state.keys.size());
    std::iota(prepared.order.begin(), prepared.order.end(), size_t{0});
    std::stable_sort(prepared.order.begin(), prepared.order.end(),
                     [&](size_t a, size_t b) { return state.keys[a].time < state.keys[b].time; });
    prepared.values.clear();
    prepared.values.reserve(state.keys.size());
    for (const AnimatorKey& key : state.keys)
        prepared.values.push_back(nlohmann::json::parse(key.value, nullptr, false));
    prepared.length = LengthOf(state);
    keysReplaced = false;
}

const Animator::PreparedKeys& Animator::KeysOf(const AnimatorState& state) {
    if (keysReplaced || prepared.order.size() != state.keys.size())
        Prepare(state);
    return prepared;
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
    if (current.empty() && !defaultState.empty()) {
        Play(defaultState);
    } else if (!current.empty() && !passBegun) {
        BeginPass();  // played while it was not live
    }
}

void Animator::OnDisabled() {
    // Enabled again, it starts over from its default state.
    current.clear();
    elapsed = 0;
    nextKey = 0;
    passBegun = false;
    counting = false;
}

void Animator::Update() {
    const AnimatorState* state = FindState(current);
    if (!state)
        return;
    KeysOf(*state);
    if (!passBegun)
        BeginPass();
    if (!counting) {
        // Time counts from the first update after Play, whatever the time scale.
        counting = true;
        return;
    }
    elapsed += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    ApplyKeys(elapsed);
    // A key may have changed this animator's own states: look the state up again.
    state = FindState(current);
    if (!state || !state->loop)
        return;
    const double length = KeysOf(*state).length;
    for (int pass = 0; length > 0 && elapsed + kTimeSlack >= length; ++pass) {
        if (pass == kMaxPassesPerUpdate) {
            elapsed = std::fmod(elapsed, length);
            nextKey = 0;
            ApplyKeys(elapsed);
            break;
        }
        // The end of one pass is the start of the next: its time-0 keys apply now.
        elapsed = std::max(0.0, elapsed - length);
        nextKey = 0;
        ApplyKeys(elapsed);
        state = FindState(current);
        if (!state)
            break;
    }
}

void Animator::ApplyKeys(double upTo) {
    struct Applying {
        bool& flag;
        const bool outer = !flag;
        explicit Applying(bool& f) : flag(f) { flag = true; }
        ~Applying() {
            if (outer)
                flag = false;
        }
    } scope(applying);
    ApplyKeysOfPass(upTo, plays);
}

void Animator::ApplyKeysOfPass(double upTo, unsigned play) {
    while (nextKey < prepared.order.size()) {
        const AnimatorState* live = FindState(current);
        // The keys changed under us (a key set this animator's states): stop this pass.
        if (!live || live->keys.size() != prepared.order.size())
            return;
        if (keysReplaced)
            Prepare(*live);
        const size_t index = prepared.order[nextKey];
        if (live->keys[index].time > upTo + kTimeSlack)
            return;
        ++nextKey;
        // Copies: applying may change the list, or play a state.
        const std::string stateName = current;
        const AnimatorKey key = live->keys[index];
        const nlohmann::json value = prepared.values[index];
        ApplyKey(stateName, index, key, value);
        // A key that played a state ended this pass; the new one starts on the next update.
        if (plays != play)
            return;
    }
}

void Animator::ApplyKey(const std::string& stateName, size_t index, const AnimatorKey& key,
                        const nlohmann::json& value) {
    // An unset target is the animator's own object; a target that is gone is skipped.
    SceneObject* target = key.target.handle.IsNull() ? Object() : key.target.Get();
    if (!target)
        return;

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
    Component* component = target->GetComponent(*type);
    if (!component) {
        ReportBadKey(stateName, index,
                     "\"" + PathOf(target) + "\" has no " + key.component + " component");
        return;
    }
    if (!resolver)
        resolver = FieldJson::WorldResolver(target->GetWorld());
    if (auto error = FieldJson::SetField(*component, key.field, value, resolver)) {
        ReportBadKey(stateName, index, key.component + "." + key.field + ": " + *error);
    } else if (component == this && key.field == "states") {
        keysReplaced = true;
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
