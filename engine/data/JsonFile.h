#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Reading the engine's JSON data files with errors a designer can act on: the line and
/// column of a syntax error, and a key written twice in one object (JSON would silently
/// keep the last one).
class JsonFile {
  public:
    /// Reads and parses `file`. The error is "FILE: line L, column C: PROBLEM",
    /// "FILE: POINTER: PROBLEM" for a repeated key, or "FILE: cannot read ...".
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           nlohmann::json& value);
    /// Parses `text`; the error is "line L, column C: PROBLEM" or "POINTER: PROBLEM".
    static std::optional<std::string> Parse(std::string_view text, nlohmann::json& value);
    /// What a JSON library error says, without its "[json.exception...]" prefix.
    static std::string Problem(const nlohmann::json::exception& e);

    /// `pointer` extended by an object key (escaped as JSON pointers need) or an index.
    static std::string Child(const std::string& pointer, std::string_view key);
    static std::string Child(const std::string& pointer, size_t index);
    /// A value shortened for messages: "\"x\"", "[1,2]", "{...}".
    static std::string Describe(const nlohmann::json& value);
    /// `text` in double quotes, as messages name keys, types and ids.
    static std::string Quote(std::string_view text);
};

}  // namespace engine
