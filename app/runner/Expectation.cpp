/*
 * Tests a JSON expectation against the live world, static values, stored preferences, the debug
 * log and the trace. `Check` resolves the options "since" and "approx", then gives the other parts
 * one by one to `CheckPart`, which hands the keys it does not handle to `CheckTrace`. An empty
 * result means that a part holds, and the first failure text ends the check. `ReadMember` turns a
 * selector into JSON, and `Matches` compares such values with the expected ones. A mark must be in
 * the shared `marks` before an expectation refers to it.
 */
#include "app/runner/Expectation.h"

#include <algorithm>
#include <cmath>

#include "app/runner/Selector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FieldJson.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "engine/ui/Text.h"

namespace {

// Trace entries compare their numbers closely: they are written, not simulated.
constexpr double kTraceTolerance = 1e-6;

using nlohmann::json;

// Vectors become plain three-number arrays, so a scenario writes a position as [1, 2, 3] and
// `Matches` compares it element by element.
json Vec(engine::Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

// Returns nothing for an unknown member, which `ReadMember` turns into its "no member" message.
// World and local values are separate members.
std::optional<json> ReadTransform(const engine::SceneObject& object, const std::string& member) {
    const engine::Transform& t = object.GetTransform();
    if (member == "position")
        return Vec(t.Position());
    if (member == "localPosition")
        return Vec(t.LocalPosition());
    // "rotation" is another name for the Euler angles: it gives three numbers, not a quaternion.
    if (member == "eulerAngles" || member == "rotation")
        return Vec(t.EulerAngles());
    if (member == "localEulerAngles")
        return Vec(t.LocalEulerAngles());
    if (member == "localScale")
        return Vec(t.LocalScale());
    return std::nullopt;
}

std::optional<json> ReadObjectMember(const engine::SceneObject& object, const std::string& member) {
    // Plain "active" includes the state of the parents, as the "active" expectation does. The
    // object's own flag is "activeSelf".
    if (member == "active" || member == "activeInHierarchy")
        return object.ActiveInHierarchy();
    if (member == "activeSelf")
        return object.ActiveSelf();
    if (member == "name")
        return object.Name();
    if (member == "tag")
        return object.Tag();
    if (member == "layer")
        return object.Layer();
    return std::nullopt;
}

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

// Lets "log" and "no_log" take one text or a list. An element that is not a string is compared by
// its JSON form, so the number 5 looks for the entry "5".
std::vector<std::string> TextList(const json& value) {
    std::vector<std::string> list;
    if (value.is_string()) {
        list.push_back(value.get<std::string>());
    } else {
        for (const json& v : value) list.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    }
    return list;
}

std::vector<json> PatternList(const json& value) {
    std::vector<json> list;
    // Looping over a JSON object visits its values, so a single pattern has to be wrapped whole
    // instead of being looped over.
    if (value.is_object()) {
        list.push_back(value);
    } else {
        for (const json& v : value) list.push_back(v);
    }
    return list;
}

}  // namespace

bool Expectation::Matches(const json& expected, const json& seen, double tolerance) {
    // Both sides are compared as doubles, so an expected 1 matches a seen 1.0. With a tolerance of
    // 1e-4, 0.5 matches 0.50005 but not 0.5002.
    if (expected.is_number() && seen.is_number()) {
        return std::abs(expected.get<double>() - seen.get<double>()) <= tolerance;
    }
    if (expected.is_array() && seen.is_array()) {
        if (expected.size() != seen.size())
            return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!Matches(expected[i], seen[i], tolerance))
                return false;
        }
        return true;
    }
    // Only the expected keys count: {"a": 1} matches {"a": 1, "b": 2}, but not the other way
    // round. This lets a trace pattern name just the fields it cares about.
    if (expected.is_object() && seen.is_object()) {
        for (auto& [key, value] : expected.items()) {
            if (!seen.contains(key) || !Matches(value, seen[key], tolerance))
                return false;
        }
        return true;
    }
    return expected == seen;
}

