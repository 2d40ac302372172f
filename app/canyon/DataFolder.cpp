#include "app/canyon/DataFolder.h"

#include <system_error>

std::optional<std::string> DataFolder::Problem(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path shown = fs::absolute(folder, ec);
    const std::string where = "\"" + (ec ? folder : shown).string() + "\"";
    std::string why;
    if (!fs::exists(folder, ec)) {
        why = "there is no folder " + where;
    } else if (!fs::is_directory(folder, ec)) {
        why = where + " is not a folder";
    } else if (!fs::is_regular_file(folder / "build.json", ec)) {
        why = where + " holds no build.json";
    } else {
        return std::nullopt;
    }
    return "no game data: " + why +
           " (start canyon in the game's folder or name the data folder with --data FOLDER)";
}
