#include "app/runner/ScenarioChecker.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

#include "engine/data/JsonFile.h"

namespace {

using engine::JsonFile;
using nlohmann::json;

// A problem at a place in the file; thrown inside the checker, caught at its top.
struct Problem {
    std::string pointer;
    std::string text;
};

[[noreturn]] void Fail(const std::string& pointer, const std::string& text) {
    throw Problem{pointer, text};
}

// --- kinds of values ---------------------------------------------------------

bool IsText(const json& v) {
    return v.is_string();
}
bool IsBool(const json& v) {
    return v.is_boolean();
}
bool IsObject(const json& v) {
    return v.is_object();
}
bool IsInt32(const json& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max());
    return v.is_number_integer() &&
           v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
           v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}
// What the runner reads as a long count.
bool IsCount(const json& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<long>::max());
    return v.is_number_integer() && v.get<std::int64_t>() >= 0;
}
bool IsRounds(const json& v) {
    return IsCount(v) && v.get<std::int64_t>() >= 1;
}
bool IsFloat(const json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}
bool IsSeconds(const json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= ScenarioChecker::kMaxSeconds;
}
bool IsFrameStep(const json& v) {
    return v.is_number() && v.get<double>() > 0 && v.get<double>() <= 1;
}
bool IsTolerance(const json& v) {
    return IsFloat(v) && v.get<double>() >= 0;
}
// A handler or message argument: numbers become an int32 or a float.
bool IsArg(const json& v) {
    return v.is_boolean() || v.is_string() || (v.is_number_integer() ? IsInt32(v) : IsFloat(v));
}
bool IsVector(const json& v) {
    if (!v.is_array() || v.size() != 3)
        return false;
    for (const json& part : v) {
        if (!IsFloat(part))
            return false;
    }
    return true;
}
bool IsPointOrSelector(const json& v) {
    return v.is_string() || IsVector(v);
}
bool IsPrefValue(const json& v) {
    return v.is_string() || IsInt32(v);
}
bool IsExpectedPref(const json& v) {
    return v.is_null() || IsPrefValue(v);
}
bool IsScene(const json& v) {
    return v.is_string() || IsInt32(v);
}
bool IsRestart(const json& v) {
    return v.is_boolean() || v.is_string();
}
// One value that `isItem` accepts, or a list of them.
template <typename Item>
bool IsOneOrList(const json& v, Item isItem) {
    if (isItem(v))
        return true;
    if (!v.is_array())
        return false;
    for (const json& item : v) {
        if (!isItem(item))
            return false;
    }
    return true;
}
bool IsTexts(const json& v) {
    return IsOneOrList(v, [](const json& item) { return item.is_string(); });
}
bool IsPatterns(const json& v) {
    return IsOneOrList(v, [](const json& item) { return item.is_object(); });
}
bool IsStatus(const json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= 100 && v.get<std::int64_t>() <= 599;
}
bool IsDelay(const json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 600000;
}
bool IsRate(const json& v) {
    return IsInt32(v) && v.get<std::int64_t>() >= 0;
}

struct Kind {
    bool (*fits)(const json&);
    const char* what;
};

const Kind kText{IsText, "a text"};
const Kind kBool{IsBool, "true or false"};
const Kind kObject{IsObject, "an object"};
const Kind kCount{IsCount, "a count (an integer, 0 or more)"};
const Kind kRounds{IsRounds, "a repeat count (an integer, 1 or more)"};
const Kind kFloat{IsFloat, "a number in the float range"};
const Kind kSeconds{IsSeconds, "a number of seconds from 0 to 86400"};
const Kind kFrameStep{IsFrameStep, "a frame step in seconds (more than 0, at most 1)"};
const Kind kTolerance{IsTolerance, "a tolerance (a number, 0 or more)"};
const Kind kTimeScale{IsTolerance, "a time scale (a number, 0 or more)"};
const Kind kArg{IsArg, "true, false, a 32-bit integer, a float or a text"};
const Kind kPointOrSelector{IsPointOrSelector, "[x, y, z] or a selector"};
const Kind kMove{IsVector, "a movement [x, y, z]"};
const Kind kPrefValue{IsPrefValue, "a 32-bit integer or a text"};
const Kind kExpectedPref{IsExpectedPref, "a 32-bit integer, a text or null (not stored)"};
const Kind kScene{IsScene, "a scene name or a build index"};
const Kind kRestart{IsRestart, "true or a scene name"};
const Kind kTexts{IsTexts, "a text or a list of texts"};
const Kind kPatterns{IsPatterns, "an entry pattern (an object) or a list of them"};
const Kind kStatus{IsStatus, "an HTTP status (100 to 599)"};
const Kind kDelay{IsDelay, "milliseconds from 0 to 600000"};
const Kind kRate{IsRate, "bytes per second (an integer, 0 or more)"};

void Need(const json& value, const Kind& kind, const std::string& pointer) {
    if (!kind.fits(value))
        Fail(pointer, std::string("expected ") + kind.what + ", got " + JsonFile::Describe(value));
}