// Reads the member from every object the selector finds and returns nothing, with `error` set, as
// soon as one of them cannot supply it. No object at all is an error too, so `values` has at least
// one element at the end.
std::optional<json> Expectation::ReadMember(engine::World& world, const std::string& text,
                                            std::string& error) {
    auto selector = Selector::Parse(text, true, error);
    if (!selector)
        return std::nullopt;
    std::vector<engine::SceneObject*> objects = selector->Objects(world);
    if (objects.empty()) {
        error = "no object matches " + Quote(selector->Text());
        return std::nullopt;
    }
    json values = json::array();
    for (engine::SceneObject* object : objects) {
        std::optional<json> value;
        if (selector->NamesTransform()) {
            value = ReadTransform(*object, selector->member);
        } else if (selector->component.empty()) {
            value = ReadObjectMember(*object, selector->member);
        } else if (engine::Component* c = selector->ComponentOf(*object)) {
            // `GetField` receives `error` itself, so this branch returns at once and leaves out
            // the general "no member" message below.
            value = engine::FieldJson::GetField(*c, selector->member, error);
            if (!value)
                return std::nullopt;
        } else {
            error = object->Name() + " has no " + selector->component;
            return std::nullopt;
        }
        if (!value) {
            error = "no member " + Quote(selector->member) + " in " + Quote(selector->Text());
            return std::nullopt;
        }
        values.push_back(*value);
    }
    // A selector for all objects gives an array, even when it found just one; otherwise the result
    // is the bare value of the first object.
    return selector->all ? values : values.front();
}

std::optional<std::string> Expectation::Check(const json& expectation) const {
    // Without "since" both offsets stay 0, and the whole log and trace are searched.
    size_t logFrom = 0, traceFrom = 0;
    // Read before the loop because a JSON object is walked in key order: "log" comes before
    // "since" and would otherwise be checked with the wrong offset.
    if (expectation.contains("since")) {
        std::string name = expectation["since"].get<std::string>();
        auto it = marks.points.find(name);
        if (it == marks.points.end())
            return "since: no mark named " + Quote(name);
        logFrom = it->second.log;
        traceFrom = it->second.trace;
    }
    // "approx" replaces this default for fields, globals and the time scale. Preferences and label
    // texts are compared with tolerance 0, and trace entries with their own constant.
    double tolerance = expectation.value("approx", 1e-4);
    for (auto& [key, value] : expectation.items()) {
        if (key == "since" || key == "approx")
            continue;
        if (auto failure = CheckPart(key, value, logFrom, traceFrom, tolerance))
            return failure;
    }
    return std::nullopt;
}

