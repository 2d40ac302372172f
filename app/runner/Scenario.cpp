/*
 * Reads a scenario from a JSON file and refuses it, with the file and the place of the problem,
 * unless its parts have the shapes the runner expects. `Load` checks the top level itself and
 * leaves the steps to `CheckSteps`, which goes through `CheckStep` and, for conditions,
 * `CheckExpectation`; a repeat step leads back to `CheckSteps`. The table `kSteps` serves both
 * this check and `StepKind`. The scenario is filled in after the last check, and its server token
 * can then be replaced through `SubstituteServer`.
 */
#include "app/runner/Scenario.h"

#include <set>

#include "app/runtime/FileText.h"
#include "engine/data/JsonFile.h"

namespace {

using nlohmann::json;

// Other keys at the top are refused, so a misspelt one is reported. "name" and "description" are
// accepted, but `Load` does not copy them.
const std::set<std::string> kTopKeys = {"settings", "prefs", "globals", "files",      "serve",
                                        "start",    "steps", "name",    "description"};
// Must agree with the keys that `Expectation` handles. A key found only here would load and then
// fail at run time as unknown; a key found only there would be refused at load.
const std::set<std::string> kExpectKeys = {
    "field",       "globals",     "pref",     "active",    "count",  "text",
    "time_scale",  "scene",       "log",      "log_count", "no_log", "trace",
    "trace_count", "trace_order", "no_trace", "since",     "approx"};

struct StepShape {
    const char* kind;
    // Keys allowed beside the kind, not necessarily required ones. `CheckStep` tests separately
    // for those that must be present, such as "to" of a teleport.
    std::set<std::string> extra;
};
// A new kind needs a row here to be recognised and a branch in `CheckStep` to have its value
// checked.
const StepShape kSteps[] = {
    {"frames", {"dt"}},
    {"seconds", {}},
    {"until", {"max_seconds"}},
    {"repeat", {"steps", "until"}},
    {"call", {"arg"}},
    {"click", {}},
    {"send", {"message", "arg", "damage", "point", "from"}},
    {"set", {}},
    {"key", {}},
    {"shoot", {"from"}},
    {"teleport", {"to"}},
    {"mark", {}},
    {"restart", {}},
    {"autopilot", {}},
    {"expect", {}},
};

// Builds messages such as "/steps/2/frames: a frame count", where the pointer leads to the faulty
// value by keys and zero-based indexes.
std::string At(const std::string& pointer, const std::string& what) {
    return pointer + ": " + what;
}

// Checks shapes only. Whether a selector finds something or a mark exists depends on the running
// game, so `Expectation` reports that later.
std::optional<std::string> CheckExpectation(const json& e, const std::string& pointer) {
    if (!e.is_object())
        return At(pointer, "an expectation is an object");
    for (auto& [key, value] : e.items()) {
        if (!kExpectKeys.count(key))
            return At(pointer + "/" + key, "unknown expectation");
        bool ok = true;
        if (key == "field" || key == "globals" || key == "pref" || key == "active" ||
            key == "count" || key == "text" || key == "log_count") {
            ok = value.is_object();
        } else if (key == "time_scale" || key == "approx") {
            ok = value.is_number();
        } else if (key == "scene") {
            ok = value.is_string() || value.is_number_integer();
        } else if (key == "log" || key == "no_log") {
            ok = value.is_string() || value.is_array();
        } else if (key == "trace" || key == "no_trace") {
            ok = value.is_object() || value.is_array();
        } else if (key == "trace_count") {
            ok = value.is_array();
            // `ok` comes first so that one bad entry keeps the result false, and the tests run
            // from object to key to type so that no missing key is indexed.
            for (const json& entry : value) {
                ok = ok && entry.is_object() && entry.contains("match") &&
                     entry["match"].is_object() && entry.contains("count") &&
                     entry["count"].is_number_integer();
            }
        } else if (key == "trace_order") {
            ok = value.is_array();
        } else if (key == "since") {
            ok = value.is_string();
        }
        if (!ok)
            return At(pointer + "/" + key, "wrong shape for " + key);
    }
    return std::nullopt;
}

// Declared ahead because a repeat step holds steps of its own, so `CheckStep` and `CheckSteps`
// call each other.
std::optional<std::string> CheckSteps(const json& steps, const std::string& pointer);

// Works in three stages: find the one key that gives the kind, refuse keys the kind does not
// allow, then check the values. The later stages rely on the first having found exactly one kind.
std::optional<std::string> CheckStep(const json& step, const std::string& pointer) {
    if (!step.is_object())
        return At(pointer, "a step is an object");
    const StepShape* shape = nullptr;
    // "until" is also the condition of a repeat step.
    bool repeat = step.contains("repeat");
    for (const StepShape& s : kSteps) {
        if (repeat && std::string_view(s.kind) == "until")
            continue;
        if (step.contains(s.kind)) {
            // A second kind is an error, as a step with both "click" and "key" would not say which
            // to run.
            if (shape) {
                return At(pointer, std::string("a step has one kind, not both ") + shape->kind +
                                       " and " + s.kind);
            }
            shape = &s;
        }
    }
    if (!shape)
        return At(pointer, "unknown step (no known step key)");
    std::string kind = shape->kind;
    // For a "frames" step "dt" passes and "max_seconds" is refused, because the latter belongs to
    // "until".
    for (auto& [key, value] : step.items()) {
        if (key != kind && !shape->extra.count(key)) {
            return At(pointer + "/" + key, "unknown key for a " + kind + " step");
        }
    }
    const json& v = step[kind];
    // Gives nothing when the condition holds, otherwise an error that points at the kind's own
    // value. Callers test the type before calling `get`, which throws on a wrong type.
    auto need = [&](bool ok, const char* what) -> std::optional<std::string> {
        if (ok)
            return std::nullopt;
        return At(pointer + "/" + kind, what);
    };
    if (kind == "frames")
        return need(v.is_number_integer() && v.get<long>() >= 0, "a frame count");
    if (kind == "seconds")
        return need(v.is_number() && v.get<double>() >= 0, "a number of seconds");
    if (kind == "until")
        return CheckExpectation(v, pointer + "/until");
    if (kind == "repeat") {
        // At least one round is required, whereas a "frames" step may be 0.
        if (!v.is_number_integer() || v.get<long>() < 1)
            return need(false, "a repeat count");
        if (!step.contains("steps") || !step["steps"].is_array()) {
            return At(pointer, "a repeat step needs \"steps\"");
        }
        if (!step.contains("until"))
            return At(pointer, "a repeat step needs \"until\"");
        if (auto error = CheckExpectation(step["until"], pointer + "/until"))
            return error;
        // Nested steps extend the pointer, giving for instance "/steps/3/steps/0", so an error
        // inside a repeat can still be located.
        return CheckSteps(step["steps"], pointer + "/steps");
    }
    if (kind == "call" || kind == "click" || kind == "key" || kind == "mark" || kind == "shoot" ||
        kind == "teleport") {
        if (auto error = need(v.is_string(), "a text"))
            return error;
        if (kind == "teleport" && !step.contains("to")) {
            return At(pointer, "a teleport step needs \"to\"");
        }
        if (kind == "shoot" && !step.contains("from"))
            return At(pointer, "shoot needs \"from\"");
        return std::nullopt;
    }
    if (kind == "send") {
        if (!v.is_string())
            return need(false, "a selector");
        if (!step.contains("message") || !step["message"].is_string()) {
            return At(pointer, "a send step needs \"message\"");
        }
        return std::nullopt;
    }
    if (kind == "set")
        return need(v.is_object(), "an object of fields and values");
    if (kind == "restart")
        return need(v.is_boolean() || v.is_string(), "true or a scene name");
    if (kind == "autopilot")
        return need(v.is_boolean(), "true (plays from the next frame) or false");
    if (kind == "expect")
        return CheckExpectation(v, pointer + "/expect");
    // The kinds now in `kSteps` have all returned by here. One added there without a branch above
    // would be accepted with its value unchecked.
    return std::nullopt;
}

std::optional<std::string> CheckSteps(const json& steps, const std::string& pointer) {
    if (!steps.is_array())
        return At(pointer, "steps are a list");
    for (size_t i = 0; i < steps.size(); ++i) {
        if (auto error = CheckStep(steps[i], pointer + "/" + std::to_string(i)))
            return error;
    }
    return std::nullopt;
}

// Walks arrays and objects to any depth and replaces the token in texts; numbers, booleans and
// nulls stay as they are.
void Substitute(json& value, const std::string& base) {
    if (value.is_string()) {
        value = SubstituteServer(value.get<std::string>(), base);
    } else if (value.is_structured()) {
        for (auto& item : value) Substitute(item, base);
        if (value.is_object()) {
            // Keys cannot be changed in place, so the object is rebuilt. Should two keys become
            // equal by the replacement, the later one wins.
            json renamed = json::object();
            for (auto& [key, item] : value.items()) renamed[SubstituteServer(key, base)] = item;
            value = std::move(renamed);
        }
    }
}

}  // namespace

