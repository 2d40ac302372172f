// Which camera draws, and the render components' fields as scene data sees them.

#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldJson.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using json = nlohmann::json;

// The defaults describe a camera that may draw, so a row spells out only what differs. Rows are
// filled by position: in {"Scope", 5, true, false} the last value switches the object off, not the
// camera.
struct CameraSetup {
    const char* name;
    float depth;
    bool enabled = true;
    bool active = true;
    bool underInactiveParent = false;
};

struct ActiveCase {
    const char* name;
    std::vector<CameraSetup> cameras;  // in scene order
    const char* expected;             // nullptr: none draws
};

// In the skip cases the excluded camera has depth 5 against 0, so it would win if its state were
// ignored.
const ActiveCase kActiveCases[] = {
    {"HighestDepthWins", {{"Main", 0}, {"Scope", 5}, {"Minimap", -1}}, "Scope"},
    {"TieGoesToTheFirstInSceneOrder", {{"Mcam", 2}, {"BulletCam", 2}}, "Mcam"},
    {"DisabledCameraSkipped", {{"Main", 0}, {"Scope", 5, false}}, "Main"},
    {"InactiveObjectSkipped", {{"Main", 0}, {"Scope", 5, true, false}}, "Main"},
    {"InactiveParentSkipped", {{"Main", 0}, {"Scope", 5, true, true, true}}, "Main"},
    {"NoneLeft", {{"Main", 0, false}, {"Scope", 5, true, false}}, nullptr},
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in failures, where it
// would otherwise dump the struct's bytes. It has to stay in the namespace of ActiveCase.
void PrintTo(const ActiveCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraActiveTest : public CoreTest, public ::testing::WithParamInterface<ActiveCase> {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
    }
};

TEST_P(CameraActiveTest, PicksTheCameraThatDraws) {
    const ActiveCase& c = GetParam();
    // Objects are created in row order, and that is the scene order which settles a tie in depth.
    for (const CameraSetup& setup : c.cameras) {
        SceneObject* parent = nullptr;
        if (setup.underInactiveParent) {
            parent = world->CreateObject("Rig");
            // Only the parent is switched off; the camera's own object keeps its active flag, so
            // the case tests inherited inactivity.
            parent->SetActive(false);
        }
        SceneObject* object = world->CreateObject(setup.name, parent);
        auto* camera = object->AddComponent<Camera>();
        camera->depth = setup.depth;
        camera->SetEnabled(setup.enabled);
        object->SetActive(setup.active);
    }
    Camera* active = Camera::Active();
    // Null has its own branch because a string can't be compared with a null expected name.
    if (!c.expected) {
        EXPECT_EQ(active, nullptr);
    } else {
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->Object()->Name(), c.expected);
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CameraActiveTest, ::testing::ValuesIn(kActiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Scene data and scenarios reach these by name; the effects mean "on" by being enabled.
TEST(RenderTypesTest, FieldsAreRegisteredByName) {
    RegisterEngineTypes();
    const std::pair<const char*, std::vector<const char*>> kTypes[] = {
        {"Camera", {"enabled", "depth", "cullingMask", "fieldOfView"}},
        {"GreyscaleEffect", {"enabled", "amount"}},
        {"BlurEffect", {"enabled", "radius"}},
        {"VignetteAndChromaticAberration", {"enabled", "intensity", "chromaticAberration"}},
        {"Light", {"enabled", "type", "color", "intensity", "shadows"}},
    };
    for (const auto& [typeName, fields] : kTypes) {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        ASSERT_NE(type, nullptr) << typeName;
        for (const char* field : fields) {
            EXPECT_NE(type->FindField(field), nullptr) << typeName << "." << field;
        }
    }
}

// The window's sun: the first enabled light on an active object, in scene order.
TEST_F(CameraActiveTest, SunIsTheFirstLiveLight) {
    EXPECT_EQ(Light::Sun(*world), nullptr);
    SceneObject* off = world->CreateObject("Off");
    off->AddComponent<Light>()->SetEnabled(false);
    SceneObject* hidden = world->CreateObject("Hidden");
    hidden->AddComponent<Light>();
    hidden->SetActive(false);
    SceneObject* sun = world->CreateObject("Sun");
    sun->AddComponent<Light>();
    world->CreateObject("Second")->AddComponent<Light>();
    ASSERT_NE(Light::Sun(*world), nullptr);
    EXPECT_EQ(Light::Sun(*world)->Object()->Name(), "Sun");
}

}  // namespace
}  // namespace engine::test