// Checks one key of an expectation. Apart from the log parts, which start at `logFrom`, these
// branches look at the present state, so a mark has no effect on them.
std::optional<std::string> Expectation::CheckPart(const std::string& key, const json& value,
                                                  size_t logFrom, size_t traceFrom,
                                                  double tolerance) const {
    const auto& log = engine::DebugLog::Entries();
    // Counts entries equal to the whole text, not entries that contain it. The offset is capped at
    // the log's size: with a mark at 10 and only 4 entries now, the range is empty instead of
    // starting past the end.
    auto logHas = [&](const std::string& text) {
        return std::count(log.begin() + std::min(logFrom, log.size()), log.end(), text);
    };
    if (key == "field") {
        for (auto& [selector, expected] : value.items()) {
            std::string error;
            std::optional<json> seen = ReadMember(world, selector, error);
            if (!seen)
                return "field " + Quote(selector) + ": " + error;
            // Under a '*' selector an expected value that is not an array must hold for each
            // object: 1 matches [1, 1] but not [1, 2]. An expected array is compared with the
            // whole list instead, so its length must equal the number of objects.
            bool all =
                seen->is_array() && selector.find('*') != std::string::npos && !expected.is_array();
            // The init capture `want` is there because `expected` is a structured binding, which
            // C++17 lambdas cannot capture by name.
            bool ok = all ? std::all_of(seen->begin(), seen->end(),
                                        [&, &want = expected](const json& s) {
                                            return Matches(want, s, tolerance);
                                        })
                          : Matches(expected, *seen, tolerance);
            if (!ok)
                return "field " + Quote(selector) + ": expected " + expected.dump() + ", saw " +
                       seen->dump();
        }
        return std::nullopt;
    }
    if (key == "globals") {
        for (auto& [name, expected] : value.items()) {
            const engine::StaticInfo* info = engine::TypeRegistry::FindStatic(name);
            if (!info)
                return "globals: no static named " + Quote(name);
            json seen = engine::FieldJson::GetStatic(*info);
            if (!Matches(expected, seen, tolerance)) {
                return "globals " + Quote(name) + ": expected " + expected.dump() + ", saw " +
                       seen.dump();
            }
        }
        return std::nullopt;
    }
    if (key == "pref") {
        for (auto& [name, expected] : value.items()) {
            json seen;
            // An expected null means that the key must not be stored. A stored key is seen as the
            // text "present", which never equals null and also reads well in the failure message.
            if (expected.is_null()) {
                seen = engine::PrefStore::HasKey(name) ? json("present") : json(nullptr);
            } else if (expected.is_string()) {
                // The type of the expected value picks the getter, as a preference is read either
                // as a text or as an int.
                seen = engine::PrefStore::GetString(name);
            } else {
                seen = engine::PrefStore::GetInt(name);
            }
            if (!Matches(expected, seen, 0)) {
                return "pref " + Quote(name) + ": expected " + expected.dump() + ", saw " +
                       seen.dump() + (engine::PrefStore::HasKey(name) ? "" : " (not stored)");
            }
        }
        return std::nullopt;
    }
    if (key == "active" || key == "count" || key == "text") {
        for (auto& [text, expected] : value.items()) {
            std::string error;
            auto selector = Selector::Parse(text, false, error);
            if (!selector)
                return key + ": " + error;
            std::vector<engine::SceneObject*> objects = selector->Objects(world);
            // Counts just the objects active in the hierarchy: of three matches with one inactive,
            // 2 is seen. This comes before the test for an empty list, so a count of 0 can hold
            // when nothing matches.
            if (key == "count") {
                long active = std::count_if(objects.begin(), objects.end(),
                                            [](auto* o) { return o->ActiveInHierarchy(); });
                if (active != expected.get<long>()) {
                    return "count " + Quote(text) + ": expected " + expected.dump() + ", saw " +
                           std::to_string(active);
                }
                continue;
            }
            // "active" and "text" need at least one object, so expecting false does not pass
            // merely because the selector found nothing.
            if (objects.empty())
                return key + " " + Quote(text) + ": no object matches";
            // Each matching object has to meet the expectation; the first that does not is
            // reported.
            for (engine::SceneObject* o : objects) {
                if (key == "active") {
                    if (o->ActiveInHierarchy() != expected.get<bool>()) {
                        // The added note tells an object switched off by a parent from one whose
                        // own flag is off.
                        return "active " + Quote(text) + ": expected " + expected.dump() +
                               ", saw " + (o->ActiveInHierarchy() ? "true" : "false") +
                               (o->ActiveSelf() ? " (its own flag is set)" : "");
                    }
                    continue;
                }
                auto* label = o->GetComponent<engine::Text>();
                if (!label)
                    return "text " + Quote(text) + ": " + o->Name() + " has no Text";
                if (!Matches(expected, label->text, 0)) {
                    return "text " + Quote(text) + ": expected " + expected.dump() + ", saw " +
                           Quote(label->text);
                }
            }
        }
        return std::nullopt;
    }
    if (key == "time_scale") {
        if (std::abs(world.TimeScale() - value.get<double>()) > tolerance) {
            return "time_scale: expected " + value.dump() + ", saw " +
                   std::to_string(world.TimeScale());
        }
        return std::nullopt;
    }
    if (key == "scene") {
        // A text is compared with the name of the active scene, an integer with its index. The
        // failure message shows both.
        bool ok = value.is_string() ? world.ActiveSceneName() == value.get<std::string>()
                                    : world.ActiveSceneIndex() == value.get<int>();
        if (!ok) {
            return "scene: expected " + value.dump() + ", saw " + Quote(world.ActiveSceneName()) +
                   " (index " + std::to_string(world.ActiveSceneIndex()) + ")";
        }
        return std::nullopt;
    }
    if (key == "log" || key == "no_log") {
        // With a list, "log" needs each text somewhere after the mark, in whatever order, while
        // "no_log" fails on the first one found.
        for (const std::string& text : TextList(value)) {
            bool present = logHas(text) > 0;
            if (key == "log" && !present) {
                std::string last = log.empty() ? "nothing" : Quote(log.back());
                return "log: no entry " + Quote(text) + " (last entry: " + last + ")";
            }
            if (key == "no_log" && present)
                return "no_log: found " + Quote(text);
        }
        return std::nullopt;
    }
    // The count is exact, so an additional entry fails as surely as a missing one.
    if (key == "log_count") {
        for (auto& [text, expected] : value.items()) {
            long seen = logHas(text);
            if (seen != expected.get<long>()) {
                return "log_count " + Quote(text) + ": expected " + expected.dump() + ", saw " +
                       std::to_string(seen);
            }
        }
        return std::nullopt;
    }
    return CheckTrace(key, value, traceFrom);
}

