#include "engine/physics/PhysicsSync.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/ComponentCast.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

SceneObject* ObjectOf(Handle h) {
    return static_cast<SceneObject*>(HandleTable::Instance().Get(h));
}

}  // namespace

PhysicsSync::PhysicsSync(ColliderTable& table) : table(&table) {}

PhysicsSync::~PhysicsSync() {
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        if (!nodes[i].live)
            continue;
        if (SceneObject* object = ObjectOf(nodes[i].object)) {
            Transform& t = object->GetTransform();
            if (t.GetWatcher() == this)
                t.SetWatcher(nullptr, -1);
        }
    }
}

// --- what the components tell -------------------------------------------------

int PhysicsSync::AddCollider(Collider& collider) {
    const int entry = table->Add(collider);
    pending.push_back(entry);
    bodiesChanged = true;
    return entry;
}

void PhysicsSync::RemoveCollider(int entry) {
    ColliderTable::Entry& e = table->entries[entry];
    if (e.node >= 0) {
        std::vector<int>& on = nodes[e.node].entries;
        on.erase(std::find(on.begin(), on.end(), entry));
        --nodes[e.node].uses;
        Release(e.node);
    }
    table->Remove(entry);
    bodiesChanged = true;
}

void PhysicsSync::AddBody(Rigidbody& body) {
    table->AddBody(body);
    newBodies.push_back(body.GetHandle());
    bodiesChanged = true;
}

void PhysicsSync::RemoveBody(Rigidbody& body) {
    table->RemoveBody(body, orphans);
    bodiesChanged = true;
}

void PhysicsSync::TransformChanged(Transform& transform) {
    const int tag = transform.WatchTag();
    if (tag < 0 || tag >= static_cast<int>(nodes.size()))
        return;
    Node& n = nodes[tag];
    if (!n.live || n.queued || n.object != transform.Object().GetHandle())
        return;
    n.queued = true;
    changed.push_back(tag);
}

// --- catching up ------------------------------------------------------------------

void PhysicsSync::Sync() {
    for (int entry : pending) {
        const ColliderTable::Entry& e = table->entries[entry];
        if (e.collider && e.node < 0)
            Attach(entry);
    }
    pending.clear();
    for (Handle h : newBodies) {
        auto* body = static_cast<Rigidbody*>(HandleTable::Instance().Get(h));
        if (!body || body->pending.value.slot < 0)
            continue;
        const Transform& t = body->GetTransform();
        const int tag = t.WatchTag();
        if (t.GetWatcher() == this && tag >= 0 && tag < static_cast<int>(nodes.size()) &&
            nodes[tag].live) {
            FindBodies(tag);
        }
    }
    newBodies.clear();
    for (int entry : orphans) {
        const ColliderTable::Entry& e = table->entries[entry];
        if (e.collider && e.node >= 0)
            table->SetBody(entry, BodyAbove(*e.collider->Object()));
    }
    orphans.clear();
    for (size_t i = 0; i < changed.size(); ++i) Examine(changed[i]);
    changed.clear();
    if (bodiesChanged)
        RecountBodyDepths();
    for (int entry : dirtyEntries) {
        ColliderTable::Entry& e = table->entries[entry];
        if (!e.dirty)
            continue;
        e.dirty = false;
        if (e.collider)
            table->Refresh(entry);
    }
    dirtyEntries.clear();
}

uint32_t PhysicsSync::TeleportsOf(int entry) const {
    uint32_t sum = 0;
    for (int n = table->entries[entry].node; n >= 0; n = nodes[n].parentNode) {
        sum += nodes[n].teleports;
    }
    return sum;
}

