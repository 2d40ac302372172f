#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "engine/core/EngineErrors.h"
#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {
namespace {

// The unit direction of a ray; false for a ray that cannot be cast.
bool RayDirection(Vector3 direction, float maxDistance, Vector3& dir) {
    const float length = direction.Magnitude();
    if (!(length > 1e-8f) || !(maxDistance >= 0))
        return false;
    dir = direction / length;
    return true;
}

PhysicsWorld* installed = nullptr;

// A new contact needs the shapes to meet; an old one lasts while they stay
// this close, so a body resting on the ground does not touch anew each step.
constexpr float kTouchSlop = 1e-4f;
constexpr float kKeepSlop = 0.02f;
constexpr float kFriction = 0.5f;
constexpr int kSolverPasses = 4;
constexpr float kStill = 1e-6f;
// Colliders that left their place in the grid are checked one by one; past
// this many the grid is rebuilt first.
constexpr size_t kMovedBeforeRebuild = 32;
constexpr size_t kMovedBeforeStep = 8;
// Bodies are filed in the grid with this much room, so one resting or
// rolling slowly does not leave its place every step.
constexpr float kBodyRoom = 0.1f;
constexpr int kMaxTracks = 16;

uint64_t KeyOf(Handle h) {
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

Component* Resolve(Handle h) {
    return static_cast<Component*>(HandleTable::Instance().Get(h));
}

bool Contains(const Aabb& outer, const Aabb& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

bool Dynamic(const Rigidbody* body) {
    return body && !body->isKinematic;
}

Vector3 Unfrozen(Vector3 v, const Rigidbody& b) {
    return {b.freezePositionX ? 0 : v.x, b.freezePositionY ? 0 : v.y, b.freezePositionZ ? 0 : v.z};
}

float Smallest(const Shape& s) {
    if (s.kind != Shape::Kind::Box)
        return s.radius;
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
}

struct Track {
    Vector3 point;
    float radius;
};

// A mover's sweep as swept spheres: a sphere itself, spheres along a
// capsule's core close enough to cover it, a box's bounding sphere.
int TracksOf(const Shape& s, Track* out) {
    switch (s.kind) {
        case Shape::Kind::Sphere:
            out[0] = {s.center, s.radius};
            return 1;
        case Shape::Kind::Box:
            out[0] = {s.center, s.BoundingRadius()};
            return 1;
        case Shape::Kind::Terrain:  // the ground does not move
            return 0;
        case Shape::Kind::Capsule: {
            if (s.halfSegment <= 0 || s.radius <= 0) {
                out[0] = {s.center, s.radius + s.halfSegment};
                return 1;
            }
            int n = std::clamp(static_cast<int>(std::ceil(2 * s.halfSegment / s.radius)) + 1, 2,
                               kMaxTracks);
            for (int i = 0; i < n; ++i) {
                float along = -s.halfSegment + 2 * s.halfSegment * i / (n - 1);
                out[i] = {s.center + s.axis * along, s.radius};
            }
            return n;
        }
    }
    return 0;
}

// Did `mover`, moving by `motion` up to where it is now, pass through
// `other`? The first touch on the way gives `point` and `normal` (from other
// towards the mover); `fraction` is how far along the way it came. With
// `fromOutside`, only a way that enters `other` counts: a body kicked along
// the ground it rests on has not hit the ground.
bool SweepHits(const Shape& mover, Vector3 motion, const Shape& other, Vector3& point,
               Vector3& normal, float& fraction, bool fromOutside = false) {
    float length = motion.Magnitude();
    if (length < kStill)
        return false;
    Vector3 dir = motion / length;
    Track tracks[kMaxTracks];
    int n = TracksOf(mover, tracks);
    bool crossed = false;
    float best = PhysicsWorld::kInfinity;
    for (int i = 0; i < n; ++i) {
        Vector3 end = tracks[i].point, start = end - motion;
        if (SegmentCoreDistance(start, end, other) > tracks[i].radius + other.radius)
            continue;
        crossed = true;
        RayShapeHit hit;
        if (RayShape(other, start, dir, length, hit, tracks[i].radius) && hit.distance < best) {
            best = hit.distance;
            normal = hit.normal;
            point = start + dir * hit.distance - hit.normal * tracks[i].radius;
        }
    }
    if (!crossed || (fromOutside && best == PhysicsWorld::kInfinity))
        return false;
    if (best == PhysicsWorld::kInfinity) {
        // Touching already where the sweep began: take the start.
        best = 0;
        normal = -dir;
        point = mover.center - motion;
    }
    fraction = best / length;
    return true;
}

}  // namespace

// --- installation ----------------------------------------------------------

PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (PhysicsWorld* existing = Find(world))
        return *existing;
    // The world's step function owns the physics, so it goes with the world,
    // after the world's own clear-up has unregistered every collider.
    std::shared_ptr<PhysicsWorld> physics(new PhysicsWorld(world));
    world.SetPhysicsStep([physics](double step) { physics->Step(step); });
    physics->AdoptLive();
    return *physics;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return installed && installed->world == &world ? installed : nullptr;
}

PhysicsWorld::PhysicsWorld(World& world) : world(&world) {
    installed = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : entries) {
        if (e.collider)
            e.collider->slot.value.index = -1;
    }
    for (Rigidbody* b : bodies) b->pending.value.slot = -1;
    if (installed == this)
        installed = nullptr;
}

