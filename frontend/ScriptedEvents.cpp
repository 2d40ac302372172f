#include "frontend/ScriptedEvents.h"

#include <fstream>

#include <SDL2/SDL_keyboard.h>

#include "frontend/UiLayout.h"

namespace {

using nlohmann::json;

// Where a button event without "at" lands, and where motion starts: the reference centre.
constexpr int kCentreX = static_cast<int>(UiLayout::kReferenceWidth / 2);
constexpr int kCentreY = static_cast<int>(UiLayout::kReferenceHeight / 2);

SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    // The key itself is filled in when the event is pushed: SDL knows the layout then.
    return e;
}

bool IsPair(const json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
           value[1].is_number_integer();
}

}  // namespace

std::optional<std::string> ScriptedEvents::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return file.string() + ": cannot read the events file";
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded())
        return file.string() + ": not valid JSON";
    return Parse(document, file.string());
}

std::optional<std::string> ScriptedEvents::Parse(const json& document, const std::string& where) {
    if (!document.is_object())
        return where + ": expected an object of mark names to event lists";
    for (const auto& [mark, events] : document.items()) {
        if (!events.is_array())
            return where + ": \"" + mark + "\": expected a list of events";
        Events parsed;
        VirtualGamepad::Actions pad;
        for (size_t i = 0; i < events.size(); ++i) {
            const bool isPad = events[i].is_object() && events[i].contains("pad");
            if (auto error = isPad ? VirtualGamepad::Parse(events[i], pad) : Add(events[i], parsed))
                return where + ": \"" + mark + "\" event " + std::to_string(i + 1) + ": " + *error;
        }
        byMark[mark] = std::move(parsed);
        padByMark[mark] = std::move(pad);
    }
    return std::nullopt;
}

const ScriptedEvents::Events& ScriptedEvents::At(const std::string& mark) const {
    static const Events none;
    auto it = byMark.find(mark);
    return it == byMark.end() ? none : it->second;
}

const VirtualGamepad::Actions& ScriptedEvents::PadAt(const std::string& mark) const {
    static const VirtualGamepad::Actions none;
    auto it = padByMark.find(mark);
    return it == padByMark.end() ? none : it->second;
}

std::optional<std::string> ScriptedEvents::Add(const json& event, Events& out) {
    if (!event.is_object())
        return "expected an object";
    const json* down = event.contains("down") ? &event["down"] : nullptr;
    if (down && !down->is_boolean())
        return "\"down\" must be true or false";
    if (event.contains("key")) {
        if (!event["key"].is_string())
            return "\"key\" must be a key name";
        const std::string name = event["key"].get<std::string>();
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN)
            return "unknown key \"" + name + "\"";
        if (!down || down->get<bool>())
            out.push_back(KeyEvent(scancode, true));
        if (!down || !down->get<bool>())
            out.push_back(KeyEvent(scancode, false));
        return std::nullopt;
    }
    if (event.contains("motion")) {
        if (!IsPair(event["motion"]))
            return "\"motion\" must be [dx, dy] in whole pixels";
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = event["motion"][0].get<int>();
        e.motion.yrel = event["motion"][1].get<int>();
        e.motion.x = kCentreX + e.motion.xrel;
        e.motion.y = kCentreY + e.motion.yrel;
        out.push_back(e);
        return std::nullopt;
    }
    if (event.contains("button")) {
        const std::string name =
            event["button"].is_string() ? event["button"].get<std::string>() : std::string();
        if (name != "left" && name != "right")
            return "\"button\" must be \"left\" or \"right\"";
        if (!down)
            return "a button event needs \"down\"";
        const json at = event.value("at", json::array({kCentreX, kCentreY}));
        if (!IsPair(at))
            return "\"at\" must be [x, y] in whole pixels";
        SDL_Event e{};
        e.type = down->get<bool>() ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = name == "left" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        e.button.state = down->get<bool>() ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at[0].get<int>();
        e.button.y = at[1].get<int>();
        out.push_back(e);
        return std::nullopt;
    }
    if (event.contains("finger"))
        return AddFinger(event, down, out);
    if (event.contains("focus")) {
        const json& focus = event["focus"];
        if (focus != "lost" && focus != "gained")
            return "\"focus\" must be \"lost\" or \"gained\"";
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event =
            focus == "lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        out.push_back(e);
        return std::nullopt;
    }
    return "expected one of \"key\", \"motion\", \"button\", \"finger\", \"focus\", \"pad\"";
}

std::optional<std::string> ScriptedEvents::AddFinger(const json& event, const json* down,
                                                     Events& out) {
    if (!event["finger"].is_number_integer() || event["finger"].get<int>() < 0)
        return "\"finger\" must be a whole number from 0";
    const json& at = event.contains("at") ? event["at"] : json();
    const auto within = [](const json& v) {
        return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
    };
    if (!at.is_array() || at.size() != 2 || !within(at[0]) || !within(at[1]))
        return "a finger needs \"at\": [x, y], each 0..1 across the window";
    SDL_Event e{};
    e.type = !down ? SDL_FINGERMOTION : down->get<bool>() ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = kScriptedTouch;
    e.tfinger.fingerId = event["finger"].get<int>();
    e.tfinger.x = at[0].get<float>();
    e.tfinger.y = at[1].get<float>();
    e.tfinger.pressure = down && !down->get<bool>() ? 0.0f : 1.0f;
    out.push_back(e);
    return std::nullopt;
}
