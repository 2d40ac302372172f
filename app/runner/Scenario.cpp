#include "app/runner/Scenario.h"

#include "app/runner/ScenarioChecker.h"
#include "app/runtime/FileText.h"
#include "engine/data/JsonFile.h"

namespace {

using nlohmann::json;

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

std::string StepKind(const nlohmann::json& step) {
    return ScenarioChecker::KindOf(step);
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

std::optional<std::string> Scenario::Load(const std::filesystem::path& path, Scenario& scenario) {
    std::string text;
    if (auto error = ReadFileText(path, text))
        return *error;
    json doc;
    if (std::optional<engine::JsonFile::Error> error = engine::JsonFile::ParseText(text, doc)) {
        if (error->line > 0) {
            return path.string() + ":" + std::to_string(error->line) + ":" +
                   std::to_string(error->column) + ": not valid JSON: " + error->problem;
        }
        return path.string() + ": " + error->Message();
    }
    if (auto error = ScenarioChecker::Check(doc))
        return path.string() + ": " + *error;

    scenario.file = path;
    scenario.settings = doc.value("settings", json::object());
    scenario.prefs = doc.value("prefs", json::object());
    scenario.globals = doc.value("globals", json::object());
    scenario.files = doc.value("files", json::object());
    scenario.serve = doc.value("serve", json::object());
    if (doc.contains("start"))
        scenario.start = doc["start"].get<std::string>();
    scenario.steps = doc["steps"];
    return std::nullopt;
}

void Scenario::SubstituteServer(const std::string& base) {
    // `files` and `serve` are not in the list, so a token in them stays as written.
    for (json* part : {&settings, &prefs, &globals, &steps}) Substitute(*part, base);
}