PhysicsSync::Pose PhysicsSync::PoseOf(const Transform& t) {
    return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

bool PhysicsSync::SamePose(const Pose& a, const Pose& b) {
    // Bitwise, so a NaN stays the same NaN; inline, unlike memcmp.
    using Words = std::array<uint32_t, sizeof(Pose) / sizeof(uint32_t)>;
    return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
}

void PhysicsSync::MarkDirty(int entry) {
    ColliderTable::Entry& e = table->entries[entry];
    if (e.dirty)
        return;
    e.dirty = true;
    dirtyEntries.push_back(entry);
}

void PhysicsSync::MarkSubtree(int node) {
    walk.clear();
    walk.push_back(node);
    while (!walk.empty()) {
        const Node& n = nodes[walk.back()];
        walk.pop_back();
        for (int entry : n.entries) MarkDirty(entry);
        walk.insert(walk.end(), n.children.begin(), n.children.end());
    }
}

// A node whose transform changed: what really changed marks the colliders at
// and below it.
void PhysicsSync::Examine(int node) {
    if (!nodes[node].queued)
        return;  // a stale mention: the node was freed, or seen already
    nodes[node].queued = false;
    SceneObject* object = ObjectOf(nodes[node].object);
    if (!object || !nodes[node].live)
        return;
    bool moved = false;
    if (object->Parent() != nodes[node].parent) {
        Reparent(node, object->Parent());
        moved = true;
    }
    Node& n = nodes[node];
    const Transform& t = object->GetTransform();
    if (t.TeleportCount() != n.teleports) {
        n.teleports = t.TeleportCount();
        moved = true;
    }
    const Pose pose = PoseOf(t);
    if (!SamePose(pose, n.pose)) {
        n.pose = pose;
        moved = true;
    }
    if (moved)
        MarkSubtree(node);
}

// --- the nodes ------------------------------------------------------------------

void PhysicsSync::Attach(int entry) {
    SceneObject& object = *table->entries[entry].collider->Object();
    const int node = NodeFor(object);
    nodes[node].entries.push_back(entry);
    ++nodes[node].uses;
    table->entries[entry].node = node;
    table->SetBody(entry, BodyAbove(object));
    MarkDirty(entry);
}

int PhysicsSync::NodeFor(SceneObject& object) {
    Transform& t = object.GetTransform();
    if (t.GetWatcher() == this) {
        const int tag = t.WatchTag();
        if (tag >= 0 && tag < static_cast<int>(nodes.size()) && nodes[tag].live &&
            nodes[tag].object == object.GetHandle()) {
            return tag;
        }
    }
    int index;
    if (freeNodes.empty()) {
        index = static_cast<int>(nodes.size());
        nodes.emplace_back();
    } else {
        index = freeNodes.back();
        freeNodes.pop_back();
        nodes[index] = Node{};
    }
    Node& n = nodes[index];
    n.object = object.GetHandle();
    n.parent = object.Parent();
    n.pose = PoseOf(t);
    n.teleports = t.TeleportCount();
    n.live = true;
    t.SetWatcher(this, index);
    if (SceneObject* parent = object.Parent())
        Link(index, NodeFor(*parent));
    return index;
}

void PhysicsSync::Link(int node, int parentNode) {
    Node& parent = nodes[parentNode];
    nodes[node].parentNode = parentNode;
    nodes[node].childSlot = static_cast<int>(parent.children.size());
    parent.children.push_back(node);
    ++parent.uses;
}

// Out of its parent node; the parent goes too once nothing uses it.
void PhysicsSync::Unlink(int node) {
    const int parentNode = nodes[node].parentNode;
    if (parentNode < 0)
        return;
    Node& parent = nodes[parentNode];
    const int slot = nodes[node].childSlot;
    parent.children[slot] = parent.children.back();
    nodes[parent.children[slot]].childSlot = slot;
    parent.children.pop_back();
    --parent.uses;
    nodes[node].parentNode = -1;
    nodes[node].childSlot = -1;
    Release(parentNode);
}

void PhysicsSync::Release(int node) {
    if (nodes[node].uses > 0)
        return;
    Unlink(node);
    if (SceneObject* object = ObjectOf(nodes[node].object)) {
        Transform& t = object->GetTransform();
        if (t.GetWatcher() == this && t.WatchTag() == node)
            t.SetWatcher(nullptr, -1);
    }
    nodes[node] = Node{};
    freeNodes.push_back(node);
}

void PhysicsSync::Reparent(int node, SceneObject* parent) {
    // The new parent's nodes first, so that ancestors shared with the old way
    // stay watched with what was last seen of them.
    const int parentNode = parent ? NodeFor(*parent) : -1;
    ++nodes[node].uses;  // held while it moves
    Unlink(node);
    if (parentNode >= 0)
        Link(node, parentNode);
    --nodes[node].uses;
    nodes[node].parent = parent;
    FindBodies(node);
    bodiesChanged = true;
}

// --- bodies ---------------------------------------------------------------------

Rigidbody* PhysicsSync::BodyAt(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        auto* body = ComponentCast::To<Rigidbody>(c.get());
        if (body && body->pending.value.slot >= 0)
            return body;
    }
    return nullptr;
}

Rigidbody* PhysicsSync::BodyAbove(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (Rigidbody* body = BodyAt(*o))
            return body;
    }
    return nullptr;
}

void PhysicsSync::FindBodies(int node) {
    walk.clear();
    walk.push_back(node);
    while (!walk.empty()) {
        const Node& n = nodes[walk.back()];
        walk.pop_back();
        for (int entry : n.entries) {
            table->SetBody(entry, BodyAbove(*table->entries[entry].collider->Object()));
        }
        walk.insert(walk.end(), n.children.begin(), n.children.end());
    }
}

void PhysicsSync::RecountBodyDepths() {
    const std::vector<Rigidbody*>& bodies = table->bodies;
    bodyDepth.assign(bodies.size(), 0);
    nestedBodies = false;
    for (size_t b = 0; b < bodies.size(); ++b) {
        for (const SceneObject* o = bodies[b]->Object()->Parent(); o; o = o->Parent()) {
            ++bodyDepth[b];
            if (BodyAt(*o))
                nestedBodies = true;
        }
    }
    bodiesChanged = false;
}

}  // namespace engine
