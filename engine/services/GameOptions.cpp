#include "engine/services/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

constexpr GameOptions::Number kNumbers[] = {
    {"mouseSensitivity", &GameOptions::mouseSensitivity, 0.1f, 5.0f, 0.1f},
    {"fieldOfView", &GameOptions::fieldOfView, 50.0f, 100.0f, 5.0f},
    {"masterVolume", &GameOptions::masterVolume, 0.0f, 1.0f, 0.1f},
    {"effectsVolume", &GameOptions::effectsVolume, 0.0f, 1.0f, 0.1f},
    {"musicVolume", &GameOptions::musicVolume, 0.0f, 1.0f, 0.1f},
    {"resolutionScale", &GameOptions::resolutionScale, 0.5f, 1.0f, 0.1f},
    {"effectsDensity", &GameOptions::effectsDensity, 0.0f, 1.0f, 0.25f},
};

constexpr GameOptions::Switch kSwitches[] = {
    {"invertY", &GameOptions::invertY},
    {"fullscreen", &GameOptions::fullscreen},
    {"shadows", &GameOptions::shadows},
};

// Escape always goes back as well, and the arrows always move: those stay fixed.
constexpr GameOptions::Action kActions[] = {
    {"forward", "W"},  {"back", "S"},   {"left", "A"},    {"right", "D"},
    {"jump", "Space"}, {"scope", "Z"},  {"weapon1", "1"}, {"weapon2", "2"},
    {"weapon3", "3"},  {"reload", "R"}, {"pause", "P"},
};

// A float as the file shows it: its shortest decimal (0.1, not 0.10000000149), which reads
// back as the same float.
json Shown(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc())
        return static_cast<double>(value);
    const double shortest = std::strtod(std::string(text, end).c_str(), nullptr);
    if (shortest == std::trunc(shortest) && std::abs(shortest) < 1e15)
        return static_cast<std::int64_t>(shortest);
    return shortest;
}

std::string Range(float min, float max) {
    return Shown(min).dump() + ".." + Shown(max).dump();
}

std::string Range(int min, int max) {
    return std::to_string(min) + ".." + std::to_string(max);
}

std::string ClampNote(std::string_view name, const json& value, const std::string& range,
                      const json& used) {
    return JsonFile::Quote(name) + " = " + value.dump() + " is outside " + range + "; using " +
           used.dump();
}

std::optional<std::string> ReadNumber(const json& value, const GameOptions::Number& n,
                                      GameOptions& out, std::vector<std::string>& clamped) {
    if (!value.is_number())
        return JsonFile::Quote(n.name) + " is not a number";
    const double read = value.get<double>();
    if (!std::isfinite(read))
        return JsonFile::Quote(n.name) + " is not a finite number";
    const float kept = static_cast<float>(std::clamp<double>(read, n.min, n.max));
    if (read < n.min || read > n.max)
        clamped.push_back(ClampNote(n.name, value, Range(n.min, n.max), Shown(kept)));
    out.*n.field = kept;
    return std::nullopt;
}

std::optional<std::string> ReadInt(const json& value, std::string_view name, int min, int max,
                                   int& out, std::vector<std::string>& clamped) {
    if (!value.is_number_integer())
        return JsonFile::Quote(name) + " is not a whole number";
    // An unsigned number past the 64-bit signed range is as far out as 2^40 is.
    const std::int64_t read = value.is_number_unsigned()
                                  ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                        value.get<std::uint64_t>(), std::uint64_t(1) << 40))
                                  : value.get<std::int64_t>();
    out = static_cast<int>(std::clamp<std::int64_t>(read, min, max));
    if (out != read)
        clamped.push_back(ClampNote(name, value, Range(min, max), out));
    return std::nullopt;
}

std::optional<std::string> ReadWindow(const json& value, GameOptions& out,
                                      std::vector<std::string>& clamped) {
    if (!value.is_object())
        return std::string("\"window\" is not an object");
    for (const auto& [member, v] : value.items()) {
        const std::string name = "window." + member;
        std::optional<std::string> problem;
        if (member == "width") {
            problem = ReadInt(v, name, GameOptions::kMinWindowSide, GameOptions::kMaxWindowSide,
                              out.windowWidth, clamped);
        } else if (member == "height") {
            problem = ReadInt(v, name, GameOptions::kMinWindowSide, GameOptions::kMaxWindowSide,
                              out.windowHeight, clamped);
        } else if (member == "x" || member == "y") {
            int place = 0;
            problem = ReadInt(v, name, -GameOptions::kMaxWindowPosition,
                              GameOptions::kMaxWindowPosition, place, clamped);
            (member == "x" ? out.windowX : out.windowY) = place;
        } else {
            return "unknown member " + JsonFile::Quote(name);
        }
        if (problem)
            return problem;
    }
    if (out.windowX.has_value() != out.windowY.has_value())
        return std::string("\"window\" gives only one of \"x\" and \"y\"");
    return std::nullopt;
}

