/*
 * Types texts into a Text component and checks what is shown after measured stretches of game
 * time. The scene is built first, one frame lets the component start, and then a sequence is
 * launched by name. Taps are simulated by setting clickbtn, which the component clears again once
 * it has used it.
 */
#include <string>

#include "engine/ui/Text.h"
#include "game/camera/TextAnmator.h"
#include "game/state/PrefKeys.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

class TextAnmatorTest : public RunnerScene {
  protected:
    TextAnmator* MakeTyper(std::vector<std::string> texts, float speed) {
        engine::SceneObject* object = Make("Typer");
        auto* typer = object->AddComponent<TextAnmator>();
        typer->TextArea = object->AddComponent<engine::Text>();
        typer->Strings = std::move(texts);
        typer->Speed = speed;
        return typer;
    }
    static const std::string& Shown(const TextAnmator& typer) { return typer.TextArea->text; }
    // Launches the sequence through the world's by-name call, without arguments. Call it after the
    // first frame, because the start resets the counter and the stored count.
    static void Start(TextAnmator& typer, const char* sequence) {
        engine::World::CallHandler(typer, sequence, {});
    }
};

TEST_F(TextAnmatorTest, StartClearsTheCounter) {
    engine::PrefStore::SetInt(PrefKeys::kCcount, 4);
    TextAnmator* typer = MakeTyper({"x"}, 0.1f);
    typer->counter = 3;
    Frames(1);
    EXPECT_EQ(typer->counter, 0);
    EXPECT_EQ(engine::PrefStore::GetInt(PrefKeys::kCcount, -1), 0);
}

TEST_F(TextAnmatorTest, TypesTenCharactersInAboutASecondAndATapCompletesAtOnce) {
    TextAnmator* typer = MakeTyper({"Ten chars!", "Next"}, 0.1f);
    Frames(1);
    Start(*typer, "DisplayTimer");
    // At 0.1 s a character, ten characters need about 1 s: 0.95 s is just short of that, and 1.15
    // s in all is past it.
    Seconds(0.95);
    EXPECT_LT(Shown(*typer).size(), 10u);
    Seconds(0.2);
    EXPECT_EQ(Shown(*typer), "Ten chars!");

    // A tap on a complete text moves on; a tap while typing completes it in that frame.
    typer->clickbtn = true;
    Frames(1);
    EXPECT_EQ(typer->stringIndex, 1);
    Seconds(0.2);
    // Guards the next tap: "Next" must still be incomplete, or the tap would count as one on a
    // finished text.
    EXPECT_LT(Shown(*typer).size(), 4u);
    typer->clickbtn = true;
    Frames(1);
    EXPECT_EQ(Shown(*typer), "Next");
    EXPECT_FALSE(typer->clickbtn);
    // The last text stays.
    typer->clickbtn = true;
    Seconds(1);
    EXPECT_EQ(typer->stringIndex, 1);
    EXPECT_EQ(Shown(*typer), "Next");
}

TEST_F(TextAnmatorTest, TypesWholeCharactersOfUtf8Text) {
    // The literal is split after \xB1 because a hex escape takes in all hex digits that follow,
    // and the "e" of "ejo" is one.
    const std::string text =
        "A\xC3\xB1"
        "ejo \xE2\x9C\x93";  // "Añejo ✓": 7 characters
    TextAnmator* typer = MakeTyper({text}, 0.05f);
    Frames(1);
    Start(*typer, "DisplayTimer");
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        const std::string& shown = Shown(*typer);
        // Whatever is shown must be a byte-for-byte prefix of the text.
        ASSERT_EQ(text.compare(0, shown.size(), shown), 0) << shown;
        if (shown.size() < text.size()) {
            // The first byte not yet shown must not be a UTF-8 continuation byte (10xxxxxx).
            // Stopping after \xC3 would leave \xB1 next, and 0xB1 & 0xC0 is 0x80.
            ASSERT_NE(static_cast<unsigned char>(text[shown.size()]) & 0xC0, 0x80) << shown;
        }
    }
    EXPECT_EQ(Shown(*typer), text);
    EXPECT_EQ(typer->CharIndex, 8);  // one past the last character
}

TEST_F(TextAnmatorTest, CatchTapsAfterFiveSecondsBelowSixCounts) {
    for (int count : {0, 6}) {
        SCOPED_TRACE("Ccount " + std::to_string(count));
        NewWorld();
        TextAnmator* typer = MakeTyper({"A long line that takes a while"}, 1);
        Frames(1);
        // Stored after the first frame, since the start would overwrite it with 0.
        engine::PrefStore::SetInt(PrefKeys::kCcount, count);
        Start(*typer, "DisplayTimer");
        Start(*typer, "Catch");
        Seconds(4.9);
        EXPECT_LT(Shown(*typer).size(), 5u);
        Seconds(1.2);  // the tap completes the line
        EXPECT_EQ(typer->counter, count);
        // Without the tap, one character a second shows only about six characters by 6.1 s, so the
        // full line can only come from the tap.
        EXPECT_EQ(Shown(*typer) == "A long line that takes a while", count < 6);
    }
}

}  // namespace
}  // namespace combat_test
