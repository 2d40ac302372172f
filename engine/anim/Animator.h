#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldJson.h"

namespace engine {

/// One timed key of an animation state: at `time` seconds into the state, set
/// `field` of the `component` type on `target` (or, with no component, the
/// object's "active") to `value` (JSON text, as in scene data).
struct AnimatorKey {
    float time = 0;
    ObjectRef target;
    std::string component;
    std::string field;
    std::string value;

    static void Register();
};

/// A named state: its keys and whether it loops (its length is its last key's time).
struct AnimatorState {
    std::string name;
    bool loop = false;
    std::vector<AnimatorKey> keys;

    static void Register();
};

/// Plays states by name and holds bool parameters. While enabled it advances the
/// current state in game time (real time with `unscaledTime`) and applies its keys.
/// A state's keys are read when it is played: later edits of `states` count from the
/// next Play (or at once when a key of this animator sets its own states).
class Animator : public Component {
  public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    bool unscaledTime = false;

    Animator() = default;
    /// A copy (spawn) takes the states and settings; it plays nothing and has no
    /// parameters set until it is enabled, like a fresh animator.
    Animator(const Animator& other);

    /// Starts `state` from time 0: its keys at time 0 apply at once when the animator is
    /// live (else when it becomes live); later keys count time from the next update.
    /// An unknown state is an engine error and the current state goes on.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current; }
    float StateTime() const { return static_cast<float>(elapsed); }
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;

    /// Becoming live starts the default state from time 0 (or the state played while it
    /// was not live); stopping being live drops the playing state.
    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;
    static void Register();

  private:
    /// The playing state's keys as read on Play.
    struct PreparedKeys {
        std::vector<size_t> order;           // key indices in time order (ties: list order)
        std::vector<nlohmann::json> values;  // by key index; discarded when not JSON
        double length = 0;                   // the last key's time
    };

    const AnimatorState* FindState(const std::string& name) const;
    void Prepare(const AnimatorState& state);
    /// The prepared keys of the playing `state`, read again when its keys were replaced.
    const PreparedKeys& KeysOf(const AnimatorState& state);
    /// Applies the state's time-0 keys: the pass has begun.
    void BeginPass();
    /// Applies the keys of this pass not applied yet whose time is reached by `upTo`.
    void ApplyKeys(double upTo);
    void ApplyKeysOfPass(double upTo, unsigned play);
    void ApplyKey(const std::string& stateName, size_t index, const AnimatorKey& key,
                  const nlohmann::json& value);
    void ReportBadKey(const std::string& stateName, size_t index, const std::string& problem);

    std::string current;
    PreparedKeys prepared;
    bool keysReplaced = false;  // a key set this animator's states
    unsigned plays = 0;         // Play calls so far: a key that plays ends the pass it is in
    ReferenceResolver resolver;
    size_t nextKey = 0;  // keys of this pass applied so far (in time order)
    std::vector<std::pair<std::string, bool>> bools;
    double elapsed = 0;      // time into the current pass, kept in double
    bool passBegun = false;  // the state's time-0 keys have been applied
    bool counting = false;   // false until the first update after Play
    bool applying = false;   // inside ApplyKeys: a Play from a key waits for the update
    std::vector<std::pair<std::string, size_t>> reportedKeys;  // (state, key index)
};

}  // namespace engine