// `object[key]` when present.
void NeedIf(const json& object, const char* key, const Kind& kind, const std::string& pointer) {
    if (object.contains(key))
        Need(object[key], kind, JsonFile::Child(pointer, key));
}

// Every member of an object.
void NeedEach(const json& object, const Kind& kind, const std::string& pointer) {
    Need(object, kObject, pointer);
    for (const auto& [key, value] : object.items())
        Need(value, kind, JsonFile::Child(pointer, key));
}

// --- expectations ------------------------------------------------------------

const std::set<std::string, std::less<>> kAnyValues = {"field", "globals"};

void CheckTraceCount(const json& value, const std::string& pointer) {
    if (!value.is_array())
        Fail(pointer, "expected a list of {\"match\": {...}, \"count\": N}, got " +
                          JsonFile::Describe(value));
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = JsonFile::Child(pointer, i);
        const json& entry = value[i];
        Need(entry, kObject, at);
        for (const auto& [key, unused] : entry.items()) {
            if (key != "match" && key != "count")
                Fail(JsonFile::Child(at, key), "unknown key (an entry has match and count)");
        }
        if (!entry.contains("match") || !entry.contains("count"))
            Fail(at, "an entry needs \"match\" and \"count\"");
        Need(entry["match"], kObject, at + "/match");
        Need(entry["count"], kCount, at + "/count");
    }
}

void CheckExpectation(const json& e, const std::string& pointer) {
    if (!e.is_object())
        Fail(pointer, "an expectation is an object");
    for (const auto& [key, value] : e.items()) {
        const std::string at = JsonFile::Child(pointer, key);
        if (key == "field" || key == "globals") {
            Need(value, kObject, at);
        } else if (key == "pref") {
            NeedEach(value, kExpectedPref, at);
        } else if (key == "active") {
            NeedEach(value, kBool, at);
        } else if (key == "count" || key == "log_count") {
            NeedEach(value, kCount, at);
        } else if (key == "text") {
            NeedEach(value, kText, at);
        } else if (key == "time_scale") {
            Need(value, kFloat, at);
        } else if (key == "approx") {
            Need(value, kTolerance, at);
        } else if (key == "scene") {
            Need(value, kScene, at);
        } else if (key == "log" || key == "no_log") {
            Need(value, kTexts, at);
        } else if (key == "trace" || key == "no_trace") {
            Need(value, kPatterns, at);
        } else if (key == "trace_count") {
            CheckTraceCount(value, at);
        } else if (key == "trace_order") {
            if (!value.is_array())
                Fail(at, "expected a list of entry patterns, got " + JsonFile::Describe(value));
            Need(value, kPatterns, at);
        } else if (key == "since") {
            Need(value, kText, at);
        } else {
            Fail(at, "unknown expectation");
        }
    }
}

// --- steps -------------------------------------------------------------------

struct StepShape {
    const char* kind;
    std::set<std::string, std::less<>> extra;
};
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
    {"move", {}},
    {"shoot", {"from"}},
    {"teleport", {"to"}},
    {"mark", {}},
    {"restart", {}},
    {"autopilot", {}},
    {"expect", {}},
};

void CheckSteps(const json& steps, const std::string& pointer);

const StepShape& ShapeOf(const json& step, const std::string& pointer) {
    const StepShape* shape = nullptr;
    // "until" is also the condition of a repeat step.
    const bool repeat = step.contains("repeat");
    for (const StepShape& s : kSteps) {
        if (repeat && std::string_view(s.kind) == "until")
            continue;
        if (!step.contains(s.kind))
            continue;
        if (shape) {
            Fail(pointer,
                 std::string("a step has one kind, not both ") + shape->kind + " and " + s.kind);
        }
        shape = &s;
    }
    if (!shape)
        Fail(pointer, "unknown step (no known step key)");
    for (const auto& [key, unused] : step.items()) {
        if (key != shape->kind && !shape->extra.contains(key))
            Fail(JsonFile::Child(pointer, key),
                 std::string("unknown key for a ") + shape->kind + " step");
    }
    return *shape;
}

void Require(const json& step, const char* key, const std::string& pointer, const char* what) {
    if (!step.contains(key))
        Fail(pointer, what);
}

