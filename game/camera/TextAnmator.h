#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

namespace engine {
class Text;
}

/// A typewriter for a list of texts: DisplayTimer types the current text one character
/// every `Speed` seconds; a tap (`clickbtn`) completes the text at once, or moves on to the
/// next one when it is already complete.
class TextAnmator : public engine::Behaviour {
  public:
    static bool ShowPerson;

    engine::Ref<engine::Text> TextArea;
    float Speed = 0.1f;
    std::vector<std::string> Strings;
    int32_t counter = 0;
    int32_t CarNum = 0;
    int32_t stringIndex = 0;
    int32_t CharIndex = 0;  // characters, not bytes
    bool clickbtn = false;
    bool clickedmax = false;
    engine::ObjectRef PanelCanvas;
    engine::ObjectRef textPanel;

    void Start() override;
    void Update() override;

    /// Types for as long as the object is active.
    engine::TimedSequence DisplayTimer();
    /// After 5 s, taps once unless "Ccount" has reached 6.
    engine::TimedSequence Catch();

    static void Register();
    static void ResetForTests();

  private:
    const std::string* CurrentText() const;
    void Show(const std::string& text, int32_t characters);

    int32_t shownCharacters = 0;  // of the current text
};
