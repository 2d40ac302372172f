#include "kit/character/PatrolRoute.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

size_t PatrolRoute::Stops() const {
    return points.empty() ? 1 : 2 * points.size();
}

engine::Vector3 PatrolRoute::Stop(size_t index) const {
    const engine::Vector3 post = GetTransform().Position();
    if (points.empty())
        return post;
    index %= Stops();
    // Out: 1..n are the points; back: n+1..2n-1 retrace them, and 0 is the post again.
    if (index == 0)
        return post;
    const size_t n = points.size();
    const size_t point = index <= n ? index - 1 : 2 * n - index - 1;
    return post + points[point];
}

PatrolRoute* PatrolRoute::At(engine::World& world, engine::Vector3 at, float reach) {
    PatrolRoute* nearest = nullptr;
    float best = reach;
    for (PatrolRoute* route : world.FindComponents<PatrolRoute>()) {
        const float d = engine::Vector3::Distance(route->GetTransform().Position(), at);
        if (d <= best) {
            nearest = route;
            best = d;
        }
    }
    return nearest;
}

void PatrolRoute::Register() {
    engine::TypeRegistry::Register<PatrolRoute>("PatrolRoute")
        .Field("points", &PatrolRoute::points)
        .Field("wait", &PatrolRoute::wait);
}
