/*
 * Tests a store of named texts with a compiled and a runtime layer, and the files embedded into
 * the test binary. The store is shared static state, so the fixture resets it around each test. A
 * reset drops the runtime entries but keeps the compiled ones, which therefore stay visible to
 * later tests in the same process.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/TextResources.h"
#include "tests/engine/services/TempFolder.h"

#if __has_include("canyon_test_resources/EmbeddedResources.h")
#include "canyon_test_resources/EmbeddedResources.h"
#define CANYON_HAS_TEST_RESOURCES 1
#endif

using engine::TextResources;

namespace {

class TextResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { TextResources::ResetForTests(); }
    void TearDown() override { TextResources::ResetForTests(); }
};

TEST_F(TextResourcesTest, RuntimeLayerWinsAndResetKeepsCompiledOnes) {
    EXPECT_EQ(TextResources::Find("test.layers"), nullptr);
    TextResources::AddCompiled("test.layers", "compiled");
    // The explicit length keeps the NUL: 7 letters, the NUL and 4 letters make 12. Without it the
    // string would end at "runtime".
    TextResources::Add("test.layers", std::string("runtime\0text", 12));
    TextResources::Add("test.runtime_only", "x");
    ASSERT_NE(TextResources::Find("test.layers"), nullptr);
    EXPECT_EQ(*TextResources::Find("test.layers"), std::string("runtime\0text", 12));

    TextResources::ResetForTests();
    // With the runtime entry gone, the lookup falls back to the compiled text that it had hidden.
    ASSERT_NE(TextResources::Find("test.layers"), nullptr);
    EXPECT_EQ(*TextResources::Find("test.layers"), "compiled");
    EXPECT_EQ(TextResources::Find("test.runtime_only"), nullptr);
}

// The sample folder is embedded by cmake/EmbedResources.cmake when tests/CMakeLists.txt
// links canyon_test_resources; each file must come back byte for byte under its name.
TEST_F(TextResourcesTest, EmbeddedFilesComeBackByteForByte) {
#ifndef CANYON_HAS_TEST_RESOURCES
    GTEST_SKIP() << "canyon_test_resources is not linked into this test binary";
#else
    canyon_test_resources::RegisterEmbeddedResources();
    const std::filesystem::path dir = std::filesystem::path(CANYON_TEST_DATA) / "resources-sample";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string fileName = entry.path().filename().string();
        const std::string* text = TextResources::Find(entry.path().stem().string());
        if (fileName.front() == '.') {
            EXPECT_EQ(TextResources::Find(fileName), nullptr) << "hidden files are skipped";
            continue;
        }
        ++files;
        ASSERT_NE(text, nullptr) << fileName;
        EXPECT_EQ(*text, engine::test::ReadBytes(entry.path())) << fileName;
        EXPECT_EQ(TextResources::Find(fileName), nullptr) << "names drop the extension";
    }
    // A loop over an empty folder would pass without checking anything, hence the minimum count.
    EXPECT_GE(files, 4);
    // Only the last extension is dropped, so dots inside a name stay part of it.
    ASSERT_NE(TextResources::Find("com.example.app"), nullptr);
    EXPECT_EQ(TextResources::Find("binary")->size(), 266u);
    // An empty file is still registered: Find gives a pointer to an empty string, not null.
    EXPECT_EQ(*TextResources::Find("empty"), "");
#endif
}

}  // namespace
