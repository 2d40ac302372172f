#include "engine/physics/PhysicsStep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/EngineErrors.h"
#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/PhysicsSync.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

using Entry = ColliderTable::Entry;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A new contact needs the shapes to meet; an old one lasts while they stay
// this close, so a body resting on the ground does not touch anew each step.
constexpr float kTouchSlop = 1e-4f;
constexpr float kKeepSlop = 0.02f;
constexpr float kFriction = 0.5f;
constexpr int kSolverPasses = 4;
constexpr float kStill = 1e-6f;
// Colliders that left their place in the grid are checked one by one; past
// this many in a step the grid is rebuilt first.
constexpr size_t kMovedBeforeStep = 8;
constexpr int kMaxTracks = 16;

uint64_t KeyOf(Handle h) {
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

Component* Resolve(Handle h) {
    return static_cast<Component*>(HandleTable::Instance().Get(h));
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
    float best = kInfinity;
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
    if (!crossed || (fromOutside && best == kInfinity))
        return false;
    if (best == kInfinity) {
        // Touching already where the sweep began: take the start.
        best = 0;
        normal = -dir;
        point = mover.center - motion;
    }
    fraction = best / length;
    return true;
}

}  // namespace

void PhysicsStep::Run(float dt, Vector3 gravity) {
    sync->Sync();
    CountTeleports();
    Integrate(dt, gravity);
    // A step asks the grid many times (every body, several passes): rebuild
    // it sooner than a lone ray cast would.
    table->RebuildGridIfStale(kMovedBeforeStep);
    StopFastBodies();
    PushOut();
    Detect();
    RecordStepPoses();
    Deliver();
}

// Teleports of each collider's object and its ancestors, as last seen by the
// sync: a change since the last step means the collider jumped. Only a
// collider refreshed since the last step can have jumped.
void PhysicsStep::CountTeleports() {
    for (int index : table->touched) {
        ColliderTable::Entry& e = table->entries[index];
        if (e.touched && e.collider)
            e.teleports = sync->TeleportsOf(index);
    }
}

// New world poses for all bodies from the poses before the step, written
// parents first, so a body under another body's object is not carried twice.
void PhysicsStep::Integrate(float dt, Vector3 gravity) {
    const std::vector<Rigidbody*>& bodies = table->bodies;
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
    if (sync->NestedBodies()) {
        const std::vector<int>& bodyDepth = sync->BodyDepth();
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
    if (sync->NestedBodies()) {
        sync->Sync();  // a moved body carries the colliders of the bodies under it
    } else {
        for (const Move& move : moves) table->RefreshBody(move.body);
    }
}

// A dynamic body that moved more than about half its size this step is
// taken back to the first static or kinematic solid it met on the way.
void PhysicsStep::StopFastBodies() {
    const std::vector<Entry>& entries = table->entries;
    const std::vector<Rigidbody*>& bodies = table->bodies;
    const std::vector<std::vector<int>>& bodyEntries = table->bodyEntries;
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
            table->Candidates(e.bounds.Union(e.bounds.Moved(-m)), scratch);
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
        table->RefreshBody(static_cast<int>(bi));
    }
}

// Dynamic bodies out of what they overlap: all the way out of static and
// kinematic solids, shared by inverse mass between two dynamic bodies. The
// speed into the contact goes, and friction takes some of the sliding.
void PhysicsStep::PushOut() {
    const std::vector<Entry>& entries = table->entries;
    const std::vector<Rigidbody*>& bodies = table->bodies;
    const std::vector<std::vector<int>>& bodyEntries = table->bodyEntries;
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
                table->Candidates(entries[ei].bounds, scratch);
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
                    table->RefreshBody(static_cast<int>(bi));
                    if (other)
                        table->RefreshBody(other->pending.value.slot);
                }
            }
        }
        if (!any)
            break;
    }
}

// Who may have started or stopped touching something: every body's and
// character's collider, and any other that moved since the last step. Motion
// since the last step: none for a new collider or after a teleport, and none
// for one not refreshed since (its motion was cleared when its pose was
// recorded).
void PhysicsStep::FindMovers() {
    std::vector<Entry>& entries = table->entries;
    movers.clear();
    for (int i : table->touched) {
        Entry& e = entries[i];
        if (!e.touched || !e.collider)
            continue;
        e.motion = e.hasStepPose && e.teleports == e.stepTeleports ? e.shape.center - e.stepCenter
                                                                   : Vector3::Zero();
        if (e.motion.SqrMagnitude() > kStill * kStill)
            movers.push_back(i);
    }
    for (const std::vector<int>& list : table->bodyEntries) {
        movers.insert(movers.end(), list.begin(), list.end());
    }
    const std::vector<int>& characters = table->Characters();
    movers.insert(movers.end(), characters.begin(), characters.end());
    // A moving body's collider is in two of the lists: look for its pairs once.
    std::sort(movers.begin(), movers.end());
    movers.erase(std::unique(movers.begin(), movers.end()), movers.end());
}

void PhysicsStep::Detect() {
    const std::vector<Entry>& entries = table->entries;
    FindMovers();
    candidatePairs.clear();
    for (int i : movers) {
        const Entry& e = entries[i];
        // Grown by the slop: a resting body's box only just meets the ground's.
        table->Candidates(e.bounds.Union(e.bounds.Moved(-e.motion)).Expanded(kKeepSlop), scratch);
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
            bool sweepB =
                (a->shape.kind == Shape::Kind::Box && b->shape.kind != Shape::Kind::Box) ||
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

// Only colliders refreshed since the last step have a new pose to record;
// their motion is spent.
void PhysicsStep::RecordStepPoses() {
    for (int index : table->touched) {
        Entry& e = table->entries[index];
        if (!e.touched || !e.collider)
            continue;
        e.touched = false;
        e.stepCenter = e.shape.center;
        e.stepTeleports = e.teleports;
        e.hasStepPose = true;
        e.motion = Vector3::Zero();
    }
    table->touched.clear();
}

// --- delivery --------------------------------------------------------------

void PhysicsStep::Deliver() {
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

void PhysicsStep::DeliverTo(SceneObject& object, EventKind kind, const void* event) {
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
