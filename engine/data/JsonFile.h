#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Reading the engine's JSON data files with errors a designer can act on: the line and
/// column of a syntax error, a key written twice in one object (JSON would silently keep
/// the last one), and nesting deeper than kMaxDepth (no real file comes near it; walks over
/// the value recurse, so a deeper one could overflow the stack).
class JsonFile {
  public:
    /// Objects and arrays nested deeper than this are refused.
    static constexpr size_t kMaxDepth = 256;

    /// Why a text is not a good JSON file: a syntax error at a line and column (both from
    /// 1), or a problem at a JSON pointer (a repeated key, too deep), or neither (a number
    /// beyond a double's range).
    struct Error {
        size_t line = 0;  // 0: not a syntax error
        size_t column = 0;
        std::optional<std::string> pointer;
        std::string problem;

        /// "line L, column C: PROBLEM", "POINTER: PROBLEM" or "not valid JSON: PROBLEM".
        std::string Message() const;
    };

    /// Reads and parses `file`. The error is "FILE: line L, column C: PROBLEM",
    /// "FILE: POINTER: PROBLEM" for a repeated key or too deep a value, or
    /// "FILE: cannot read ...".
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           nlohmann::json& value);
    /// Parses `text`; the error is Error::Message(). `value` is only set on success.
    static std::optional<std::string> Parse(std::string_view text, nlohmann::json& value);
    /// Reads `file` whole into `text`; the error reads "FILE: cannot read: WHY".
    static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                               std::string& text);
    /// Parses `text` (any bytes: a NUL byte is an error, not the end of the text).
    static std::optional<Error> ParseText(std::string_view text, nlohmann::json& value);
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
