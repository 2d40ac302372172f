#include "kit/character/CoverFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "kit/character/CoverPoint.h"
#include "kit/character/SightLine.h"

namespace {

// Degrees between two flat directions.
float TurnBetween(engine::Vector3 a, engine::Vector3 b) {
    a = a.Flat();
    b = b.Flat();
    const float lengths = a.Magnitude() * b.Magnitude();
    if (lengths < 1e-6f)
        return 0;
    const float cosine = std::clamp(a.Dot(b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

// The nearest to `near` of the free points that `fits`.
template <class Fits>
CoverPoint* Nearest(const CoverFinder::Query& query, engine::Vector3 near, Fits fits) {
    CoverPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (CoverPoint* point : query.world.FindComponents<CoverPoint>()) {
        if (!point->Enabled() || !point->FreeFor(query.soldier))
            continue;
        const engine::Vector3 at = point->GetTransform().Position();
        const float distance = engine::Vector3::FlatDistance(at, near);
        if (distance >= bestDistance || !fits(at))
            continue;
        best = point;
        bestDistance = distance;
    }
    return best;
}

}  // namespace

bool CoverFinder::Sees(const Query& query, engine::Vector3 from) {
    return SightLine::Clear(query.world, from + engine::Vector3::Up() * query.eyeHeight,
                            query.threatAim, query.mask, &query.soldier, &query.threat);
}

CoverPoint* CoverFinder::Hide(const Query& query, float reach) {
    const engine::Vector3 here = query.soldier.GetTransform().Position();
    const float apart = engine::Vector3::FlatDistance(here, query.threatAim);
    return Nearest(query, here, [&](engine::Vector3 at) {
        return engine::Vector3::FlatDistance(at, here) <= reach &&
               engine::Vector3::FlatDistance(at, query.threatAim) >= apart - kMaxCloser && !Sees(query, at);
    });
}

CoverPoint* CoverFinder::Flank(const Query& query, float reach, float minTurnDegrees) {
    const engine::Vector3 here = query.soldier.GetTransform().Position();
    const engine::Vector3 threatAt = query.threat.GetTransform().Position();
    // Nearest to the soldier among those round the threat: he walks the least.
    return Nearest(query, here, [&](engine::Vector3 at) {
        return engine::Vector3::FlatDistance(at, threatAt) <= reach &&
               TurnBetween(at - threatAt, here - threatAt) >= minTurnDegrees && Sees(query, at);
    });
}