void PhysicsWorld::AdoptLive() {
    world->ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.Components()) {
                if (!c->IsLive())
                    continue;
                if (auto* body = ComponentCast::To<Rigidbody>(c.get()))
                    AddBody(*body);
                if (auto* collider = ComponentCast::To<Collider>(c.get()))
                    AddCollider(*collider);
            }
        },
        false);
}

// --- registration ----------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.slot.value.index >= 0)
        return;
    int index;
    if (freeEntries.empty()) {
        index = static_cast<int>(entries.size());
        entries.emplace_back();
    } else {
        index = freeEntries.back();
        freeEntries.pop_back();
        entries[index] = Entry{};
    }
    entries[index].collider = &collider;
    entries[index].joined = ++joinCount;
    collider.slot.value.index = index;
    structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    int index = collider.slot.value.index;
    if (index < 0)
        return;
    entries[index] = Entry{};
    freeEntries.push_back(index);
    collider.slot.value.index = -1;
    structureDirty = true;
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    if (collider.slot.value.index >= 0)
        MarkDirty(collider.slot.value.index);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.pending.value.slot >= 0)
        return;
    body.pending.value.slot = static_cast<int>(bodies.size());
    bodies.push_back(&body);
    structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    int index = body.pending.value.slot;
    if (index < 0)
        return;
    bodies[index] = bodies.back();
    bodies[index]->pending.value.slot = index;
    bodies.pop_back();
    body.pending.value.slot = -1;
    structureDirty = true;
}

// --- keeping up with the scene ----------------------------------------------

void PhysicsWorld::MarkDirty(int entry) {
    Entry& e = entries[entry];
    if (e.dirty)
        return;
    e.dirty = true;
    dirtyEntries.push_back(entry);
}

void PhysicsWorld::Sync() {
    if (structureDirty)
        RebuildStructure();
    DetectChanges();
    if (structureDirty)
        RebuildStructure();  // a parent changed
    RecomputeDirty();
}

