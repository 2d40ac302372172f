#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// Reads the whole of `file` into `text`; the error names the file and what went wrong
/// ("no such file", "not a regular file", "cannot open: …", "cannot read: …").
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& text);
