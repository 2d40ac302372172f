#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/RandomStream.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// What the pool remembers of one emitter: its particles may outlive it.
struct Record {
    Ref<ParticleEmitter> emitter;
    ParticleStyle style;
    Vector3 origin;
    size_t alive = 0;
    bool attached = false;
};

struct State {
    bool wanted = false;
    const World* world = nullptr;
    RandomStream random;  // its own: effects never shift the game's draws
    std::vector<Particle> particles;
    std::vector<Record> records;
    float density = 1;   // share of the particles emitted (the player's effects density)
    float thinCarry = 0;  // the fraction of a particle owed by the thinning so far
};

State& S() {
    static State state;
    return state;
}

Color ColorAt(const ParticleStyle& style, float t) {
    return t < 0.5f ? Color::Lerp(style.colorStart, style.colorMid, t * 2)
                    : Color::Lerp(style.colorMid, style.colorEnd, (t - 0.5f) * 2);
}

void Shade(Particle& p, const ParticleStyle& style) {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.size = style.sizeStart + (style.sizeEnd - style.sizeStart) * t;
    p.color = ColorAt(style, t);
}

// A direction within `coneDegrees` of `axis`, uniform over the cap of the sphere.
Vector3 InCone(RandomStream& random, const Quaternion& rotation, float coneDegrees) {
    const float cone = std::clamp(coneDegrees, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    const float cosMin = std::cos(cone);
    const float y = 1 - random.Value() * (1 - cosMin);
    const float around = random.Value() * 2 * std::numbers::pi_v<float>;
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return rotation * Vector3{r * std::cos(around), y, r * std::sin(around)};
}

Vector3 InSphere(RandomStream& random, float radius) {
    for (int tries = 0; tries < 8; ++tries) {
        Vector3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1)
            return v * radius;
    }
    return {};
}

void Integrate(State& s, float delta) {
    for (size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        Record& record = s.records[p.slot];
        const ParticleStyle& style = record.style;
        p.age += delta;
        bool dead = p.age >= p.lifetime;
        if (!style.worldSpace && !record.attached)
            dead = true;  // its emitter is gone
        if (!dead) {
            p.velocity.y -= style.gravity * delta;
            p.velocity = p.velocity / (1 + std::max(style.drag, 0.0f) * delta);
            const Vector3 step = p.velocity * delta;
            p.travelled += step.Magnitude();
            if (style.killDistance > 0 && p.travelled >= style.killDistance)
                dead = true;
            if (style.worldSpace) {
                p.position += step;
            } else {
                p.offset += step;
                p.position = record.origin + p.offset;
            }
        }
        if (dead) {
            --record.alive;
            p = s.particles.back();
            s.particles.pop_back();
            continue;
        }
        Shade(p, style);
        ++i;
    }
}

bool GroundBelow(const World& world, const SceneObject& object, Vector3 from, float range,
                 Vector3& ground) {
    PhysicsWorld* physics = PhysicsWorld::Find(world);
    if (!physics)
        return false;
    RaycastOptions options;
    options.includeTriggers = false;
    options.ignore.push_back(&object);
    RaycastHit hit;
    if (!physics->Raycast(from, {0, -1, 0}, range, 0xFFFFFFFFu, hit, options))
        return false;
    ground = hit.point;
    return true;
}

void EmitOne(State& s, ParticleEmitter& e, uint32_t slot, Vector3 origin,
             const Quaternion& rotation) {
    Record& record = s.records[slot];
    Particle p;
    p.slot = slot;
    p.lifetime =
        std::max(s.random.Range(e.lifetimeMin, std::max(e.lifetimeMin, e.lifetimeMax)), 1e-3f);
    const Vector3 start =
        e.shape == ParticleShape::Sphere ? InSphere(s.random, e.radius) : Vector3{};
    p.velocity = InCone(s.random, rotation, e.coneAngle) *
                 s.random.Range(e.speedMin, std::max(e.speedMin, e.speedMax));
    p.offset = origin - record.origin + start;
    p.position = origin + start;
    Shade(p, record.style);
    s.particles.push_back(p);
    ++record.alive;
}

// Below full density, fewer particles, spread evenly over the emissions (no random draw).
int32_t Thinned(State& s, int32_t count) {
    if (s.density >= 1 || count <= 0)
        return count;
    s.thinCarry += static_cast<float>(count) * s.density;
    const auto kept = static_cast<int32_t>(s.thinCarry);
    s.thinCarry -= static_cast<float>(kept);
    return kept;
}

