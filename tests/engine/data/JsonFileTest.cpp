#include "engine/data/JsonFile.h"

#include <gtest/gtest.h>

#include "engine/data/SceneFileSource.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/Repeated.h"

namespace engine::test {
namespace {

// `depth` arrays inside one another: "[[[...]]]".
std::string NestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// `depth` objects inside one another: {"a": {"a": ... 1}}.
std::string NestedObjects(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "{\"a\": ";
    return text + "1" + std::string(depth, '}');
}

// A scene whose first object has a child that has a child ... `levels` times.
std::string NestedChildren(size_t levels) {
    std::string text = "{\"objects\": [";
    for (size_t i = 0; i < levels; ++i) text += "{\"name\": \"x\", \"children\": [";
    text += "{\"name\": \"leaf\"}";
    for (size_t i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

TEST(JsonFileTest, RefusesValuesNestedPastTheLimitAtTheirPointer) {
    constexpr size_t kDeep = 20000;
    struct Case {
        std::string text;
        std::string pointer;  // where the first level past the limit opens
    };
    const Case cases[] = {
        {NestedArrays(kDeep), Repeated("/0", JsonFile::kMaxDepth)},
        {NestedObjects(kDeep), Repeated("/a", JsonFile::kMaxDepth)},
        // Each level of children is an object and its list.
        {NestedChildren(kDeep),
         "/objects/0" + Repeated("/children/0", JsonFile::kMaxDepth / 2 - 1)},
        {NestedArrays(JsonFile::kMaxDepth + 1), Repeated("/0", JsonFile::kMaxDepth)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        nlohmann::json value = "kept";
        std::optional<JsonFile::Error> error = JsonFile::ParseText(c.text, value);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Message(), c.pointer + ": nested more than 256 levels deep");
        EXPECT_EQ(value, "kept");
    }
    nlohmann::json value;
    EXPECT_FALSE(JsonFile::ParseText(NestedArrays(JsonFile::kMaxDepth), value));
    EXPECT_FALSE(JsonFile::ParseText(NestedObjects(JsonFile::kMaxDepth), value));
}

TEST(JsonFileTest, ANulByteIsAnErrorNotTheEndOfTheText) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {std::string("{}\0junk", 7), "line 1, column 3: a NUL byte (JSON text holds none)"},
        {std::string("{\"a\":\n 1}\0", 10), "line 2, column 4: a NUL byte (JSON text holds none)"},
        {std::string("[\"a\0\"]", 6), "line 1, column 4: a NUL byte (JSON text holds none)"},
    };
    for (const Case& c : cases) {
        nlohmann::json value;
        EXPECT_EQ(JsonFile::Parse(c.text, value), c.error);
    }
}

TEST(JsonFileTest, ASceneFileNestedTwentyThousandDeepIsRefusedWithItsPointer) {
    TempFolder folder;
    const auto file = folder / "Deep.json";
    WriteBytes(file, NestedChildren(20000));
    std::optional<std::string> error = SceneFileSource::Check(file);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, file.string() + ": /objects/0" + Repeated("/children/0", 127) +
                          ": nested more than 256 levels deep");
}

}  // namespace
}  // namespace engine::test