std::optional<std::string> ReadKeys(const json& value, GameOptions& out) {
    if (!value.is_object())
        return std::string("\"keys\" is not an object");
    for (const auto& [action, key] : value.items()) {
        const std::string name = "keys." + action;
        if (!GameOptions::FindAction(action))
            return "unknown action " + JsonFile::Quote(name);
        if (!key.is_string() || !GameOptions::IsKeyName(key.get<std::string>()))
            return JsonFile::Quote(name) + " is not a key name";
        out.keys[action] = key.get<std::string>();
    }
    // Two actions on one key would leave one of them out of reach.
    std::map<std::string, std::string> actionOfKey;
    for (const auto& [action, key] : out.keys) {
        auto [it, added] = actionOfKey.emplace(key, action);
        if (!added)
            return "\"keys\": " + JsonFile::Quote(key) + " is bound to both " +
                   JsonFile::Quote(it->second) + " and " + JsonFile::Quote(action);
    }
    return std::nullopt;
}

}  // namespace

std::span<const GameOptions::Number> GameOptions::Numbers() {
    return kNumbers;
}
std::span<const GameOptions::Switch> GameOptions::Switches() {
    return kSwitches;
}
std::span<const GameOptions::Action> GameOptions::Actions() {
    return kActions;
}

const GameOptions::Number* GameOptions::FindNumber(std::string_view name) {
    for (const Number& n : kNumbers)
        if (n.name == name)
            return &n;
    return nullptr;
}
const GameOptions::Switch* GameOptions::FindSwitch(std::string_view name) {
    for (const Switch& s : kSwitches)
        if (s.name == name)
            return &s;
    return nullptr;
}
const GameOptions::Action* GameOptions::FindAction(std::string_view name) {
    for (const Action& a : kActions)
        if (a.name == name)
            return &a;
    return nullptr;
}

GameOptions::GameOptions() {
    ResetKeys();
}

void GameOptions::ResetKeys() {
    keys.clear();
    for (const Action& a : kActions) keys[std::string(a.name)] = std::string(a.defaultKey);
}

std::string GameOptions::KeyOf(std::string_view action) const {
    auto it = keys.find(action);
    return it == keys.end() ? std::string() : it->second;
}

bool GameOptions::Bind(std::string_view action, std::string_view key) {
    if (!FindAction(action) || !IsKeyName(key))
        return false;
    const std::string old = KeyOf(action);
    for (auto& [other, otherKey] : keys)
        if (otherKey == key && other != action)
            otherKey = old;
    keys[std::string(action)] = std::string(key);
    return true;
}

bool GameOptions::StepNumber(std::string_view name, int steps) {
    const Number* n = FindNumber(name);
    if (!n)
        return false;
    const float onGrid = std::round(this->*n->field / n->step + static_cast<float>(steps));
    this->*n->field = std::clamp(onGrid * n->step, n->min, n->max);
    return true;
}

void GameOptions::SetWindowSize(int width, int height) {
    windowWidth = std::clamp(width, kMinWindowSide, kMaxWindowSide);
    windowHeight = std::clamp(height, kMinWindowSide, kMaxWindowSide);
}

bool GameOptions::IsKeyName(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyNameBytes)
        return false;
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::optional<std::string> GameOptions::FromJson(const json& value, GameOptions& out,
                                                 std::vector<std::string>& clamped) {
    if (!value.is_object())
        return std::string("the top level is not an object");
    for (const auto& [member, v] : value.items()) {
        std::optional<std::string> problem;
        if (const Number* n = FindNumber(member)) {
            problem = ReadNumber(v, *n, out, clamped);
        } else if (const Switch* s = FindSwitch(member)) {
            if (!v.is_boolean())
                return JsonFile::Quote(member) + " is not true or false";
            out.*s->field = v.get<bool>();
        } else if (member == "window") {
            problem = ReadWindow(v, out, clamped);
        } else if (member == "keys") {
            problem = ReadKeys(v, out);
        } else {
            return "unknown member " + JsonFile::Quote(member);
        }
        if (problem)
            return problem;
    }
    return std::nullopt;
}

std::string GameOptions::ToJsonText() const {
    json doc = json::object();
    for (const Number& n : kNumbers) doc[std::string(n.name)] = Shown(this->*n.field);
    for (const Switch& s : kSwitches) doc[std::string(s.name)] = this->*s.field;
    json window = {{"width", windowWidth}, {"height", windowHeight}};
    if (windowX && windowY) {
        window["x"] = *windowX;
        window["y"] = *windowY;
    }
    doc["window"] = window;
    doc["keys"] = json::object();
    for (const auto& [action, key] : keys) doc["keys"][action] = key;
    return doc.dump(2) + "\n";
}

}  // namespace engine
