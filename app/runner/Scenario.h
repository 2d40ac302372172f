#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// A scenario file, read and checked whole before anything runs.
class Scenario {
  public:
    /// Reads and checks `file`; the error names the file, the position and the problem.
    static std::optional<std::string> Load(const std::filesystem::path& file, Scenario& scenario);

    /// Puts `base` wherever a string holds "${SERVER}".
    void SubstituteServer(const std::string& base);

    std::filesystem::path file;
    nlohmann::json settings = nlohmann::json::object();
    nlohmann::json prefs = nlohmann::json::object();
    nlohmann::json globals = nlohmann::json::object();
    nlohmann::json files = nlohmann::json::object();
    nlohmann::json serve = nlohmann::json::object();
    std::optional<std::string> start;
    nlohmann::json steps = nlohmann::json::array();

    std::filesystem::path Folder() const { return file.parent_path(); }
};

/// The kind of a checked step ("frames", "click", ...).
std::string StepKind(const nlohmann::json& step);

/// Puts `base` in place of "${SERVER}" in `text`.
std::string SubstituteServer(std::string text, const std::string& base);
