// Which controls Escape and a focus loss work: the drawn, clickable buttons bound to the
// pause and resume handlers, in any scene.

#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "frontend/PauseControls.h"
#include "frontend/UiDrawList.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

class PauseControlsTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    static Button* BoundButton(World& w, SceneObject* parent, const std::string& handler) {
        Button* button = w.CreateObject(handler, parent)->AddComponent<Button>();
        Binding binding;
        binding.method = handler;
        button->onClick.push_back(binding);
        return button;
    }

    SceneObject* canvas = nullptr;
};

TEST_F(PauseControlsTest, PauseAndResumeControlsAreTheDrawnClickableButtonsBoundToTheirHandlers) {
    const UiLayout layout(1280, 720);
    auto drawn = [&] { return UiDrawList::Collect(*world, layout); };
    EXPECT_EQ(PauseControls::Pause(drawn()), nullptr) << "none in the scene";

    BoundButton(*world, canvas, "OnTapRestart");
    Button* pause = BoundButton(*world, canvas, "OnTapPause");
    Button* resume = BoundButton(*world, canvas, "OnTapResume");
    EXPECT_EQ(PauseControls::Pause(drawn()), pause);
    EXPECT_EQ(PauseControls::Resume(drawn()), resume);

    pause->interactable = false;
    EXPECT_EQ(PauseControls::Pause(drawn()), nullptr) << "not interactable";
    pause->interactable = true;
    pause->Object()->SetActive(false);
    EXPECT_EQ(PauseControls::Pause(drawn()), nullptr) << "hidden";
    pause->Object()->SetActive(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(PauseControls::Pause(drawn()), nullptr) << "its canvas is not drawn";
    EXPECT_EQ(PauseControls::Resume(drawn()), nullptr);
}

}  // namespace
}  // namespace engine::test