PhysicsWorld::Pose PhysicsWorld::PoseOf(const Transform& t) {
    return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

bool PhysicsWorld::SamePose(const Pose& a, const Pose& b) {
    // Bitwise, so a NaN stays the same NaN; inline, unlike memcmp.
    using Words = std::array<uint32_t, sizeof(Pose) / sizeof(uint32_t)>;
    return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
}

// Compares every watched object's parent and local pose with the ones last
// seen; a change marks the colliders at and below it. This is the price of
// queries seeing the scene as it is: the core tells nobody of a move.
// Teleport counts are read on every scan, a ray cast's too: the step that
// follows skips its own scan when nothing changed since, and must still see
// the jump.
void PhysicsWorld::DetectChanges() {
    // Nothing anywhere moved or changed parents since the last scan.
    const uint64_t changeCount = Transform::ChangeCount();
    if (changeCount == seenChangeCount && !nodes.empty())
        return;
    seenChangeCount = changeCount;
    const HandleTable& table = HandleTable::Instance();
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        Node& n = nodes[i];
        auto* object = static_cast<const SceneObject*>(table.Get(n.object));
        bool changed = n.parentNode >= 0 && nodeChanged[n.parentNode];
        if (!object) {
            // Gone (a parent left behind by a child that moved away).
            structureDirty = true;
            nodeChanged[i] = 1;
            continue;
        }
        if (object->Parent() != n.parent) {
            n.parent = object->Parent();
            structureDirty = true;
            changed = true;
        }
        const Transform& t = object->GetTransform();
        n.teleports = t.TeleportCount();
        Pose pose = PoseOf(t);
        if (!SamePose(pose, n.pose)) {
            n.pose = pose;
            changed = true;
        }
        nodeChanged[i] = changed;
        if (changed) {
            for (int e : nodeEntries[i]) {
                if (entries[e].collider)
                    MarkDirty(e);
            }
        }
    }
}

// The nodes again from the live colliders up, keeping what was last seen of
// objects already watched so that no move since is lost.
void PhysicsWorld::RebuildStructure() {
    std::unordered_map<const SceneObject*, Rigidbody*> bodyAt;
    for (Rigidbody* b : bodies) bodyAt.emplace(b->Object(), b);
    std::unordered_map<uint64_t, Node> before;
    for (const Node& n : nodes) before.emplace(KeyOf(n.object), n);
    std::unordered_map<uint64_t, int> nodeOf;
    nodes.clear();
    nodeEntries.clear();
    auto nodeFor = [&](auto&& self, SceneObject& object) -> int {
        uint64_t key = KeyOf(object.GetHandle());
        if (auto it = nodeOf.find(key); it != nodeOf.end())
            return it->second;
        SceneObject* parent = object.Parent();
        int parentNode = parent ? self(self, *parent) : -1;
        Node n;
        if (auto old = before.find(key); old != before.end()) {
            n = old->second;
        } else {
            n.object = object.GetHandle();
            n.parent = parent;
            n.pose = PoseOf(object.GetTransform());
            n.teleports = object.GetTransform().TeleportCount();
        }
        n.parentNode = parentNode;
        nodes.push_back(n);
        nodeEntries.emplace_back();
        int index = static_cast<int>(nodes.size()) - 1;
        nodeOf.emplace(key, index);
        return index;
    };
    bodyEntries.assign(bodies.size(), {});
    bodyDepth.assign(bodies.size(), 0);
    nestedBodies = false;
    for (size_t b = 0; b < bodies.size(); ++b) {
        for (const SceneObject* o = bodies[b]->Object()->Parent(); o; o = o->Parent()) {
            ++bodyDepth[b];
            if (bodyAt.count(o))
                nestedBodies = true;
        }
    }
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        Entry& e = entries[i];
        if (!e.collider)
            continue;
        SceneObject& object = *e.collider->Object();
        e.body = nullptr;
        for (const SceneObject* o = &object; o && !e.body; o = o->Parent()) {
            if (auto it = bodyAt.find(o); it != bodyAt.end())
                e.body = it->second;
        }
        if (e.body)
            bodyEntries[e.body->pending.value.slot].push_back(i);
        e.node = nodeFor(nodeFor, object);
        nodeEntries[e.node].push_back(i);
        if (e.fresh)
            MarkDirty(i);
    }
    nodeChanged.assign(nodes.size(), 0);
    structureDirty = false;
}

void PhysicsWorld::Refresh(int index) {
    Entry& e = entries[index];
    e.shape = e.collider->WorldShape();
    e.bounds = e.shape.Bounds();
    e.fresh = false;
    if (gridBuilt && !e.moved && !Contains(e.gridBounds, e.bounds)) {
        e.moved = true;
        movedSinceGrid.push_back(index);
    }
}

