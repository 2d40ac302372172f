#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

/// A sentry's beat: the soldier who starts where it stands walks out to its points in turn
/// and back, waiting at each, until he knows of his enemy. The level's layout puts one on
/// the posts its guards come out from.
class PatrolRoute : public engine::Behaviour {
  public:
    /// The stops after the post itself, as offsets from the route's object (world axes).
    std::vector<engine::Vector3> points;
    /// Seconds spent at each stop.
    float wait = 3;

    /// Stop `index` of the walk out and back (0 is the post), in world space.
    engine::Vector3 Stop(size_t index) const;
    /// Stops in one round: out through the points and back to the post.
    size_t Stops() const;

    /// The route whose post is within `reach` of `at` (the nearest), if any.
    static PatrolRoute* At(engine::World& world, engine::Vector3 at, float reach);

    static void Register();
};
