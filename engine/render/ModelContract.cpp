#include "engine/render/ModelContract.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/render/ModelCache.h"
#include "engine/render/ModelLoader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::set<std::string, std::less<>> kEntryKeys = {
    "name", "file", "max_triangles", "nodes", "joints", "clips", "materials", "description"};

// The strings of `entry[key]` (none when the key is absent); a problem when it is not a list
// of strings.
bool Names(const json& entry, const char* key, const std::string& at,
           std::vector<std::string>& names, std::vector<std::string>& problems) {
    if (!entry.contains(key))
        return true;
    const json& list = entry[key];
    bool ok = list.is_array();
    for (size_t i = 0; ok && i < list.size(); ++i) ok = list[i].is_string();
    if (!ok) {
        problems.push_back(at + "/" + key + ": a list of names");
        return false;
    }
    for (const json& name : list) names.push_back(name.get<std::string>());
    return true;
}

void CheckModel(const fs::path& folder, const json& entry, const std::string& at,
                std::set<std::string>& listedFiles, std::vector<std::string>& problems,
                int& checked) {
    if (!entry.is_object()) {
        problems.push_back(at + ": an object");
        return;
    }
    bool ok = true;
    for (const auto& [key, value] : entry.items()) {
        if (!kEntryKeys.contains(key)) {
            problems.push_back(at + "/" + key + ": not a known key");
            ok = false;
        }
    }
    const bool named = entry.contains("name") && entry["name"].is_string();
    const bool filed = entry.contains("file") && entry["file"].is_string() &&
                       ModelCache::IsModelFileName(entry["file"].get<std::string>());
    const bool budgeted =
        entry.contains("max_triangles") && entry["max_triangles"].is_number_unsigned();
    if (!named)
        problems.push_back(at + "/name: a text");
    if (!filed)
        problems.push_back(at + "/file: a model file name (name.glb or name.gltf)");
    if (!budgeted)
        problems.push_back(at + "/max_triangles: a whole number, 0 or more");
    std::vector<std::string> nodes, joints, clips, materials;
    ok = Names(entry, "nodes", at, nodes, problems) && ok;
    ok = Names(entry, "joints", at, joints, problems) && ok;
    ok = Names(entry, "clips", at, clips, problems) && ok;
    ok = Names(entry, "materials", at, materials, problems) && ok;
    if (filed && !listedFiles.insert(entry["file"].get<std::string>()).second) {
        problems.push_back(at + "/file: " + entry["file"].get<std::string>() + " is listed twice");
        return;
    }
    if (!named || !filed || !budgeted || !ok)
        return;
    const std::string file = entry["file"].get<std::string>();
    const ModelLoader::Result loaded = ModelLoader::LoadFile(folder / file);
    if (!loaded.Ok()) {
        problems.push_back(loaded.error);
        return;
    }
    ++checked;
    const ModelAsset& model = *loaded.model;
    const std::string who = file + " (" + entry["name"].get<std::string>() + ")";
    for (const std::string& node : nodes) {
        if (model.FindNode(node) < 0)
            problems.push_back(who + ": no node \"" + node + "\"");
    }
    for (const std::string& joint : joints) {
        if (!model.IsJoint(joint))
            problems.push_back(who + ": no joint \"" + joint + "\"");
    }
    for (const std::string& clip : clips) {
        if (!model.FindClip(clip))
            problems.push_back(who + ": no clip \"" + clip + "\"");
    }
    for (const std::string& material : materials) {
        if (model.FindMaterial(material) < 0)
            problems.push_back(who + ": no material \"" + material + "\"");
    }
    const auto budget = entry["max_triangles"].get<std::uint64_t>();
    if (model.TriangleCount() > budget)
        problems.push_back(who + ": " + std::to_string(model.TriangleCount()) +
                           " triangles, over its budget of " + std::to_string(budget));
}

}  // namespace

std::vector<std::string> ModelContract::Check(const fs::path& modelsFolder, int* checked) {
    std::vector<std::string> problems;
    int read = 0;
    const fs::path listFile = modelsFolder / kListFile;
    json list;
    if (auto error = JsonFile::Read(listFile, list)) {
        problems.push_back(*error);
    } else if (!list.is_object() || !list.contains("models") || !list["models"].is_array()) {
        problems.push_back(listFile.string() + ": an object with a \"models\" list");
    } else {
        std::set<std::string> listedFiles;
        const json& models = list["models"];
        for (size_t i = 0; i < models.size(); ++i) {
            CheckModel(modelsFolder, models[i],
                       listFile.string() + ": /models/" + std::to_string(i), listedFiles, problems,
                       read);
        }
        std::set<std::string> unlisted;  // sorted, so the report reads the same each run
        std::error_code error;
        for (const auto& item : fs::directory_iterator(modelsFolder, error)) {
            const std::string name = item.path().filename().string();
            if (ModelCache::IsModelFileName(name) && !listedFiles.contains(name))
                unlisted.insert(name);
        }
        for (const std::string& name : unlisted)
            problems.push_back(name + ": not listed in " + std::string(kListFile));
    }
    if (checked)
        *checked = read;
    return problems;
}

}  // namespace engine
