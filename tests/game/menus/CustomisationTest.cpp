#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "game/menus/CamRotat.h"
#include "game/menus/SkinLook.h"
#include "game/menus/TextureSelection.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace menus_test {
namespace {

using engine::PrefStore;
using engine::Vector3;

class CustomisationTest : public MenuWorld {
  protected:
    /// Models named "ModelA", "ModelB", ..., each with `skins` skin objects and as many heads.
    void LoadModels(int skins, int models = 1, int heads = -1) {
        // By default each skin gets a head. A caller passes its own count to build a model whose
        // two lists differ in length.
        if (heads < 0)
            heads = skins;
        Load("Models", [=](engine::World& w) {
            for (int m = 0; m < models; ++m) {
                // The letter follows from the index, so model 1 is "ModelB" and Chooser('B') finds
                // it.
                engine::SceneObject* model = Make(w, std::string("Model") + char('A' + m));
                auto* chooser = model->AddComponent<TextureSelection>();
                for (int i = 0; i < skins; ++i)
                    chooser->Skins.push_back(Make(w, "Skin" + std::to_string(i), model));
                for (int i = 0; i < heads; ++i)
                    chooser->Heads.push_back(Make(w, "Head" + std::to_string(i), model));
            }
        });
    }

    TextureSelection& Chooser(char model = 'A') {
        return *Obj(std::string("Model") + model)->GetComponent<TextureSelection>();
    }