void PhysicsWorld::RecomputeDirty() {
    for (int index : dirtyEntries) {
        Entry& e = entries[index];
        e.dirty = false;
        if (e.collider)
            Refresh(index);
    }
    dirtyEntries.clear();
}

void PhysicsWorld::RefreshBody(int body) {
    for (int index : bodyEntries[body]) Refresh(index);
}

void PhysicsWorld::RebuildGrid() {
    std::vector<BroadPhase::Item> items;
    items.reserve(entries.size());
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        Entry& e = entries[i];
        e.moved = false;
        if (!e.collider)
            continue;
        e.gridBounds = e.body ? e.bounds.Expanded(kBodyRoom) : e.bounds;
        items.push_back({i, e.gridBounds});
    }
    grid.Build(items);
    movedSinceGrid.clear();
    gridBuilt = true;
}

void PhysicsWorld::RebuildGridIfStale(size_t movedLimit) {
    if (!gridBuilt || movedSinceGrid.size() > movedLimit)
        RebuildGrid();
}

void PhysicsWorld::PrepareQuery() {
    Sync();
    RebuildGridIfStale(std::max(kMovedBeforeRebuild, ColliderCount() / 8));
}

void PhysicsWorld::Candidates(const Aabb& box, std::vector<int>& out) {
    out.clear();
    ++stamp;
    auto visit = [&](int id) {
        Entry& e = entries[id];
        if (!e.collider || e.stamp == stamp)
            return;
        e.stamp = stamp;
        if (e.bounds.Overlaps(box))
            out.push_back(id);
    };
    // Moved ones first: their cells in the grid may be stale.
    for (int id : movedSinceGrid) visit(id);
    for (int id : grid.Large()) visit(id);
    grid.Query(box, visit);
}

// --- ray casts -------------------------------------------------------------

bool PhysicsWorld::Accepts(const Entry& e, uint32_t layerMask,
                           const RaycastOptions& options) const {
    const Collider& c = *e.collider;
    if (c.isTrigger && !options.includeTriggers)
        return false;
    const SceneObject* object = c.Object();
    int layer = object->Layer();
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u))
        return false;
    for (const SceneObject* ignored : options.ignore) {
        if (ignored && (object == ignored || object->IsDescendantOf(*ignored)))
            return false;
    }
    return true;
}

