#pragma once

namespace engine {
class Camera;
class World;
}  // namespace engine
class Painter2D;
class UiLayout;

/// Draws what the game points out over the world, under the interface: every live Waypoint
/// (a marker with its distance on the target, or an arrow at the screen's edge towards it)
/// and every live MiniMap (the ground around the player turned to his heading: him, the
/// live MapMarkers and the waypoints' targets).
class HudMarks {
  public:
    static void Draw(const engine::World& world, const engine::Camera& camera,
                     Painter2D& painter, const UiLayout& layout, int width, int height);
};
