#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/runtime/DataFolder.h"
#include "app/runtime/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A tree with the program at bin/canyon and game data where each test puts it.
class DataFolderTest : public ::testing::Test {
  protected:
    fs::path Root() const { return root.Path(); }
    fs::path Program() const { return root.Path() / "prefix" / "bin" / "canyon"; }
    void MakeData(const fs::path& folder) const {
        fs::create_directories(folder);
        std::ofstream(folder / "build.json") << "[]";
    }

    TemporaryFolder root{"canyon-datafolder-"};
};

TEST_F(DataFolderTest, InstalledDataBesideTheProgramComesFirst) {
    MakeData(Root() / "prefix" / "share" / "canyon-strike");
    MakeData(Root() / "data");
    const DataFolder::Found found = DataFolder::Locate(nullptr, Program());
    ASSERT_FALSE(found.problem) << *found.problem;
    EXPECT_EQ(found.folder, Root() / "prefix" / "share" / "canyon-strike");
}

TEST_F(DataFolderTest, ABuiltProgramFindsItsCheckoutsData) {
    // <checkout>/build/app/canyon plays from <checkout>/data.
    MakeData(Root() / "data");
    const fs::path built = Root() / "build" / "app" / "canyon";
    const DataFolder::Found found = DataFolder::Locate("", built);
    ASSERT_FALSE(found.problem) << *found.problem;
    EXPECT_EQ(found.folder, Root() / "data");
}

TEST_F(DataFolderTest, TheEnvironmentWinsOverWhatIsBesideTheProgram) {
    MakeData(Root() / "prefix" / "share" / "canyon-strike");
    MakeData(Root() / "elsewhere");
    const std::string named = (Root() / "elsewhere").string();
    const DataFolder::Found found = DataFolder::Locate(named.c_str(), Program());
    ASSERT_FALSE(found.problem) << *found.problem;
    EXPECT_EQ(found.folder, Root() / "elsewhere");
}

TEST_F(DataFolderTest, ABadFolderInTheEnvironmentIsReportedNotSkipped) {
    MakeData(Root() / "prefix" / "share" / "canyon-strike");
    const std::string named = (Root() / "missing").string();
    const DataFolder::Found found = DataFolder::Locate(named.c_str(), Program());
    ASSERT_TRUE(found.problem);
    EXPECT_NE(found.problem->find("CANYON_DATA: no game data: there is no folder \"" + named),
              std::string::npos)
        << *found.problem;
}

TEST_F(DataFolderTest, NoDataAnywhereNamesEachPlaceTried) {
    fs::create_directories(Root() / "data");  // a folder without a build list does not count
    const DataFolder::Found found = DataFolder::Locate(nullptr, Program());
    ASSERT_TRUE(found.problem);
    const std::string& text = *found.problem;
    EXPECT_NE(text.find("\"" + (Root() / "prefix" / "share" / "canyon-strike").string() + "\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"" + (Root() / "data").string() + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("--data FOLDER or CANYON_DATA=FOLDER"), std::string::npos) << text;
}

TEST(DataFolderRunningProgram, IsThisTestsExecutable) {
    EXPECT_EQ(DataFolder::RunningProgram().filename(), "canyon_tests");
}

}  // namespace