void Emit(State& s, World& world, float delta) {
    for (uint32_t slot = 0; slot < s.records.size(); ++slot) {
        Record& record = s.records[slot];
        if (!record.attached)
            continue;
        ParticleEmitter* e = record.emitter.Get();
        if (!e || !e->IsLive()) {
            record.attached = false;  // reused once its particles are gone
            continue;
        }
        const Transform& t = e->GetTransform();
        record.style = e->style;
        record.origin = t.Position();
        if (!e->IsPlaying())
            continue;
        int32_t count = Thinned(s, e->Advance(delta));
        Vector3 origin = record.origin;
        if (count > 0 && e->groundRange > 0 &&
            !GroundBelow(world, *e->Object(), origin, e->groundRange, origin))
            count = 0;
        const auto cap = static_cast<size_t>(std::max(e->maxParticles, 0));
        for (int32_t k = 0; k < count; ++k) {
            if (record.alive >= cap || s.particles.size() >= ParticleSystem::kCapacity)
                break;
            EmitOne(s, *e, slot, origin, t.Rotation());
        }
    }
}

}  // namespace

void ParticleSystem::SetWanted(bool wanted) {
    S().wanted = wanted;
    if (!wanted)
        Clear();
}

bool ParticleSystem::Wanted() {
    return S().wanted;
}

void ParticleSystem::Seed(uint64_t seed) {
    S().random.Seed(seed);
}

void ParticleSystem::Step(World& world, float delta) {
    State& s = S();
    if (!s.wanted)
        return;
    if (s.world != &world) {
        // A new world: its emitters attach afresh, the old world's particles go.
        s.particles.clear();
        std::vector<Record> kept;
        for (Record& r : s.records) {
            ParticleEmitter* e = r.emitter.Get();
            if (r.attached && e && e->Object() && &e->Object()->GetWorld() == &world)
                kept.push_back(r);
        }
        s.records.clear();
        for (Record& r : kept) {
            r.alive = 0;
            r.emitter->slot = static_cast<int32_t>(s.records.size());
            s.records.push_back(r);
        }
        s.world = &world;
    }
    if (!(delta > 0))
        return;  // a paused game holds every particle where it is
    Integrate(s, delta);
    Emit(s, world, delta);
}

const std::vector<Particle>& ParticleSystem::Particles() {
    return S().particles;
}

const ParticleStyle& ParticleSystem::StyleOf(const Particle& particle) {
    return S().records[particle.slot].style;
}

size_t ParticleSystem::CountOf(const ParticleEmitter& emitter) {
    const State& s = S();
    if (emitter.slot < 0 || static_cast<size_t>(emitter.slot) >= s.records.size())
        return 0;
    const Record& record = s.records[static_cast<size_t>(emitter.slot)];
    return record.emitter.Get() == &emitter ? record.alive : 0;
}

void ParticleSystem::Clear() {
    State& s = S();
    for (Record& r : s.records) {
        if (ParticleEmitter* e = r.emitter.Get())
            e->slot = -1;
    }
    s.particles.clear();
    s.records.clear();
    s.world = nullptr;
}

void ParticleSystem::SetDensity(float density) {
    S().density = std::clamp(density, 0.0f, 1.0f);
}

float ParticleSystem::Density() {
    return S().density;
}

void ParticleSystem::ResetForTests() {
    Clear();
    S().wanted = false;
    S().density = 1;
    S().thinCarry = 0;
    S().random.Seed(0);
}

void ParticleSystem::Attach(ParticleEmitter& emitter) {
    State& s = S();
    if (emitter.slot >= 0 && static_cast<size_t>(emitter.slot) < s.records.size() &&
        s.records[static_cast<size_t>(emitter.slot)].emitter.Get() == &emitter) {
        s.records[static_cast<size_t>(emitter.slot)].attached = true;
        return;
    }
    Record record;
    record.emitter = Ref<ParticleEmitter>(&emitter);
    record.style = emitter.style;
    record.origin = emitter.GetTransform().Position();
    record.attached = true;
    // A record whose emitter went and whose particles have all died is taken again.
    for (size_t slot = 0; slot < s.records.size(); ++slot) {
        Record& old = s.records[slot];
        if (!old.attached && old.alive == 0) {
            if (ParticleEmitter* previous = old.emitter.Get();
                previous && previous->slot == static_cast<int32_t>(slot))
                previous->slot = -1;
            old = record;
            emitter.slot = static_cast<int32_t>(slot);
            return;
        }
    }
    emitter.slot = static_cast<int32_t>(s.records.size());
    s.records.push_back(record);
}

void ParticleSystem::Detach(ParticleEmitter& emitter) {
    State& s = S();
    if (emitter.slot >= 0 && static_cast<size_t>(emitter.slot) < s.records.size())
        s.records[static_cast<size_t>(emitter.slot)].attached = false;
}

}  // namespace engine
