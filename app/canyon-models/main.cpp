#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/render/ModelContract.h"

// Checks a models folder against its models.json: exit 0 when every model loads and holds
// what the game relies on, 1 with one line per problem otherwise.
int main(int argc, char** argv) {
    CLI::App app{
        "canyon-models: loads every model listed in FOLDER/models.json and checks its nodes, "
        "joints, clips, materials and triangle budget, and that every model file is listed."};
    std::string folder = "data/models";
    app.add_option("FOLDER", folder, "models folder (default: data/models)");
    CLI11_PARSE(app, argc, argv);
    int checked = 0;
    const std::vector<std::string> problems = engine::ModelContract::Check(folder, &checked);
    for (const std::string& problem : problems) std::cerr << "canyon-models: " << problem << '\n';
    if (!problems.empty()) {
        std::cerr << "canyon-models: " << problems.size() << " problem(s)\n";
        return 1;
    }
    std::cout << "canyon-models: " << checked << " model(s) hold\n";
    return 0;
}
