#include "engine/render/ModelCache.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ModelCacheTest, ReadsAModelOnceAndSharesIt) {
    const fs::path folder = fs::temp_directory_path() / "canyon-model-cache";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(CANYON_TEST_DATA) / "models" / "figure.glb", folder / "figure.glb");
    ModelCache cache(folder);
    const ModelLoader::Result& first = cache.Get("figure.glb");
    ASSERT_TRUE(first.Ok()) << first.error;
    // Replacing the file does not reach a model already read: one copy for the whole run.
    std::ofstream(folder / "figure.glb") << "broken now";
    EXPECT_EQ(cache.Get("figure.glb").model, first.model);
    fs::remove_all(folder);
}

TEST(ModelCacheTest, RefusesNamesThatAreNotPlainModelFiles) {
    ModelCache cache(fs::path(CANYON_TEST_DATA) / "models");
    for (const char* name :
         {"", "../models/figure.glb", "figure", "figure.png", ".glb", "/etc/passwd.glb"}) {
        const ModelLoader::Result& result = cache.Get(name);
        EXPECT_FALSE(result.Ok()) << name;
        EXPECT_NE(result.error.find("is not a model file name"), std::string::npos) << result.error;
    }
    const ModelLoader::Result& missing = cache.Get("nobody.glb");
    EXPECT_NE(missing.error.find("nobody.glb: no such file"), std::string::npos);
}

}  // namespace
}  // namespace engine