template <class Test>
void PhysicsWorld::ForEachRayCandidate(Vector3 origin, Vector3 dir, const float& reach,
                                       uint32_t layerMask, const RaycastOptions& options,
                                       Test test) {
    PrepareQuery();
    ++stamp;
    auto visit = [&](int id) {
        Entry& e = entries[id];
        if (!e.collider || e.stamp == stamp)
            return;
        e.stamp = stamp;
        if (Accepts(e, layerMask, options))
            test(id, e);
    };
    for (int id : movedSinceGrid) visit(id);
    for (int id : grid.Large()) visit(id);
    grid.Ray(origin, dir, reach, visit);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, const RaycastOptions& options) {
    Vector3 dir;
    if (!RayDirection(direction, maxDistance, dir))
        return false;
    float best = maxDistance;
    int found = -1;
    RayShapeHit nearest;
    // The walk stops at cells beyond the nearest hit so far.
    ForEachRayCandidate(origin, dir, best, layerMask, options, [&](int id, Entry& e) {
        RayShapeHit h;
        if (RayShape(e.shape, origin, dir, best, h)) {
            best = h.distance;
            nearest = h;
            found = id;
        }
    });
    if (found < 0)
        return false;
    hit.distance = nearest.distance;
    hit.normal = nearest.normal;
    hit.point = origin + dir * nearest.distance;
    hit.collider = entries[found].collider;
    hit.object = ObjectRef(hit.collider->Object());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 const RaycastOptions& options) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!RayDirection(direction, maxDistance, dir))
        return hits;
    ForEachRayCandidate(origin, dir, maxDistance, layerMask, options, [&](int, Entry& e) {
        RayShapeHit h;
        if (RayShape(e.shape, origin, dir, maxDistance, h)) {
            hits.push_back({origin + dir * h.distance, h.normal, h.distance, e.collider,
                            ObjectRef(e.collider->Object())});
        }
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

// --- the step --------------------------------------------------------------

void PhysicsWorld::Step(double fixedStep) {
    const float dt = static_cast<float>(fixedStep);
    ++steps;
    Sync();
    CountTeleports();
    Integrate(dt);
    // A step asks the grid many times (every body, several passes): rebuild
    // it sooner than a lone ray cast would.
    RebuildGridIfStale(kMovedBeforeStep);
    StopFastBodies();
    PushOut();
    Detect();
    RecordStepPoses();
    Deliver();
}

// New world poses for all bodies from the poses before the step, written
// parents first, so a body under another body's object is not carried twice.
// Teleports of each collider's object and its ancestors, as last seen by the
// sync: a change since the last step means the collider jumped.
void PhysicsWorld::CountTeleports() {
    for (Node& n : nodes) {
        n.teleportSum = n.teleports + (n.parentNode >= 0 ? nodes[n.parentNode].teleportSum : 0);
    }
    for (Entry& e : entries) {
        if (e.collider)
            e.teleports = nodes[e.node].teleportSum;
    }
}

void PhysicsWorld::Integrate(float dt) {
    constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
    moves.clear();
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        Rigidbody& b = *bodies[i];
        Rigidbody::Pending& pending = b.pending.value;
        const Transform& t = b.GetTransform();
        Move move{i, pending.position, pending.rotation};
        pending.position.reset();
        pending.rotation.reset();
        Vector3 acceleration = pending.acceleration;
        pending.acceleration = {};
        if (!b.isKinematic) {
            if (b.useGravity)
                acceleration += gravity;
            Vector3 v = (b.velocity + acceleration * dt) * (1.0f / (1.0f + b.Drag() * dt));
            b.velocity = v = Unfrozen(v, b);
            if (!move.position && v.SqrMagnitude() > 0)
                move.position = t.Position() + v * dt;
            Vector3 w = b.angularVelocity * (1.0f / (1.0f + b.AngularDrag() * dt));
            w = {b.freezeRotationX ? 0 : w.x, b.freezeRotationY ? 0 : w.y,
                 b.freezeRotationZ ? 0 : w.z};
            b.angularVelocity = w;
            float speed = w.Magnitude();
            if (speed > kStill) {
                Quaternion from = move.rotation ? *move.rotation : t.Rotation();
                move.rotation = Quaternion::AngleAxis(speed * dt * kDegrees, w / speed) * from;
            }
        }
        if (move.position || move.rotation)
            moves.push_back(move);
    }
    if (moves.empty())
        return;
    if (nestedBodies) {
        std::stable_sort(moves.begin(), moves.end(), [&](const Move& x, const Move& y) {
            return bodyDepth[x.body] < bodyDepth[y.body];
        });
    }
    for (const Move& move : moves) {
        Transform& t = bodies[move.body]->GetTransform();
        if (move.rotation)
            t.SetRotation(*move.rotation);
        if (move.position)
            t.SetPosition(*move.position);
    }
    if (nestedBodies) {
        Sync();  // a moved body carries the colliders of the bodies under it
    } else {
        for (const Move& move : moves) RefreshBody(move.body);
    }
}

// A dynamic body that moved more than about half its size this step is
// taken back to the first static or kinematic solid it met on the way.
void PhysicsWorld::StopFastBodies() {
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        Rigidbody& b = *bodies[bi];
        if (b.isKinematic)
            continue;
        float bestFraction = 1;
        Vector3 bestNormal, motion;
        for (int ei : bodyEntries[bi]) {
            const Entry& e = entries[ei];
            if (e.collider->isTrigger || !e.hasStepPose || e.teleports != e.stepTeleports) {
                continue;
            }
            Vector3 m = e.shape.center - e.stepCenter;
            if (m.Magnitude() <= 0.5f * Smallest(e.shape))
                continue;
            Candidates(e.bounds.Union(e.bounds.Moved(-m)), scratch);
            for (int oi : scratch) {
                const Entry& o = entries[oi];
                if (o.collider->isTrigger || o.body == &b || Dynamic(o.body))
                    continue;
                Vector3 point, normal;
                float fraction;
                if (!SweepHits(e.shape, m, o.shape, point, normal, fraction,
                               /*fromOutside=*/true)) {
                    continue;
                }
                // Grazing (sliding along the ground while gravity pulls) would end
                // barely inside: the push-out handles that.
                float depthAtEnd = -m.Dot(normal) * (1 - fraction);
                if (depthAtEnd > kKeepSlop && fraction < bestFraction) {
                    bestFraction = fraction;
                    bestNormal = normal;
                    motion = m;
                }
            }
        }
        if (bestFraction >= 1)
            continue;
        Transform& t = b.GetTransform();
        t.SetPosition(t.Position() - Unfrozen(motion * (1 - bestFraction), b));
        float into = b.velocity.Dot(bestNormal);
        if (into < 0)
            b.velocity = Unfrozen(b.velocity - bestNormal * into, b);
        RefreshBody(static_cast<int>(bi));
    }
}

