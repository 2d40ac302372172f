// Finding what a reference names in a scene file: where names repeat, the first match along
// the whole path wins, trying later siblings when an earlier one lacks the rest of the path.

#include "engine/data/SceneNameIndex.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

ObjectDescription Named(std::string name, std::vector<ObjectDescription> children = {}) {
    ObjectDescription o;
    o.name = std::move(name);
    o.children = std::move(children);
    return o;
}

// Two roots "Base": the first has "Gate" only, the second "Gate" and "Tower/Lamp".
SceneDescription Outposts() {
    SceneDescription scene;
    scene.objects = {Named("Base", {Named("Gate")}),
                     Named("Base", {Named("Gate"), Named("Tower", {Named("Lamp")})}),
                     Named("Road")};
    scene.templates = {{"Enemy", Named("Soldier", {Named("Gun")})}, {"Enemy", Named("Other")}};
    return scene;
}

TEST(SceneNameIndexTest, RepeatedNamesResolveToTheFirstWholeMatch) {
    const SceneDescription scene = Outposts();
    SceneNameIndex names(scene);
    const auto& roots = scene.objects;
    struct Case {
        const char* path;
        const ObjectDescription* expected;
    };
    const Case cases[] = {
        {"Base", &roots[0]},
        {"Base/Gate", &roots[0].children[0]},
        {"Base/Tower/Lamp", &roots[1].children[1].children[0]},  // only the second Base has it
        {"Road", &roots[2]},
        {"Base/Lamp", nullptr},
        {"Nowhere/Gate", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names.FindPath(names.Roots(), c.path), c.expected) << c.path;
}

TEST(SceneNameIndexTest, TemplatesByIdAndInsideTheirRoot) {
    const SceneDescription scene = Outposts();
    SceneNameIndex names(scene);
    const TemplateDescription* enemy = names.FindTemplate("Enemy");
    ASSERT_EQ(enemy, &scene.templates[0]);  // ids repeated: the first
    EXPECT_EQ(names.FindPath(enemy->root.children, "Gun"), &enemy->root.children[0]);
    EXPECT_EQ(names.FindTemplate("Friend"), nullptr);
}

}  // namespace
}  // namespace engine::test
