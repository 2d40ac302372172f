#include "app/runtime/DataFolder.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHowToName =
    " (name the data folder with --data FOLDER or CANYON_DATA=FOLDER)";

std::string Quoted(const fs::path& folder) {
    std::error_code ec;
    const fs::path shown = fs::absolute(folder, ec);
    return "\"" + (ec ? folder : shown.lexically_normal()).string() + "\"";
}

}  // namespace

std::optional<std::string> DataFolder::Problem(const fs::path& folder) {
    std::error_code ec;
    const std::string where = Quoted(folder);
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
    return "no game data: " + why + kHowToName;
}

std::vector<fs::path> DataFolder::BesideProgram(const fs::path& program) {
    const fs::path bin = program.parent_path();
    // Installed: <prefix>/bin/canyon and <prefix>/share/canyon-strike. Built in a checkout:
    // <checkout>/<build>/app/canyon and <checkout>/data.
    return {(bin.parent_path() / "share" / "canyon-strike").lexically_normal(),
            (bin.parent_path().parent_path() / "data").lexically_normal()};
}

DataFolder::Found DataFolder::Locate(const char* environment, const fs::path& program) {
    if (environment != nullptr && environment[0] != '\0') {
        const fs::path named(environment);
        if (auto problem = Problem(named))
            return {named, "CANYON_DATA: " + *problem};
        return {named, std::nullopt};
    }
    std::string tried;
    if (!program.empty()) {
        for (const fs::path& folder : BesideProgram(program)) {
            if (!Problem(folder))
                return {folder, std::nullopt};
            tried += (tried.empty() ? "" : " nor ") + Quoted(folder);
        }
    }
    if (tried.empty())
        return {{},
                std::string("no game data: the program's own folder is not known") + kHowToName};
    return {
        {},
        "no game data: neither " + tried + " beside the program holds a build.json" + kHowToName};
}

fs::path DataFolder::RunningProgram() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program;
}