// Returns the empty text when no known kind is present, which cannot happen for a step that passed
// `CheckStep`.
std::string StepKind(const nlohmann::json& step) {
    // Asked first because a repeat step also has "until", and that row comes earlier in `kSteps`.
    if (step.contains("repeat"))
        return "repeat";
    for (const StepShape& s : kSteps) {
        if (step.contains(s.kind))
            return s.kind;
    }
    return "";
}

std::string SubstituteServer(std::string text, const std::string& base) {
    const std::string token = "${SERVER}";
    // The search resumes after the inserted base, so a base that contains the token is not
    // expanded again and the loop ends. With base "B", "${SERVER}/a" becomes "B/a" and the search
    // goes on at index 1.
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + base.size())) {
        text.replace(at, token.size(), base);
    }
    return text;
}

// Returns nothing on success. On failure it returns the message and leaves `scenario` untouched,
// because the members are assigned after the last check.
std::optional<std::string> Scenario::Load(const std::filesystem::path& path, Scenario& scenario) {
    std::string text;
    if (auto error = ReadFileText(path, text))
        return *error;
    json doc;
    // `parse_error` derives from `json::exception`, so its handler has to come first to give the
    // line and column.
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < e.byte - 1 && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return path.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
               ": not valid JSON";
    } catch (const json::exception& e) {
        // A number beyond a double's range ("1e999") is refused after the syntax check.
        return path.string() + ": not valid JSON: " + engine::JsonFile::Problem(e);
    }
    auto fail = [&](const std::string& what) { return path.string() + ": " + what; };
    if (!doc.is_object())
        return fail("/: a scenario is a JSON object");
    for (auto& [key, value] : doc.items()) {
        if (!kTopKeys.count(key))
            return fail("/" + key + ": unknown key");
    }
    // These sections may be left out; a missing one is later read as an empty object.
    for (const char* key : {"settings", "prefs", "globals", "files", "serve"}) {
        if (doc.contains(key) && !doc[key].is_object()) {
            return fail(std::string("/") + key + ": an object");
        }
    }
    // Named copies, because `items()` refers to the object it is called on and a temporary from
    // `value()` could be gone before the loop runs.
    const json prefs = doc.value("prefs", json::object());
    const json files = doc.value("files", json::object());
    const json serve = doc.value("serve", json::object());
    for (auto& [key, value] : prefs.items()) {
        // 1.5 and true are refused: the values are limited to the two types that the "pref"
        // expectation reads.
        if (!value.is_number_integer() && !value.is_string()) {
            return fail("/prefs/" + key + ": an int or a text");
        }
    }
    for (auto& [key, value] : files.items()) {
        if (!key.starts_with("home/") && !key.starts_with("data/")) {
            return fail("/files/" + key + ": names start with home/ or data/");
        }
        // Tested besides the prefix, since "home/../x" starts correctly too. Two dots in a row are
        // refused anywhere, even in "home/a..b".
        if (key.find("..") != std::string::npos)
            return fail("/files/" + key + ": no .. in names");
        // The object form must have "encrypt" as its sole key, so another key beside it is an
        // error.
        bool ok = value.is_string() || (value.is_object() && value.size() == 1 &&
                                        value.contains("encrypt") && value["encrypt"].is_string());
        if (!ok)
            return fail("/files/" + key + ": a source file or {\"encrypt\": source}");
    }
    for (auto& [route, value] : serve.items()) {
        if (!route.starts_with("/") || !value.is_object()) {
            return fail("/serve/" + route + ": a path starting with / and an object");
        }
    }
    if (doc.contains("start") && !doc["start"].is_string())
        return fail("/start: a scene name");
    if (!doc.contains("steps"))
        return fail("/steps: missing");
    if (auto error = CheckSteps(doc["steps"], "/steps"))
        return fail(*error);

    scenario.file = path;
    scenario.settings = doc.value("settings", json::object());
    scenario.prefs = doc.value("prefs", json::object());
    scenario.globals = doc.value("globals", json::object());
    scenario.files = doc.value("files", json::object());
    scenario.serve = doc.value("serve", json::object());
    // Without "start" the member keeps the value it had before the call.
    if (doc.contains("start"))
        scenario.start = doc["start"].get<std::string>();
    scenario.steps = doc["steps"];
    return std::nullopt;
}

void Scenario::SubstituteServer(const std::string& base) {
    // `files` and `serve` are not in the list, so a token in them stays as written.
    for (json* part : {&settings, &prefs, &globals, &steps}) Substitute(*part, base);
}