// Handles the trace keys and is the end of the line for the others: a key that matches no branch
// here is reported as unknown, not ignored.
std::optional<std::string> Expectation::CheckTrace(const std::string& key, const json& value,
                                                   size_t traceFrom) const {
    const auto& trace = engine::Trace::Entries();
    // Capped like the log offset, so a mark beyond the present end of the trace leaves an empty
    // range.
    auto begin = trace.begin() + std::min(traceFrom, trace.size());
    auto countOf = [&](const json& pattern) {
        return std::count_if(begin, trace.end(),
                             [&](const json& entry) { return Matches(pattern, entry, kTraceTolerance); });
    };
    if (key == "trace" || key == "no_trace") {
        for (const json& pattern : PatternList(value)) {
            long n = countOf(pattern);
            if (key == "trace" && n == 0)
                return "trace: no entry matches " + pattern.dump();
            if (key == "no_trace" && n > 0)
                return "no_trace: found an entry matching " + pattern.dump();
        }
        return std::nullopt;
    }
    if (key == "trace_count") {
        for (const json& entry : value) {
            // Indexing a const JSON object needs the key to exist. `CheckExpectation` in the
            // scenario loader ensures "match" and "count" for each entry.
            long n = countOf(entry["match"]);
            if (n != entry["count"].get<long>()) {
                return "trace_count " + entry["match"].dump() + ": expected " +
                       entry["count"].dump() + ", saw " + std::to_string(n);
            }
        }
        return std::nullopt;
    }
    if (key == "trace_order") {
        // Finds the patterns as a subsequence: A, B holds for the entries A, C, B but not for B,
        // A. Taking the earliest match each time leaves the most entries for the patterns that
        // follow.
        auto at = begin;
        for (const json& pattern : value) {
            at = std::find_if(at, trace.end(),
                              [&](const json& e) { return Matches(pattern, e, kTraceTolerance); });
            if (at == trace.end())
                return "trace_order: no entry matches " + pattern.dump() + " in order";
            // Steps past the matched entry, so that one entry cannot serve two patterns: A, A
            // needs two matching entries.
            ++at;
        }
        return std::nullopt;
    }
    return "unknown expectation " + Quote(key);
}
