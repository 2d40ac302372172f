/*
 * Loads a file byte for byte, turning each failure it checks for into a text that starts with the
 * path.
 */
#include "app/runtime/FileText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> ReadFileText(const fs::path& file, std::string& text) {
    // With an error_code these queries do not throw; a path that cannot be examined fails the
    // test.
    std::error_code code;
    if (!fs::is_regular_file(file, code)) {
        return file.string() + ": " +
               (fs::exists(file, code) ? "not a regular file" : "no such file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return file.string() + ": cannot open: " + std::strerror(errno);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return file.string() + ": cannot read: " + std::strerror(errno);
    // Assigned last, so a failed read leaves the caller's text as it was.
    text = std::move(bytes);
    return std::nullopt;
}
