#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// Checks a parsed scenario document whole before anything runs: every key known and every
/// value of the type and range the runner uses it as, so a run never stops on a value it
/// cannot use (a text where a number goes, a number no int or float holds).
class ScenarioChecker {
  public:
    /// The first problem as "POINTER: PROBLEM", or nothing when the document is good.
    static std::optional<std::string> Check(const nlohmann::json& document);
    /// The kind of a checked step ("frames", "click", ...).
    static std::string KindOf(const nlohmann::json& step);

    /// The longest wait a scenario may ask for (`seconds`, `max_seconds`): a day.
    static constexpr double kMaxSeconds = 86400;
};
