#include "engine/services/Settings.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/data/JsonFile.h"

namespace engine {
namespace {

using nlohmann::json;

enum class Kind { Text, Integer, Number, Boolean };

struct KnownSetting {
    std::string_view name;
    Kind kind;
    bool secret;
};

constexpr KnownSetting kKnown[] = {
    {Settings::kApplicationIdentifier, Kind::Text, false},
    {Settings::kPlatform, Kind::Text, false},
    {Settings::kNetwork, Kind::Text, false},
    {Settings::kConfigPassphrase, Kind::Text, true},
    {Settings::kIconServer, Kind::Text, false},
    {Settings::kMoreAppsUrl, Kind::Text, false},
    {Settings::kPrivacyPolicyUrl, Kind::Text, false},
    {Settings::kConsentPageUrl, Kind::Text, false},
    {Settings::kFramesPerSecond, Kind::Integer, false},
    {Settings::kGuiPassesPerFrame, Kind::Integer, false},
    {Settings::kRandomSeed, Kind::Integer, false},
};

struct SettingsState {
    std::mutex mutex;
    std::map<std::string, json, std::less<>> file;
    std::map<std::string, json, std::less<>> overrides;
    std::set<std::string> reported;  // "kind:key" already printed
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

bool IsSecret(std::string_view key) {
    for (const KnownSetting& k : kKnown) {
        if (k.name == key)
            return k.secret;
    }
    return false;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "a text";
        case Kind::Integer:
            return "an integer";
        case Kind::Number:
            return "a number";
        case Kind::Boolean:
            return "true or false";
    }
    return "?";
}

bool Matches(const json& value, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return value.is_string();
        case Kind::Integer:
            // Above the int64 range only an unsigned JSON integer can be.
            return value.is_number_integer() &&
                   !(value.is_number_unsigned() &&
                     value.get<std::uint64_t>() >
                         std::uint64_t(std::numeric_limits<std::int64_t>::max()));
        case Kind::Number:
            return value.is_number();
        case Kind::Boolean:
            return value.is_boolean();
    }
    return false;
}

std::string Describe(std::string_view key, const json& value) {
    std::string type = value.type_name();
    if (IsSecret(key))
        return "a " + type;
    std::string shown = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (shown.size() > 80)
        shown = shown.substr(0, 80) + "...";
    return shown + " (" + type + ")";
}

std::string TypeProblem(std::string_view key, const json& value, Kind kind) {
    return "setting \"" + std::string(key) + "\" must be " + KindName(kind) + ", but it is " +
           Describe(key, value);
}

// Caller holds the lock.
const json* FindLocked(SettingsState& s, std::string_view key) {
    if (auto it = s.overrides.find(key); it != s.overrides.end())
        return &it->second;
    if (auto it = s.file.find(key); it != s.file.end())
        return &it->second;
    return nullptr;
}

// The value of `key` when it has `kind`; reports a wrong type once and gives nothing.
std::optional<json> Typed(std::string_view key, Kind kind, const std::string& defText) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = FindLocked(s, key);
    if (value == nullptr)
        return std::nullopt;
    if (Matches(*value, kind))
        return *value;
    std::string once = std::to_string(static_cast<int>(kind)) + ":" + std::string(key);
    if (s.reported.insert(once).second) {
        std::cerr << TypeProblem(key, *value, kind) << "; using " << defText << '\n';
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Settings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return "settings file " + file.string() + " does not exist";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot read settings file " + file.string();
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return "cannot read settings file " + file.string();

    return LoadText(text, file.string());
}

std::optional<std::string> Settings::LoadText(std::string_view text, const std::string& name) {
    json doc;
    if (std::optional<JsonFile::Error> error = JsonFile::ParseText(text, doc)) {
        if (error->line > 0) {
            std::string message = error->problem;
            for (char& c : message) {
                if (static_cast<unsigned char>(c) < 0x20)
                    c = ' ';
            }
            return name + ":" + std::to_string(error->line) + ":" + std::to_string(error->column) +
                   ": invalid JSON: " + message;
        }
        if (error->pointer)
            return name + ": " + error->Message();
        // A number beyond a double's range ("1e999") is refused after the syntax check.
        return name + ": invalid JSON: " + error->problem;
    }
    if (!doc.is_object()) {
        return name +
               ": the top level must be an object of setting name -> value, "
               "not " +
               std::string(doc.type_name());
    }
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.clear();
    for (auto& [key, value] : doc.items()) s.file[key] = value;
    s.reported.clear();
    return std::nullopt;
}

void Settings::Override(std::string key, nlohmann::json value) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.overrides.insert_or_assign(std::move(key), std::move(value));
    s.reported.clear();
}

std::optional<std::string> Settings::ParseOverride(std::string_view assignment) {
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        return "setting override \"" + std::string(assignment) + "\" is not of the form key=value";
    }
    std::string key(assignment.substr(0, eq));
    std::string_view text = assignment.substr(eq + 1);
    if (key.empty())
        return "setting override \"" + std::string(assignment) + "\" has no key";
    // A value that is not good JSON (too deep, a key twice) is a text like any other.
    json value;
    if (JsonFile::Parse(text, value))
        value = std::string(text);
    Override(std::move(key), std::move(value));
    return std::nullopt;
}

bool Settings::Has(std::string_view key) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    return FindLocked(s, key) != nullptr;
}

std::optional<nlohmann::json> Settings::Get(std::string_view key) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = FindLocked(s, key);
    if (value == nullptr)
        return std::nullopt;
    return *value;
}

std::string Settings::GetString(std::string_view key, std::string def) {
    std::string defText = IsSecret(key) ? "the default" : json(def).dump();
    std::optional<json> value = Typed(key, Kind::Text, defText);
    return value ? value->get<std::string>() : def;
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t def) {
    std::optional<json> value = Typed(key, Kind::Integer, std::to_string(def));
    return value ? value->get<std::int64_t>() : def;
}

double Settings::GetFloat(std::string_view key, double def) {
    std::ostringstream defText;
    defText << def;
    std::optional<json> value = Typed(key, Kind::Number, defText.str());
    return value ? value->get<double>() : def;
}

bool Settings::GetBool(std::string_view key, bool def) {
    std::optional<json> value = Typed(key, Kind::Boolean, def ? "true" : "false");
    return value ? value->get<bool>() : def;
}

std::vector<std::string> Settings::CheckKnown() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> problems;
    for (const KnownSetting& known : kKnown) {
        const json* value = FindLocked(s, known.name);
        if (value != nullptr && !Matches(*value, known.kind)) {
            problems.push_back(TypeProblem(known.name, *value, known.kind));
        }
    }
    return problems;
}

void Settings::ResetForTests() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.clear();
    s.overrides.clear();
    s.reported.clear();
}

}  // namespace engine