// Dynamic bodies out of what they overlap: all the way out of static and
// kinematic solids, shared by inverse mass between two dynamic bodies. The
// speed into the contact goes, and friction takes some of the sliding.
void PhysicsWorld::PushOut() {
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        bool any = false;
        for (size_t bi = 0; bi < bodies.size(); ++bi) {
            Rigidbody& a = *bodies[bi];
            if (a.isKinematic)
                continue;
            for (size_t k = 0; k < bodyEntries[bi].size(); ++k) {
                int ei = bodyEntries[bi][k];
                if (entries[ei].collider->isTrigger)
                    continue;
                Candidates(entries[ei].bounds, scratch);
                for (int oi : scratch) {
                    const Entry& e = entries[ei];
                    const Entry& o = entries[oi];
                    if (oi == ei || o.collider->isTrigger || o.body == &a)
                        continue;
                    ShapeContact c = ContactBetween(e.shape, o.shape);
                    if (c.separation >= 0)
                        continue;
                    any = true;
                    Rigidbody* other = Dynamic(o.body) ? o.body : nullptr;
                    float invA = 1 / a.Mass(), invB = other ? 1 / other->Mass() : 0;
                    float share = invA / (invA + invB);
                    float depth = -c.separation;
                    Vector3 n = c.normal;
                    Transform& ta = a.GetTransform();
                    ta.SetPosition(ta.Position() + Unfrozen(n * (depth * share), a));
                    if (other) {
                        Transform& tb = other->GetTransform();
                        tb.SetPosition(tb.Position() - Unfrozen(n * (depth * (1 - share)), *other));
                    }
                    Vector3 vb = other ? other->velocity : Vector3::Zero();
                    Vector3 relative = a.velocity - vb;
                    float into = relative.Dot(n);
                    if (into < 0) {
                        float impulse = -into / (invA + invB);
                        Vector3 slide = relative - n * into;
                        float slideSpeed = slide.Magnitude();
                        Vector3 change = n * impulse;
                        if (slideSpeed > kStill) {
                            float friction =
                                std::min(slideSpeed / (invA + invB), kFriction * impulse);
                            change -= slide / slideSpeed * friction;
                        }
                        a.velocity = Unfrozen(a.velocity + change * invA, a);
                        if (other)
                            other->velocity = Unfrozen(other->velocity - change * invB, *other);
                    }
                    RefreshBody(static_cast<int>(bi));
                    if (other)
                        RefreshBody(other->pending.value.slot);
                }
            }
        }
        if (!any)
            break;
    }
}

