#include "engine/render/ModelContract.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(CANYON_TEST_DATA) / "models";

class ModelContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("canyon-contract-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(kFixtures / "figure.glb", folder / "figure.glb");
    }
    void TearDown() override { fs::remove_all(folder); }
    void List(const std::string& text) { std::ofstream(folder / "models.json") << text; }
    fs::path folder;
};

TEST_F(ModelContractTest, TheFixtureFolderHolds) {
    int checked = 0;
    EXPECT_EQ(ModelContract::Check(kFixtures, &checked), std::vector<std::string>{});
    EXPECT_EQ(checked, 1);
}

TEST_F(ModelContractTest, NamesEachBrokenPromise) {
    const std::string figure = R"("name": "figure", "file": "figure.glb")";
    struct Case {
        std::string list;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"{" + figure + R"(, "max_triangles": 100, "nodes": ["Hand_L"]})",
         "figure.glb (figure): no node \"Hand_L\""},
        {"{" + figure + R"(, "max_triangles": 100, "joints": ["Hand_R"]})",
         "figure.glb (figure): no joint \"Hand_R\""},
        {"{" + figure + R"(, "max_triangles": 100, "clips": ["Run"]})",
         "figure.glb (figure): no clip \"Run\""},
        {"{" + figure + R"(, "max_triangles": 100, "materials": ["Gold"]})",
         "figure.glb (figure): no material \"Gold\""},
        {"{" + figure + R"(, "max_triangles": 50})",
         "figure.glb (figure): 84 triangles, over its budget of 50"},
        {"{" + figure + R"(, "max_triangles": -1})", "/models/0/max_triangles: a whole number"},
        {"{" + figure + R"(, "max_triangles": 100, "clip": []})",
         "/models/0/clip: not a known key"},
        {"{" + figure + R"(, "max_triangles": 100, "nodes": [1]})",
         "/models/0/nodes: a list of names"},
        {R"({"name": "x", "file": "../figure.glb", "max_triangles": 1})",
         "/models/0/file: a model file name"},
        {R"({"name": "ghost", "file": "ghost.glb", "max_triangles": 1})",
         "ghost.glb: no such file"},
        {R"({"name": "other", "file": "other.glb", "max_triangles": 1})",
         "figure.glb: not listed in models.json"},
    };
    for (const Case& c : cases) {
        List(R"({"models": [)" + c.list + "]}");
        const std::vector<std::string> problems = ModelContract::Check(folder);
        bool found = false;
        for (const std::string& problem : problems)
            found |= problem.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.list << "\n got: " << (problems.empty() ? "nothing" : problems[0]);
    }
}

TEST_F(ModelContractTest, AModelThatDoesNotLoadAndAListThatIsNotOne) {
    std::ofstream(folder / "junk.glb") << "not a model";
    List(R"({"models": [{"name": "figure", "file": "figure.glb", "max_triangles": 100},
                        {"name": "junk", "file": "junk.glb", "max_triangles": 100},
                        {"name": "again", "file": "figure.glb", "max_triangles": 100}]})");
    const std::vector<std::string> problems = ModelContract::Check(folder);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("junk.glb: not a glTF model"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("/models/2/file: figure.glb is listed twice"), std::string::npos);

    List(R"({"modelz": []})");
    EXPECT_NE(ModelContract::Check(folder)[0].find("an object with a \"models\" list"),
              std::string::npos);
    fs::remove(folder / "models.json");
    EXPECT_NE(ModelContract::Check(folder)[0].find("models.json: cannot read"), std::string::npos)
        << ModelContract::Check(folder)[0];
}

}  // namespace
}  // namespace engine