    /// The one skin and the one head switched on (-1 for none or several).
    std::pair<int, int> Shown(char model = 'A') {
        auto one = [&](const std::vector<engine::ObjectRef>& list) {
            int shown = -1;
            for (size_t i = 0; i < list.size(); ++i) {
                // The first active object stores its index and a second one turns that into -2,
                // where it stays however many follow. With 0 and 2 active the value goes from -1
                // to 0 to -2, and the caller gets -1.
                if (list[i]->ActiveSelf())
                    shown = shown == -1 ? static_cast<int>(i) : -2;
            }
            return shown < 0 ? -1 : shown;
        };
        return {one(Chooser(model).Skins), one(Chooser(model).Heads)};
    }
};

// An index outside the list is clamped for display and logged, but the stored value is left alone:
// with 3 skins a stored 5 shows skin 2 and still reads 5 afterwards.
TEST_F(CustomisationTest, CreationShowsTheStoredSkinClampedToTheList) {
    struct Case {
        std::optional<int> stored;
        int shown;
        const char* log;
    };
    const Case cases[] = {
        {std::nullopt, 0, nullptr},
        {2, 2, nullptr},
        {5, 2,
         "TextureSelection on \"ModelA\": stored \"SelectedTexture\" 5 is outside the 3 skins; "
         "showing skin 2"},
        {-1, 0,
         "TextureSelection on \"ModelA\": stored \"SelectedTexture\" -1 is outside the 3 skins; "
         "showing skin 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        PrefStore::DeleteKey("SelectedTexture");
        if (c.stored)
            PrefStore::SetInt("SelectedTexture", *c.stored);
        // Cleared before the load because the message under test is written while the model is
        // being created.
        engine::DebugLog::Clear();
        LoadModels(3);
        EXPECT_EQ(Shown(), std::make_pair(c.shown, c.shown));
        EXPECT_EQ(engine::DebugLog::Entries(),
                  c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
        // What was stored is kept.
        EXPECT_EQ(PrefStore::HasKey("SelectedTexture"), c.stored.has_value());
        // The fallback of -99 is not among the stored values, so a missing key cannot be confused
        // with the stored -1.
        EXPECT_EQ(PrefStore::GetInt("SelectedTexture", -99), c.stored.value_or(-99));
    }
}

// Stepping wraps at both ends and starts from the skin on show, not from the raw stored number. A
// stored 7 shows skin 2, so next gives 0 and prev gives 1. A stored -4 shows skin 0, so next gives
// 1 and prev gives 2.
TEST_F(CustomisationTest, NextAndPrevWrapAndStore) {
    struct Case {
        int stored;
        bool next;
        int chosen;
    };
    const Case cases[] = {
        {2, true, 0},
        {0, false, 2},
        {1, true, 2},
        {1, false, 0},
        // Out of range: stepping goes from the skin on show.
        {7, true, 0},
        {7, false, 1},
        {-4, true, 1},
        {-4, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.next ? " next" : " prev"));
        PrefStore::SetInt("SelectedTexture", c.stored);
        LoadModels(3);
        engine::World::CallHandler(Chooser(), c.next ? "Next" : "Prev", {});
        EXPECT_EQ(PrefStore::GetInt("SelectedTexture"), c.chosen);
        EXPECT_EQ(Shown(), std::make_pair(c.chosen, c.chosen));
    }
}

// A step changes the objects of its own model and the shared stored index. Other models already in
// the scene keep their look until they are created again, which is why the scene is loaded a
// second time.
TEST_F(CustomisationTest, EveryModelShowsTheChoiceWhenCreated) {
    LoadModels(4, 2);
    Chooser('A').Next();
    Chooser('A').Next();
    EXPECT_EQ(Shown('A'), std::make_pair(2, 2));
    EXPECT_EQ(Shown('B'), std::make_pair(0, 0));  // its own objects, as created
    LoadModels(4, 2);
    EXPECT_EQ(Shown('A'), std::make_pair(2, 2));
    EXPECT_EQ(Shown('B'), std::make_pair(2, 2));
}

TEST_F(CustomisationTest, LayoutErrorsAreReportedAndStoreNothing) {
    PrefStore::SetInt("SelectedTexture", 1);
    LoadModels(0);
    Chooser().Next();
    Chooser().Prev();
    EXPECT_EQ(PrefStore::GetInt("SelectedTexture"), 1);
    // One message comes from creating the model and one from each of the two steps.
    EXPECT_EQ(LogCount("TextureSelection on \"ModelA\": the Skins list is empty; no skin is shown"),
              3);

    engine::DebugLog::Clear();
    // Three skins but a single head. The stored 1 has survived the failed steps above, so skin 1
    // is shown while the head list has no entry 1.
    LoadModels(3, 1, 1);
    EXPECT_EQ(Shown(), std::make_pair(1, 0));  // head 0 as created
    EXPECT_EQ(engine::DebugLog::Entries(),
              std::vector<std::string>{"TextureSelection on \"ModelA\": skin 1 has no entry in "
                                       "Heads (1 entries); the heads stay as they are"});
    Chooser().OnComplete();
    EXPECT_EQ(engine::DebugLog::Entries().back(), "col");
}

// The menu's soldier: one model whose skin and head objects each carry a SkinLook that
// dresses the model's MeshFilter when the chooser switches that object on.
class SkinLookTest : public CustomisationTest {
  protected:
    void LoadSoldier(std::vector<std::string> headSwaps = {}) {
        Load("Models", [headSwaps](engine::World& w) {
            engine::SceneObject* model = Make(w, "ModelA");
            auto* look = model->AddComponent<engine::MeshFilter>();
            look->materialSwaps = {"Gear=Steel"};  // not the chooser's: kept as it is
            auto* chooser = model->AddComponent<TextureSelection>();
            for (int i = 0; i < 3; ++i) {
                engine::SceneObject* skin = Make(w, "Skin" + std::to_string(i), model);
                auto* dress = skin->AddComponent<SkinLook>();
                dress->Look = look;
                dress->Swaps = {"Uniform_Player=Skin_" + std::to_string(i)};
                chooser->Skins.push_back(skin);
                engine::SceneObject* head = Make(w, "Head" + std::to_string(i), model);
                auto* face = head->AddComponent<SkinLook>();
                face->Look = look;
                face->Swaps = headSwaps.empty()
                                  ? std::vector<std::string>{"Head_0=Head_" + std::to_string(i)}
                                  : headSwaps;
                chooser->Heads.push_back(head);
            }
        });
    }
    std::vector<std::string> Swaps() {
        return Obj("ModelA")->GetComponent<engine::MeshFilter>()->materialSwaps;
    }
};

TEST_F(SkinLookTest, TheModelWearsTheChosenSkinAndHead) {
    using List = std::vector<std::string>;
    PrefStore::DeleteKey("SelectedTexture");
    LoadSoldier();
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_0", "Head_0=Head_0"}));
    Chooser().Next();
    Chooser().Next();
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_2", "Head_0=Head_2"}));
    Chooser().Next();  // wraps
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_0", "Head_0=Head_0"}));
    Chooser().Prev();
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_2", "Head_0=Head_2"}));

    // A new menu dresses him from the stored choice.
    LoadSoldier();
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_2", "Head_0=Head_2"}));
    EXPECT_TRUE(engine::DebugLog::Entries().empty());
}

TEST_F(SkinLookTest, EntriesThatAreNoSwapAndAMissingLookAreReported) {
    using List = std::vector<std::string>;
    PrefStore::SetInt("SelectedTexture", 1);
    engine::DebugLog::Clear();
    LoadSoldier({"Head_0", "=Head_1", "Head_0=", "Head_0=Head_1"});
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_1", "Head_0=Head_1"}));
    EXPECT_EQ(
        engine::DebugLog::Entries(),
        (List{"SkinLook on \"Head1\": \"Head_0\" is not a swap (\"Material=Other\"); skipped",
              "SkinLook on \"Head1\": \"=Head_1\" is not a swap (\"Material=Other\"); skipped",
              "SkinLook on \"Head1\": \"Head_0=\" is not a swap (\"Material=Other\"); skipped"}));

    engine::DebugLog::Clear();
    Obj("ModelA/Skin2")->GetComponent<SkinLook>()->Look = nullptr;
    Chooser().Next();
    EXPECT_EQ(Swaps(), (List{"Gear=Steel", "Uniform_Player=Skin_1", "Head_0=Head_1"}));
    EXPECT_EQ(engine::DebugLog::Entries().front(),
              "SkinLook on \"Skin2\": no Look to dress; the skin is not shown");
}

class CamRotatTest : public MenuWorld {
  protected:
    void LoadRig(float speed) {
        Load("Models", [speed](engine::World& w) {
            engine::SceneObject* target = Make(w, "Target");
            target->GetTransform().SetPosition({2, 1, 3});
            engine::SceneObject* camera = Make(w, "Camera");
            camera->GetTransform().SetPosition({2, 4, -7});
            auto* rotat = camera->AddComponent<CamRotat>();
            rotat->TargetPos = target;
            // A negative speed leaves the component's own default in place, so a test can check
            // that default.
            if (speed >= 0)
                rotat->Speed = speed;
        });
    }
    engine::Transform& Camera() { return Obj("Camera")->GetTransform(); }

    static void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

// At 7.5 degrees per second a full circle takes 360 / 7.5 = 48 seconds of game time.
TEST_F(CamRotatTest, FullTurnInFortyEightGameSecondsAndNoneAtTimeScaleZero) {
    const Vector3 start{2, 4, -7};
    const Vector3 centre{2, 1, 3};
    const auto turned = [&](float degrees) {
        // Rotates the starting offset (0, 3, -10) about the vertical axis through the target, so
        // height and distance stay the same at every angle.
        return centre + engine::Quaternion::AngleAxis(degrees, Vector3::Up()) * (start - centre);
    };
    LoadRig(-1);  // the default speed; the load's frame is the first 1/60 s
    EXPECT_FLOAT_EQ(Obj("Camera")->GetComponent<CamRotat>()->Speed, 7.5f);
    ExpectNear(Camera().Position(), turned(7.5f / 60), 1e-4f);

    world->SetTimeScale(0);
    // Time scale zero must stop the orbit, so 300 more frames leave the camera at the angle of the
    // first one.
    engine::test::Step(*world, 300);
    ExpectNear(Camera().Position(), turned(7.5f / 60), 1e-4f);

    world->SetTimeScale(1);
    // One frame short of 12 seconds, because the load has already run one. Together they make 720
    // frames of 0.125 degrees, which is 90 degrees.
    engine::test::Step(*world, 12 * 60 - 1);
    ExpectNear(Camera().Position(), turned(90), 1e-3f);
    // The view direction turns by the same angle as the position, so the camera keeps facing its
    // target as it did at the start.
    ExpectNear(Camera().Forward(),
               engine::Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), 1e-4f);

    // Another 2160 frames add 270 degrees and close the circle. The position tolerance is wider
    // than after the first frame because rounding builds up over thousands of small turns.
    engine::test::Step(*world, 36 * 60);
    ExpectNear(Camera().Position(), start, 1e-3f);
    ExpectNear(Camera().Forward(), Vector3::Forward(), 1e-4f);
}

TEST_F(CamRotatTest, WithoutATargetItStandsStill) {
    LoadRig(30);
    Obj("Camera")->GetComponent<CamRotat>()->TargetPos = nullptr;
    // Read after the load, whose frame has already turned the camera, so the comparison starts
    // from where the camera stood when the target was removed. The tolerance of 0 allows no drift.
    const Vector3 before = Camera().Position();
    Seconds(2);
    ExpectNear(Camera().Position(), before, 0);
}

}  // namespace
}  // namespace menus_test
