#include "frontend/HudMarks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/MapMarker.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Waypoint.h"
#include "frontend/Painter2D.h"
#include "frontend/ScreenMarker.h"
#include "frontend/UiLayout.h"

namespace {

using engine::Color;
using engine::Vector3;
using Rect = UiLayout::PixelRect;

const Color kShadow{0, 0, 0, 0.75f};
const Color kWhite{1, 1, 1, 1};

struct Found {
    std::vector<const engine::Waypoint*> waypoints;
    std::vector<const engine::MiniMap*> maps;
    std::vector<const engine::MapMarker*> markers;
};

Found Collect(const engine::World& world) {
    Found found;
    world.ForEachObject(
        [&](engine::SceneObject& object) {
            for (const auto* w : object.GetComponents<engine::Waypoint>()) {
                if (w->Enabled() && w->HasTarget())
                    found.waypoints.push_back(w);
            }
            for (const auto* m : object.GetComponents<engine::MiniMap>()) {
                if (m->Enabled() && m->centre.Get())
                    found.maps.push_back(m);
            }
            for (const auto* m : object.GetComponents<engine::MapMarker>()) {
                if (m->Enabled())
                    found.markers.push_back(m);
            }
        },
        false);
    return found;
}

// Text with a dark copy under it, readable on sky and sand alike.
void ShadowedText(Painter2D& painter, const std::string& text, Rect rect, float pixels,
                  Color color) {
    const float off = std::max(1.0f, pixels / 14);
    painter.Text(text, {rect.x + off, rect.y + off, rect.width, rect.height}, pixels, kShadow);
    painter.Text(text, rect, pixels, color);
}

Rect Around(float x, float y, float width, float height) {
    return {x - width / 2, y - height / 2, width, height};
}

std::string DistanceText(float metres) {
    return std::to_string(static_cast<int>(std::lround(metres))) + " m";
}

void DrawWaypoint(const engine::Waypoint& waypoint, const engine::Camera& camera,
                  Painter2D& painter, float scale, int width, int height) {
    const engine::Transform& eye = camera.GetTransform();
    const float fov = camera.fieldOfView > 1 && camera.fieldOfView < 179 ? camera.fieldOfView : 60;
    // Held clear of the interface: the bars and counters above, the map, the scope control
    // and the weapon below.
    const ScreenMarker::Insets insets{48 * scale, 120 * scale, 60 * scale, 280 * scale};
    const ScreenMarker at =
        ScreenMarker::Place(eye.Position(), eye.Rotation(), fov, static_cast<float>(width),
                            static_cast<float>(height), insets, waypoint.TargetPoint());
    float metres = waypoint.GroundDistance();
    if (metres < 0)
        metres = Vector3::Distance(eye.Position(), waypoint.TargetPoint());
    const float glyph = 30 * scale;
    const char* mark = at.inView ? "\u25c6" : ScreenMarker::Arrow(at.angle);
    ShadowedText(painter, mark, Around(at.x, at.y, glyph * 1.6f, glyph * 1.6f), glyph,
                 waypoint.color);
    // The distance sits on the inner side of the mark: above it (clear of the crosshair),
    // or towards the centre.
    float tx = at.x, ty = at.y - glyph;
    if (!at.inView) {
        tx = at.x - std::cos(at.angle) * glyph * 1.6f;
        ty = at.y - std::sin(at.angle) * glyph * 1.2f;
    }
    ShadowedText(painter, DistanceText(metres), Around(tx, ty, 120 * scale, 28 * scale),
                 20 * scale, kWhite);
}

// The map's frame: the player's place and heading.
struct MapFrame {
    Vector3 centre;
    float forwardX = 0, forwardZ = 1;
    float range = 60;
    Rect rect;

    static MapFrame Of(const engine::MiniMap& map, const UiLayout& layout) {
        MapFrame frame;
        frame.centre = map.centre.Get()->GetTransform().Position();
        const engine::SceneObject* turn = map.heading.Get() ? map.heading.Get() : map.centre.Get();
        const Vector3 f = turn->GetTransform().Forward();
        const float length = std::hypot(f.x, f.z);
        if (length > 1e-4f) {
            frame.forwardX = f.x / length;
            frame.forwardZ = f.z / length;
        }
        frame.range = map.range > 1 ? map.range : 60;
        frame.rect = layout.Place(map.rect);
        return frame;
    }

    /// Where `point` is on the map; `inside` false when it lies beyond the range (then the
    /// place is held at the map's edge).
    void Place(Vector3 point, float& x, float& y, bool& inside) const {
        const float dx = point.x - centre.x;
        const float dz = point.z - centre.z;
        // Ahead is up, right is right.
        float right = dx * forwardZ - dz * forwardX;
        float ahead = dx * forwardX + dz * forwardZ;
        const float reach = std::max(std::abs(right), std::abs(ahead));
        inside = reach <= range;
        if (!inside) {
            right *= range / reach;
            ahead *= range / reach;
        }
        const float half = std::min(rect.width, rect.height) / 2 - 6;
        x = rect.x + rect.width / 2 + right / range * half;
        y = rect.y + rect.height / 2 - ahead / range * half;
    }
};

void DrawMap(const engine::MiniMap& map, const Found& found, Painter2D& painter,
             const UiLayout& layout) {
    const float scale = layout.UniformScale();
    const MapFrame frame = MapFrame::Of(map, layout);
    painter.Rect(frame.rect, map.backColor);
    painter.Outline(frame.rect, {1, 1, 1, 0.5f}, std::max(1.0f, 2 * scale));
    for (const engine::MapMarker* marker : found.markers) {
        float x, y;
        bool inside;
        frame.Place(marker->GetTransform().Position(), x, y, inside);
        if (!inside)
            continue;
        const float size = std::max(3.0f, marker->size * scale);
        painter.Rect(Around(x, y, size, size), marker->color);
    }
    for (const engine::Waypoint* waypoint : found.waypoints) {
        float x, y;
        bool inside;
        frame.Place(waypoint->target.Get()->GetTransform().Position(), x, y, inside);
        ShadowedText(painter, "\u25c6", Around(x, y, 30 * scale, 30 * scale), 20 * scale,
                     waypoint->color);
    }
    // The player: in the middle, facing up.
    ShadowedText(painter, "\u25b2",
                 Around(frame.rect.x + frame.rect.width / 2, frame.rect.y + frame.rect.height / 2,
                        30 * scale, 30 * scale),
                 20 * scale, map.playerColor);
}

}  // namespace

void HudMarks::Draw(const engine::World& world, const engine::Camera& camera, Painter2D& painter,
                    const UiLayout& layout, int width, int height) {
    const Found found = Collect(world);
    for (const engine::Waypoint* waypoint : found.waypoints) {
        DrawWaypoint(*waypoint, camera, painter, layout.UniformScale(), width, height);
    }
    for (const engine::MiniMap* map : found.maps) DrawMap(*map, found, painter, layout);
}
