#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runner/RunMarks.h"
#include "engine/core/World.h"

/// Checks one scenario expectation (an `expect` step, or the condition of an
/// `until` or `repeat`) against the running game.
class Expectation {
  public:
    Expectation(engine::World& world, const RunMarks& marks) : world(world), marks(marks) {}

    /// Empty when every part holds; otherwise what failed and what was seen.
    std::optional<std::string> Check(const nlohmann::json& expectation) const;

    /// Reads a member of a selector ("Canvas/Clock:Text.text", "tag:Player:Transform.position").
    static std::optional<nlohmann::json> ReadMember(engine::World& world,
                                                    const std::string& selector,
                                                    std::string& error);
    /// Numbers within `tolerance`, arrays element by element, the rest exactly.
    static bool Matches(const nlohmann::json& expected, const nlohmann::json& seen,
                        double tolerance);

  private:
    std::optional<std::string> CheckPart(const std::string& key, const nlohmann::json& value,
                                         size_t logFrom, size_t traceFrom, double tolerance) const;
    std::optional<std::string> CheckTrace(const std::string& key, const nlohmann::json& value,
                                          size_t traceFrom) const;

    engine::World& world;
    const RunMarks& marks;
};
