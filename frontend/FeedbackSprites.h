#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The pictures of the HUD's shooting feedback, drawn here rather than loaded: "hitmarker"
/// (four white ticks round the crosshair's centre, tinted by the widget) and
/// "damage_arc_0" to "damage_arc_15" (a white arc on a ring, centred on that sixteenth of a
/// turn clockwise from the top).
class FeedbackSprites {
  public:
    struct Picture {
        int side = 0;
        std::vector<std::uint8_t> rgba;  // side × side, rows from the top
    };

    static std::optional<Picture> Draw(const std::string& name);

  private:
    static Picture HitMarker();
    static Picture DamageArc(int sixteenth);
};