void PhysicsWorld::Detect() {
    // Motion since the last step: none for a new collider or after a teleport.
    movers.clear();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        Entry& e = entries[i];
        if (!e.collider)
            continue;
        e.motion = e.hasStepPose && e.teleports == e.stepTeleports ? e.shape.center - e.stepCenter
                                                                   : Vector3::Zero();
        if (e.body || e.collider->characterBody || e.motion.SqrMagnitude() > kStill * kStill) {
            movers.push_back(i);
        }
    }
    candidatePairs.clear();
    for (int i : movers) {
        const Entry& e = entries[i];
        // Grown by the slop: a resting body's box only just meets the ground's.
        Candidates(e.bounds.Union(e.bounds.Moved(-e.motion)).Expanded(kKeepSlop), scratch);
        for (int j : scratch) {
            if (j != i)
                candidatePairs.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    std::sort(candidatePairs.begin(), candidatePairs.end());
    candidatePairs.erase(std::unique(candidatePairs.begin(), candidatePairs.end()),
                         candidatePairs.end());

    triggers.clear();
    contacts.clear();
    for (auto [i, j] : candidatePairs) {
        const Entry* a = &entries[i];
        const Entry* b = &entries[j];
        // A collider moving with another (the same body, or the same object
        // without one) never meets it.
        if (a->body ? a->body == b->body
                    : !b->body && a->collider->Object() == b->collider->Object()) {
            continue;
        }
        bool aTakesPart = a->body || a->collider->characterBody;
        bool bTakesPart = b->body || b->collider->characterBody;
        if (!aTakesPart && !bTakesPart)
            continue;
        bool trigger = a->collider->isTrigger || b->collider->isTrigger;
        // Contacts need a body on one side; a kinematic one counts (a checkpoint
        // with a kinematic body feels the player walk into it).
        if (!trigger && !a->body && !b->body)
            continue;

        if (a->joined > b->joined)
            std::swap(a, b);
        Pair pair;
        pair.a = a->collider->GetHandle();
        pair.b = b->collider->GetHandle();
        pair.keyLow = std::min(KeyOf(pair.a), KeyOf(pair.b));
        pair.keyHigh = std::max(KeyOf(pair.a), KeyOf(pair.b));
        pair.joinedA = a->joined;
        pair.joinedB = b->joined;
        pair.aBody = ObjectRef(a->body ? a->body->Object() : nullptr);
        pair.bBody = ObjectRef(b->body ? b->body->Object() : nullptr);
        const std::vector<Pair>& before = trigger ? triggerPairs : contactPairs;
        bool wasTouching = std::binary_search(before.begin(), before.end(), pair);

        ShapeContact c = ContactBetween(a->shape, b->shape);
        float slop = trigger ? 0 : wasTouching ? kKeepSlop : kTouchSlop;
        bool touching = c.separation <= slop;
        pair.point = c.point;
        pair.normal = c.normal;
        if (!touching && !wasTouching) {
            // Passed through since the last step? (A pair that touched then
            // and not now has simply parted.) The round one is swept, in the
            // other's frame.
            Vector3 relative = a->motion - b->motion;
            bool sweepB = (a->shape.kind == Shape::Kind::Box && b->shape.kind != Shape::Kind::Box) ||
                          a->shape.kind == Shape::Kind::Terrain;
            float fraction;
            if (sweepB) {
                touching =
                    SweepHits(b->shape, -relative, a->shape, pair.point, pair.normal, fraction);
                pair.normal = -pair.normal;
            } else {
                touching =
                    SweepHits(a->shape, relative, b->shape, pair.point, pair.normal, fraction);
            }
        }
        if (!touching)
            continue;
        (trigger ? triggers : contacts).push_back(pair);
    }
    std::sort(triggers.begin(), triggers.end());
    std::sort(contacts.begin(), contacts.end());

    // Enter, stay, exit, contact: the order the frame promises; within each,
    // pairs in the order their colliders joined.
    events.clear();
    auto emit = [&](EventKind kind, const std::vector<Pair>& from, const std::vector<Pair>& other,
                    bool inOther) {
        chosen.clear();
        for (const Pair& p : from) {
            if (std::binary_search(other.begin(), other.end(), p) == inOther)
                chosen.push_back(&p);
        }
        std::sort(chosen.begin(), chosen.end(), [](const Pair* x, const Pair* y) {
            return x->joinedA != y->joinedA ? x->joinedA < y->joinedA : x->joinedB < y->joinedB;
        });
        for (const Pair* p : chosen) {
            events.push_back({kind, *p, true});
            events.push_back({kind, *p, false});
        }
    };
    emit(EventKind::Enter, triggers, triggerPairs, false);
    emit(EventKind::Stay, triggers, triggerPairs, true);
    emit(EventKind::Exit, triggerPairs, triggers, false);
    emit(EventKind::Contact, contacts, contactPairs, false);
    triggerPairs.swap(triggers);
    contactPairs.swap(contacts);
}

void PhysicsWorld::RecordStepPoses() {
    for (Entry& e : entries) {
        if (!e.collider)
            continue;
        e.stepCenter = e.shape.center;
        e.stepTeleports = e.teleports;
        e.hasStepPose = true;
    }
}

// --- delivery --------------------------------------------------------------

void PhysicsWorld::Deliver() {
    // Callbacks may switch, move or destroy anything: work from the events
    // taken out (a step run from a callback has its own), and look every
    // collider and object up again by handle before each call.
    std::vector<Event> pending;
    pending.swap(delivered);  // the room of the last delivery
    pending.clear();
    pending.swap(events);
    for (const Event& ev : pending) {
        const Pair& p = ev.pair;
        Component* self = Resolve(ev.toA ? p.a : p.b);
        Component* other = Resolve(ev.toA ? p.b : p.a);
        // Only a live side hears; it hears of the other even when that was
        // disabled since (its exit follows), but never of a destroyed one.
        if (!self || !other || !self->IsLive())
            continue;
        ObjectRef otherBody = ev.toA ? p.bBody : p.aBody;
        ObjectRef selfBody = ev.toA ? p.aBody : p.bBody;
        Handle selfObject = self->Object()->GetHandle();
        ContactEvent contact;
        TriggerEvent trigger;
        const void* payload;
        if (ev.kind == EventKind::Contact) {
            contact.otherCollider = other;
            contact.otherObject = ObjectRef(other->Object());
            contact.otherBodyObject = otherBody;
            contact.point = p.point;
            contact.normal = ev.toA ? p.normal : -p.normal;
            payload = &contact;
        } else {
            trigger.otherCollider = other;
            trigger.otherObject = ObjectRef(other->Object());
            trigger.otherBodyObject = otherBody;
            payload = &trigger;
        }
        DeliverTo(*self->Object(), ev.kind, payload);
        SceneObject* bodyObject = selfBody.Get();
        auto* selfObjectNow = static_cast<SceneObject*>(HandleTable::Instance().Get(selfObject));
        if (bodyObject && bodyObject != selfObjectNow)
            DeliverTo(*bodyObject, ev.kind, payload);
    }
    pending.clear();
    delivered.swap(pending);
}

void PhysicsWorld::DeliverTo(SceneObject& object, EventKind kind, const void* event) {
    const Handle handle = object.GetHandle();
    const size_t count = object.Components().size();  // ones added by a callback wait
    for (size_t i = 0; i < count; ++i) {
        auto* o = static_cast<SceneObject*>(HandleTable::Instance().Get(handle));
        if (!o || i >= o->Components().size())
            return;
        Component* c = o->Components()[i].get();
        if (!(c->Type().callbacks & kCallsPhysics) || !c->IsLive())
            continue;
        const char* name = "trigger enter";
        try {
            switch (kind) {
                case EventKind::Enter:
                    c->OnTriggerEnter(*static_cast<const TriggerEvent*>(event));
                    break;
                case EventKind::Stay:
                    name = "trigger stay";
                    c->OnTriggerStay(*static_cast<const TriggerEvent*>(event));
                    break;
                case EventKind::Exit:
                    name = "trigger exit";
                    c->OnTriggerExit(*static_cast<const TriggerEvent*>(event));
                    break;
                case EventKind::Contact:
                    name = "contact enter";
                    c->OnContactEnter(*static_cast<const ContactEvent*>(event));
                    break;
            }
        } catch (...) {
            ReportCallbackError(std::current_exception(), c->Type().name, name);
        }
    }
}

}  // namespace engine
