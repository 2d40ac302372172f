/*
 * Writes small JSON texts to one temporary file and runs BuildList::Load on them, comparing either
 * the list it fills or the full error text it returns.
 */
#include "engine/data/BuildList.h"

#include <gtest/gtest.h>

#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

struct BuildCase {
    const char* text;
    const char* error;  // after "FILE: "; null when the file is good
    // Compared only for a good file; the failing rows leave it empty.
    std::vector<std::string> scenes;
};

TEST(BuildListTest, ReadsTheScenesInOrderAndRefusesBadLists) {
    // Positions in the errors are JSON pointers counted from 0: the third entry, a second "Start",
    // is /scenes/2.
    const BuildCase cases[] = {
        {R"({"scenes": ["Start", "Main_Menu", "Game_Play"]})",
         nullptr,
         {"Start", "Main_Menu", "Game_Play"}},
        {R"({"scenes": []})", nullptr, {}},  // a build with no scenes yet
        {R"({"scenes": ["Start", "Game_Play", "Start"]})",
         "/scenes/2: \"Start\" is listed twice (first at /scenes/0)",
         {}},
        {R"({"scenes": ["Start", 3]})", "/scenes/1: expected a scene name, got 3", {}},
        {R"({"scenes": ["../secret"]})", "/scenes/0: \"../secret\" is not a plain scene name", {}},
        {R"({"scenes": "Start"})", "/scenes: expected a list of scene names, got \"Start\"", {}},
        {R"({"scene": ["Start"]})", "/scene: unknown key (only \"scenes\")", {}},
        {"{\"scenes\": [\"Start\"\n",
         "line 2, column 1: syntax error while parsing array - "
         "unexpected end of input; expected ']'",
         {}},
    };
    TempFolder folder;
    const auto file = folder / "build.json";
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(file, c.text);
        // The preset entry shows two things: a good load replaces the old contents, so an empty
        // list really ends up empty, and a refused load leaves them untouched.
        std::vector<std::string> scenes = {"Kept"};
        auto error = BuildList::Load(file, scenes);
        if (!c.error) {
            EXPECT_FALSE(error) << *error;
            EXPECT_EQ(scenes, c.scenes);
        } else {
            EXPECT_EQ(error, file.string() + ": " + c.error);
            EXPECT_EQ(scenes, std::vector<std::string>{"Kept"});
        }
    }
}

}  // namespace
}  // namespace engine::test
