// The consent dialog and the privacy overlay, on small scenes built in code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/ui/Text.h"
#include "game/menus/permissionDialogue.h"
#include "game/menus/privacypolicy.h"
#include "game/state/PrefKeys.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace {

using menus_test::MenuWorld;
using Strings = std::vector<std::string>;

class ConsentTest : public MenuWorld {
  protected:
    void SetUp() override {
        // The base set-up comes first because the next lines use its world and its scene table.
        MenuWorld::SetUp();
        world->SetBuildList({"Start", "Main_Menu", "Consent", "init"});
        // An empty scene is enough here, since the tests check just the name of the scene that
        // becomes active.
        scenes.Add("init", [](engine::World&) {});
    }

    /// The consent scene: the dialog with its answer text, continue control and answer panel.
    void LoadConsent() {
        Load("Consent", [](engine::World& w) {
            engine::SceneObject* text = Make(w, "AnswerText");
            // Created switched off, so finding it active after an answer proves that the dialog
            // turned it on.
            engine::SceneObject* close = Make(w, "Continue", nullptr, false);
            engine::SceneObject* buttons = Make(w, "ConsentButtons");
            engine::SceneObject* holder = Make(w, "Dialog");
            auto* dialog = holder->AddComponent<permissionDialogue>();
            dialog->privacyText = text->AddComponent<engine::Text>();
            dialog->closeButton = close;
            dialog->consentButtonsPanel = buttons;
        });
    }

    std::string AnswerText() const { return Obj("AnswerText")->GetComponent<engine::Text>()->text; }
    static int CountOf(const Strings& values, const std::string& value) {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& each : values) count += each == value;
        return count;
    }
};

struct AnswerCase {
    bool accept;
    int stored;
    const char* text;
};

// Follows one answer through its whole life: shown on the dialog, flushed to disk, read back by a
// reopened store, and then left behind for the next scene.
TEST_F(ConsentTest, AnswerIsStoredShownFlushedThenContinueLoadsInit) {
    const AnswerCase cases[] = {
        {true, 1, "Great. We hope you enjoyyour personalized ad experience."},
        {false, 0,
         "Ad Networks won't collect your data through this app for personalized advertising. "
         "If you consent yo Ad Networks personalizing your advertising experience in a "
         "different app, we will still collect your data through that app."}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.accept ? "accept" : "decline");
        // Both cases share one folder, so the accepted answer would still be on disk when the
        // decline case starts. Its first-time value of 1 would then skip the dialog. Deleting both
        // keys and flushing gives each case an unanswered store.
        engine::PrefStore::ResetForTests();
        engine::PrefStore::Open(folder.Path());
        engine::PrefStore::DeleteKey(PrefKeys::kResultGdpr);
        engine::PrefStore::DeleteKey(PrefKeys::kFirstTime);
        engine::PrefStore::Flush();
        LoadConsent();
        // An empty store leaves the dialog up.
        ASSERT_EQ(world->ActiveSceneName(), "Consent");
        ASSERT_NE(permissionDialogue::instance, nullptr);
        // Drops the flush made during preparation, so the count of 1 below belongs to the answer
        // alone.
        engine::Trace::Clear();

        permissionDialogue::instance->consent(c.accept);

        EXPECT_EQ(AnswerText(), c.text);
        EXPECT_TRUE(Active("Continue"));
        EXPECT_FALSE(Active("ConsentButtons"));
        EXPECT_EQ(CountOf(TraceValues("prefs", "call"), "flush"), 1);
        // What the flush wrote is what a new run reads back.
        engine::PrefStore::ResetForTests();
        // The reset forgets what is in memory, so the two reads below can succeed just with values
        // that reached the folder.
        engine::PrefStore::Open(folder.Path());
        // The fallback of -1 differs from both answers. With a fallback of 0, a decline that was
        // never stored would pass.
        EXPECT_EQ(engine::PrefStore::GetInt(PrefKeys::kResultGdpr, -1), c.stored);
        EXPECT_EQ(engine::PrefStore::GetInt(PrefKeys::kFirstTime), 1);

        // The dialog object outlives the reset of the store, so the same instance can carry on to
        // the next scene. The switch is checked after one more frame.
        permissionDialogue::instance->loadLevel();
        Frames(1);
        EXPECT_EQ(world->ActiveSceneName(), "init");
    }
}

// The dialog is skipped for a stored value of exactly 1. Other values, such as 0 or 2, count as
// unanswered just like a missing key.
TEST_F(ConsentTest, OnlyAnAnsweredDialogGoesStraightThrough) {
    struct Case {
        int firstTime;  // -1: absent
        const char* scene;
    };
    const Case cases[] = {{-1, "Consent"}, {0, "Consent"}, {2, "Consent"}, {1, "init"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstTime);
        engine::PrefStore::DeleteKey(PrefKeys::kFirstTime);
        // For -1 the key stays deleted, which keeps "absent" apart from a stored 0.
        if (c.firstTime >= 0)
            engine::PrefStore::SetInt(PrefKeys::kFirstTime, c.firstTime);
        LoadConsent();
        EXPECT_EQ(world->ActiveSceneName(), c.scene);
        // Passing through or waiting must not invent an answer, so the result key stays absent in
        // all four cases.
        EXPECT_FALSE(engine::PrefStore::HasKey(PrefKeys::kResultGdpr));
    }
}

TEST_F(ConsentTest, CancelQuitsWithoutStoringAndOpenUrlOpensTheConsentPage) {
    // The address comes from the settings, so the override has to be in place before the dialog is
    // asked to open it.
    engine::Settings::Override("consent_page_url", "https://example.com/privacy");
    LoadConsent();
    permissionDialogue::instance->openUrl();
    EXPECT_EQ(Links(), (Strings{"https://example.com/privacy"}));

    permissionDialogue::instance->cancel();
    EXPECT_TRUE(engine::Application::QuitRequested());
    // Leaving both keys absent means that the question comes up again on the next run, as the -1
    // case of the previous test shows.
    EXPECT_FALSE(engine::PrefStore::HasKey(PrefKeys::kResultGdpr));
    EXPECT_FALSE(engine::PrefStore::HasKey(PrefKeys::kFirstTime));
    EXPECT_EQ(CountOf(TraceValues("prefs", "call"), "flush"), 0);
}

TEST_F(ConsentTest, PrivacyOverlayOpensAndCloses) {
    Load("Main_Menu", [](engine::World& w) {
        // The scroll view and the cross start hidden and the button visible, which is the closed
        // state that the loop below returns to in its second round.
        engine::SceneObject* scroll = Make(w, "Scroll", nullptr, false);
        engine::SceneObject* cross = Make(w, "Cross", nullptr, false);
        engine::SceneObject* button = Make(w, "PrivacyButton");
        auto* policy = Make(w, "Policy")->AddComponent<privacypolicy>();
        policy->scrollview = scroll;
        policy->crossbt = cross;
        policy->privacyButton = button;
    });
    auto* policy = Obj("Policy")->GetComponent<privacypolicy>();
    // Opening, closing and opening again shows that closing restores everything that a later
    // opening needs. The button is visible exactly when the overlay is not.
    for (bool open : {true, false, true}) {
        SCOPED_TRACE(open);
        if (open)
            policy->OnPrivacyButtonClicked();
        else
            policy->OnExitButtonClicked();
        EXPECT_EQ(Active("Scroll"), open);
        EXPECT_EQ(Active("Cross"), open);
        EXPECT_EQ(Active("PrivacyButton"), !open);
    }
}

}  // namespace
