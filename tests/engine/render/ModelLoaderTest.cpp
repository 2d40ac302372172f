#include "engine/render/ModelLoader.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GltfBuilder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

ModelLoader::Result Load(const std::string& bytes, const std::string& name = "test.glb") {
    return ModelLoader::LoadBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, name);
}

TEST(ModelLoaderTest, ReadsAStaticMeshWithTwoMaterialsInTheEnginesAxes) {
    const ModelLoader::Result result = Load(StaticTwoMaterialModel().Glb());
    ASSERT_TRUE(result.Ok()) << result.error;
    const ModelAsset& model = *result.model;
    EXPECT_EQ(model.FileName(), "test.glb");
    ASSERT_EQ(model.Nodes().size(), 2u);
    EXPECT_EQ(model.Roots(), std::vector<int>{0});
    EXPECT_EQ(model.Nodes()[1].parent, 0);
    EXPECT_EQ(model.Nodes()[1].mesh, 0);
    // glTF's x is mirrored into the engine's left-handed axes.
    EXPECT_EQ(model.Nodes()[1].translation, (Vector3{-1, 2, 3}));
    ASSERT_EQ(model.Materials().size(), 2u);
    EXPECT_EQ(model.FindMaterial("Metal"), 1);
    EXPECT_FLOAT_EQ(model.Materials()[0].baseColor.r, 0.6f);
    ASSERT_EQ(model.Meshes()[0].primitives.size(), 2u);
    const ModelAsset::Primitive& metal = model.Meshes()[0].primitives[1];
    EXPECT_EQ(metal.material, 1);
    EXPECT_EQ(metal.positions[1], (Vector3{-3, 0, 0}));
    EXPECT_EQ(metal.normals[0], (Vector3{0, 0, 1}));
    // The winding turns with the mirror: two corners of each triangle swap.
    EXPECT_EQ(metal.indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_TRUE(metal.joints.empty());
    EXPECT_EQ(model.TriangleCount(), 4u);
}

TEST(ModelLoaderTest, ReadsASkinAndAClip) {
    const ModelLoader::Result result = Load(SkinnedModel().Glb());
    ASSERT_TRUE(result.Ok()) << result.error;
    const ModelAsset& model = *result.model;
    ASSERT_EQ(model.Skins().size(), 1u);
    const ModelAsset::Skin& skin = model.Skins()[0];
    EXPECT_EQ(skin.joints, (std::vector<int>{1, 2}));
    EXPECT_TRUE(model.IsJoint("Spine"));
    EXPECT_FALSE(model.IsJoint("Body"));
    EXPECT_FLOAT_EQ(skin.inverseBindMatrices[1][13], -1.5f);
    EXPECT_EQ(model.Nodes()[3].skin, 0);
    const ModelAsset::Primitive& body = model.Meshes()[0].primitives[0];
    ASSERT_EQ(body.joints.size(), 4u);
    EXPECT_EQ(body.joints[2][0], 1);
    EXPECT_FLOAT_EQ(body.weights[2][0], 1.0f);

    const ModelAsset::Clip* walk = model.FindClip("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->Duration(), 1.0f);
    ASSERT_EQ(walk->channels.size(), 2u);
    const ModelAsset::Channel& spin = walk->channels[0];
    EXPECT_EQ(spin.node, 2);
    EXPECT_EQ(spin.path, ModelAsset::Path::Rotation);
    EXPECT_EQ(spin.interpolation, ModelAsset::Interpolation::Linear);
    // A turn about y mirrors to the opposite turn.
    EXPECT_FLOAT_EQ(spin.values[5], -0.7071068f);
    const ModelAsset::Channel& move = walk->channels[1];
    EXPECT_EQ(move.interpolation, ModelAsset::Interpolation::Step);
    EXPECT_EQ(move.times, (std::vector<float>{0, 0.25f}));
    EXPECT_FLOAT_EQ(move.values[3], -0.5f);
    EXPECT_EQ(model.FindClip("Run"), nullptr);
}

TEST(ModelLoaderTest, ANodeMatrixBecomesTranslationRotationAndScale) {
    GltfBuilder builder = StaticTwoMaterialModel();
    // Translation (1, 2, 3), a quarter turn about y, scale 2; column-major.
    builder.model.nodes[1].translation.clear();
    builder.model.nodes[1].matrix = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1};
    const ModelLoader::Result result = Load(builder.Glb());
    ASSERT_TRUE(result.Ok()) << result.error;
    const ModelAsset::Node& node = result.model->Nodes()[1];
    EXPECT_EQ(node.translation, (Vector3{-1, 2, 3}));
    EXPECT_NEAR(node.rotation.x, 0, 1e-6f);
    EXPECT_NEAR(node.rotation.y, -0.7071068f, 1e-6f);
    EXPECT_NEAR(node.rotation.z, 0, 1e-6f);
    EXPECT_NEAR(node.rotation.w, 0.7071068f, 1e-6f);
    EXPECT_NEAR(node.scale.x, 2, 1e-6f);
    EXPECT_NEAR(node.scale.y, 2, 1e-6f);
}

TEST(ModelLoaderTest, ReadsGltfJsonWithEmbeddedBuffers) {
    const ModelLoader::Result result = Load(SkinnedModel().Json(), "rig.gltf");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.model->Clips().size(), 1u);
}

