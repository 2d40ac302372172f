/*
 * Reveals a list of texts character by character. DisplayTimer advances the typing, while Update
 * handles taps; both work on the current text through `CharIndex`, the next count to show, and
 * `shownCharacters`, the count last shown. Catch only sets `clickbtn`, so its automatic tap takes
 * the same path through Update as a real one. Neither sequence starts by itself here: each is
 * launched through its registered handler.
 */
#include "game/camera/TextAnmator.h"

#include <cstddef>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/state/PrefKeys.h"

bool TextAnmator::ShowPerson = false;

namespace {

constexpr double kCatchDelay = 5;
constexpr int32_t kCatchLimit = 6;

bool StartsCharacter(char byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx, and every other byte starts a code point.
    // "é" is C3 A9 and counts once.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Texts are UTF-8: a character is a code point, never half of one.
int32_t CharacterCount(const std::string& text) {
    int32_t count = 0;
    for (char byte : text) count += StartsCharacter(byte) ? 1 : 0;
    return count;
}

std::string FirstCharacters(const std::string& text, int32_t characters) {
    int32_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Cuts at the start of the first character beyond the limit, so no sequence is split: for
        // "aé b" and 2 the cut is at byte 3.
        if (StartsCharacter(text[i]) && seen++ == characters)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

void TextAnmator::Start() {
    counter = 0;
    engine::PrefStore::SetInt(PrefKeys::kCcount, 0);
}

void TextAnmator::Update() {
    if (!clickbtn)
        return;
    if (const std::string* text = CurrentText()) {
        const int32_t length = CharacterCount(*text);
        if (shownCharacters < length) {
            // Brings the timer level with the completed text, so its next tick does not shorten it
            // again.
            CharIndex = length;
            Show(*text, length);
        } else if (static_cast<size_t>(stringIndex) + 1 < Strings.size()) {
            ++stringIndex;
            CharIndex = 0;
            shownCharacters = 0;
        }
    }
    clickbtn = false;
}

engine::TimedSequence TextAnmator::DisplayTimer() {
    for (;;) {
        co_await engine::WaitSeconds(Speed);
        // Fetched after the wait, because a tap may have changed the text meanwhile. A
        // three-character text is shown with 0, 1, 2 and 3 characters; then `CharIndex` is 4 and
        // the loop idles until Update moves on.
        const std::string* text = CurrentText();
        if (text && CharIndex <= CharacterCount(*text)) {
            Show(*text, CharIndex);
            ++CharIndex;
        }
    }
}

engine::TimedSequence TextAnmator::Catch() {
    co_await engine::WaitSeconds(kCatchDelay);
    // Read after the wait, so changes made during those seconds count; Start has set the stored
    // value to 0.
    counter = engine::PrefStore::GetInt(PrefKeys::kCcount, 0);
    if (counter < kCatchLimit)
        clickbtn = true;
}

const std::string* TextAnmator::CurrentText() const {
    if (stringIndex < 0 || static_cast<size_t>(stringIndex) >= Strings.size())
        return nullptr;
    return &Strings[static_cast<size_t>(stringIndex)];
}

void TextAnmator::Show(const std::string& text, int32_t characters) {
    // Recorded even without a TextArea, so taps still complete and advance the texts.
    shownCharacters = characters < 0 ? 0 : characters;
    if (engine::Text* area = TextArea.Get())
        area->text = FirstCharacters(text, shownCharacters);
}

void TextAnmator::Register() {
    using T = TextAnmator;
    engine::TypeRegistry::Register<T>("TextAnmator")
        .Field("TextArea", &T::TextArea)
        .Field("Speed", &T::Speed)
        .Field("Strings", &T::Strings)
        .Field("counter", &T::counter)
        .Field("CarNum", &T::CarNum)
        .Field("stringIndex", &T::stringIndex)
        .Field("CharIndex", &T::CharIndex)
        .Field("clickbtn", &T::clickbtn)
        .Field("clickedmax", &T::clickedmax)
        .Field("PanelCanvas", &T::PanelCanvas)
        .Field("textPanel", &T::textPanel)
        .Handler("DisplayTimer", std::function<void(T&)>(
                                     [](T& typer) { typer.StartSequence(typer.DisplayTimer()); }))
        .Handler("Catch",
                 std::function<void(T&)>([](T& typer) { typer.StartSequence(typer.Catch()); }));
    engine::TypeRegistry::RegisterStatic("TextAnmator.ShowPerson", &ShowPerson);
    engine::TypeRegistry::RegisterReset("TextAnmator", &ResetForTests);
}

void TextAnmator::ResetForTests() {
    ShowPerson = false;
}