void CheckStep(const json& step, const std::string& pointer) {
    if (!step.is_object())
        Fail(pointer, "a step is an object");
    const std::string kind = ShapeOf(step, pointer).kind;
    const json& v = step[kind];
    const std::string at = JsonFile::Child(pointer, kind);
    if (kind == "frames") {
        Need(v, kCount, at);
        NeedIf(step, "dt", kFrameStep, pointer);
    } else if (kind == "seconds") {
        Need(v, kSeconds, at);
    } else if (kind == "until") {
        CheckExpectation(v, at);
        NeedIf(step, "max_seconds", kSeconds, pointer);
    } else if (kind == "repeat") {
        Need(v, kRounds, at);
        Require(step, "steps", pointer, "a repeat step needs \"steps\"");
        Require(step, "until", pointer, "a repeat step needs \"until\"");
        CheckExpectation(step["until"], pointer + "/until");
        CheckSteps(step["steps"], pointer + "/steps");
    } else if (kind == "call") {
        Need(v, kText, at);
        NeedIf(step, "arg", kArg, pointer);
    } else if (kind == "click" || kind == "key" || kind == "mark") {
        Need(v, kText, at);
    } else if (kind == "move") {
        Need(v, kMove, at);
    } else if (kind == "shoot") {
        Need(v, kText, at);
        Require(step, "from", pointer, "shoot needs \"from\"");
        Need(step["from"], kText, pointer + "/from");
    } else if (kind == "teleport") {
        Need(v, kText, at);
        Require(step, "to", pointer, "a teleport step needs \"to\"");
        Need(step["to"], kPointOrSelector, pointer + "/to");
    } else if (kind == "send") {
        Need(v, kText, at);
        Require(step, "message", pointer, "a send step needs \"message\"");
        Need(step["message"], kText, pointer + "/message");
        NeedIf(step, "arg", kArg, pointer);
        NeedIf(step, "damage", kFloat, pointer);
        NeedIf(step, "point", kPointOrSelector, pointer);
        NeedIf(step, "from", kText, pointer);
    } else if (kind == "set") {
        Need(v, kObject, at);
        NeedIf(v, "time_scale", kTimeScale, at);
    } else if (kind == "restart") {
        Need(v, kRestart, at);
    } else if (kind == "autopilot") {
        Need(v, kBool, at);
    } else if (kind == "expect") {
        CheckExpectation(v, at);
    }
}

void CheckSteps(const json& steps, const std::string& pointer) {
    if (!steps.is_array())
        Fail(pointer, "steps are a list");
    for (size_t i = 0; i < steps.size(); ++i) CheckStep(steps[i], JsonFile::Child(pointer, i));
}

// --- the top level -----------------------------------------------------------

const std::set<std::string, std::less<>> kTopKeys = {
    "settings", "prefs", "globals", "files", "serve", "start", "steps", "name", "description"};

void CheckFiles(const json& files) {
    for (const auto& [key, value] : files.items()) {
        const std::string at = JsonFile::Child("/files", key);
        if (!key.starts_with("home/") && !key.starts_with("data/"))
            Fail(at, "names start with home/ or data/");
        if (key.find("..") != std::string::npos)
            Fail(at, "no .. in names");
        bool ok = value.is_string() || (value.is_object() && value.size() == 1 &&
                                        value.contains("encrypt") && value["encrypt"].is_string());
        if (!ok)
            Fail(at, "a source file or {\"encrypt\": source}");
    }
}

void CheckServe(const json& serve) {
    static const std::set<std::string, std::less<>> kRouteKeys = {
        "status",           "body",    "body_file", "content_type", "delay_ms",
        "drip_bytes_per_s", "endless", "headers"};
    for (const auto& [route, value] : serve.items()) {
        const std::string at = JsonFile::Child("/serve", route);
        if (!route.starts_with("/") || !value.is_object())
            Fail(at, "a path starting with / and an object");
        for (const auto& [key, unused] : value.items()) {
            if (!kRouteKeys.contains(key))
                Fail(JsonFile::Child(at, key), "unknown key for a served document");
        }
        NeedIf(value, "status", kStatus, at);
        NeedIf(value, "body", kText, at);
        NeedIf(value, "body_file", kText, at);
        NeedIf(value, "content_type", kText, at);
        NeedIf(value, "delay_ms", kDelay, at);
        NeedIf(value, "drip_bytes_per_s", kRate, at);
        NeedIf(value, "endless", kBool, at);
        if (value.contains("headers"))
            NeedEach(value["headers"], kText, at + "/headers");
    }
}

void CheckDocument(const json& doc) {
    if (!doc.is_object())
        Fail("/", "a scenario is a JSON object");
    for (const auto& [key, unused] : doc.items()) {
        if (!kTopKeys.contains(key))
            Fail(JsonFile::Child("", key), "unknown key");
    }
    for (const char* key : {"settings", "prefs", "globals", "files", "serve"}) {
        if (doc.contains(key) && !doc[key].is_object())
            Fail(std::string("/") + key, "an object");
    }
    if (doc.contains("prefs"))
        NeedEach(doc["prefs"], kPrefValue, "/prefs");
    if (doc.contains("files"))
        CheckFiles(doc["files"]);
    if (doc.contains("serve"))
        CheckServe(doc["serve"]);
    NeedIf(doc, "start", kText, "");
    NeedIf(doc, "name", kText, "");
    NeedIf(doc, "description", kText, "");
    if (!doc.contains("steps"))
        Fail("/steps", "missing");
    CheckSteps(doc["steps"], "/steps");
}

}  // namespace

std::optional<std::string> ScenarioChecker::Check(const json& document) {
    try {
        CheckDocument(document);
    } catch (const Problem& problem) {
        return problem.pointer + ": " + problem.text;
    }
    return std::nullopt;
}

std::string ScenarioChecker::KindOf(const json& step) {
    if (step.contains("repeat"))
        return "repeat";
    for (const StepShape& s : kSteps) {
        if (step.contains(s.kind))
            return s.kind;
    }
    return "";
}