struct BrokenCase {
    const char* label;
    std::function<void(GltfBuilder&)> spoil;
    const char* problem;
};

TEST(ModelLoaderTest, RefusesBrokenFilesNamingTheFileAndTheProblem) {
    const std::vector<BrokenCase> cases = {
        {"accessor past its view", [](GltfBuilder& b) { b.model.accessors[0].count = 400; },
         "accessor 0 reads past the end of its buffer view"},
        {"view past its buffer",
         [](GltfBuilder& b) { b.model.bufferViews[0].byteOffset = 1u << 20; },
         "buffer view runs past the end of its buffer"},
        {"lines", [](GltfBuilder& b) { b.model.meshes[0].primitives[0].mode = TINYGLTF_MODE_LINE; },
         "mode 1 is not a triangle list"},
        {"joint not a node", [](GltfBuilder& b) { b.model.skins[0].joints[1] = 42; },
         "skin 0: joint 42 is not a node"},
        {"vertex joint past the skin", [](GltfBuilder& b) { b.model.skins[0].joints.pop_back(); },
         "inverse bind matrices for 1 joints"},
        {"missing material", [](GltfBuilder& b) { b.model.meshes[0].primitives[0].material = 7; },
         "material 7 does not exist"},
        {"index past the vertices",
         [](GltfBuilder& b) {
             const tinygltf::Accessor& indices = b.model.accessors[2];
             const tinygltf::BufferView& view = b.model.bufferViews[indices.bufferView];
             b.model.buffers[0].data[view.byteOffset] = 9;
         },
         "index 9 is past the last of 4 vertices"},
        {"a loop of nodes", [](GltfBuilder& b) { b.model.nodes[2].children = {0}; },
         "is its own ancestor"},
        {"two parents", [](GltfBuilder& b) { b.model.nodes[3].children = {2}; },
         "node 2 has two parents"},
        {"morph weights clip",
         [](GltfBuilder& b) { b.model.animations[0].channels[0].target_path = "weights"; },
         "path \"weights\" is not translation, rotation or scale"},
        {"cubic spline",
         [](GltfBuilder& b) { b.model.animations[0].samplers[0].interpolation = "CUBICSPLINE"; },
         "interpolation \"CUBICSPLINE\" is not LINEAR or STEP"},
        {"channel on no node",
         [](GltfBuilder& b) { b.model.animations[0].channels[1].target_node = 12; },
         "target node 12 is not a node"},
        {"times that fall",
         [](GltfBuilder& b) {
             const tinygltf::Accessor& times =
                 b.model.accessors[b.model.animations[0].samplers[1].input];
             const tinygltf::BufferView& view = b.model.bufferViews[times.bufferView];
             const float late = 2;
             std::memcpy(b.model.buffers[0].data.data() + view.byteOffset, &late, 4);
         },
         "key times do not rise"},
        {"positions as integers",
         [](GltfBuilder& b) {
             b.model.accessors[0].componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
         },
         "POSITION: accessor 0 is not of floats"},
        {"no scene node", [](GltfBuilder& b) { b.model.scenes[0].nodes = {40}; },
         "scene 0: node 40 does not exist"},
    };
    for (const BrokenCase& c : cases) {
        GltfBuilder builder = SkinnedModel();
        c.spoil(builder);
        const ModelLoader::Result result = Load(builder.Glb(), "broken.glb");
        EXPECT_FALSE(result.Ok()) << c.label;
        EXPECT_EQ(result.error.rfind("broken.glb: ", 0), 0u) << c.label << ": " << result.error;
        EXPECT_NE(result.error.find(c.problem), std::string::npos)
            << c.label << ": " << result.error;
    }
}

TEST(ModelLoaderTest, RefusesBytesThatAreNotAModel) {
    const std::string glb = SkinnedModel().Glb();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty file"},
        {"hello, not a model", "not a glTF model"},
        {glb.substr(0, glb.size() / 2), "not a glTF model"},
        {"glTF" + std::string(40, '\xff'), "not a glTF model"},
        {R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../x.bin"}]})",
         "not a glTF model"},
    };
    for (const auto& [bytes, problem] : cases) {
        const ModelLoader::Result result = Load(bytes, "junk.glb");
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find("junk.glb: " + problem), std::string::npos) << result.error;
    }
}

// Every byte of a good file spoilt in turn, and every cut of it: each load either reads a
// model or names the file's problem; none crashes or reads outside the bytes.
TEST(ModelLoaderTest, NoSpoiltByteOrCutCrashes) {
    const std::string good = SkinnedModel().Glb();
    auto loadsOrRefuses = [](const std::string& bytes) {
        const ModelLoader::Result result = Load(bytes, "spoilt.glb");
        return result.Ok() != result.error.starts_with("spoilt.glb: ");
    };
    int refused = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        for (unsigned char value : {0x00, 0xff}) {
            std::string spoilt = good;
            spoilt[i] = static_cast<char>(value);
            EXPECT_TRUE(loadsOrRefuses(spoilt)) << "byte " << i;
            refused += !Load(spoilt, "spoilt.glb").Ok();
        }
        EXPECT_TRUE(loadsOrRefuses(good.substr(0, i))) << "cut at " << i;
    }
    EXPECT_GT(refused, 0);
}

class ModelLoaderFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("canyon-models-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "models");
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path folder;
};

TEST_F(ModelLoaderFileTest, ReadsFilesAndNamesAMissingOne) {
    Write(folder / "models" / "crate.glb", StaticTwoMaterialModel().Glb());
    const ModelLoader::Result read = ModelLoader::LoadFile(folder / "models" / "crate.glb");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.model->TriangleCount(), 4u);
    const ModelLoader::Result missing = ModelLoader::LoadFile(folder / "models" / "none.glb");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.error, (folder / "models" / "none.glb").string() + ": no such file");
}

TEST_F(ModelLoaderFileTest, AGltfReadsBufferFilesBesideItAndNoOthers) {
    const GltfBuilder builder = StaticTwoMaterialModel();
    const std::vector<unsigned char>& data = builder.model.buffers[0].data;
    Write(folder / "models" / "crate.bin", std::string(data.begin(), data.end()));
    Write(folder / "secret.bin", std::string(data.begin(), data.end()));
    // tinygltf's writer embeds buffers, so the file's buffer is pointed at a file here.
    auto gltfNaming = [&](const std::string& uri) {
        nlohmann::json doc = nlohmann::json::parse(builder.Json());
        doc["buffers"][0]["uri"] = uri;
        return doc.dump();
    };
    Write(folder / "models" / "crate.gltf", gltfNaming("crate.bin"));
    const ModelLoader::Result beside = ModelLoader::LoadFile(folder / "models" / "crate.gltf");
    ASSERT_TRUE(beside.Ok()) << beside.error;
    EXPECT_EQ(beside.model->TriangleCount(), 4u);

    for (const char* uri : {"../secret.bin", "sub/../../secret.bin"}) {
        Write(folder / "models" / "escape.gltf", gltfNaming(uri));
        const ModelLoader::Result escape = ModelLoader::LoadFile(folder / "models" / "escape.gltf");
        EXPECT_FALSE(escape.Ok()) << uri;
        EXPECT_NE(escape.error.find("escape.gltf: not a glTF model"), std::string::npos)
            << escape.error;
    }
}

}  // namespace
}  // namespace engine
