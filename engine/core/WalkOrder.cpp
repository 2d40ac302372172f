#include "engine/core/WalkOrder.h"

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// Keys of a relabelled scene lie this far apart, and a subtree that enters between two
// neighbours takes at most this step a key: appends after one spot run 2^16 deep before
// a relabel, and 2^28 objects fit.
constexpr uint64_t kRelabelSpacing = uint64_t{1} << 36;
constexpr uint64_t kMaxStep = uint64_t{1} << 20;
// More subtrees than this to place at once, and relabelling the scene costs less than
// finding each one's neighbours.
constexpr size_t kFewRoots = 16;

SceneObject* LastDescendant(SceneObject* o) {
    while (o->LastChild()) o = o->LastChild();
    return o;
}

// The object before `o` in depth-first order, or null for the first root.
SceneObject* Before(SceneObject* o) {
    return o->PrevSibling() ? LastDescendant(o->PrevSibling()) : o->Parent();
}

// The first object after `o`'s subtree in depth-first order, or null.
SceneObject* AfterSubtree(SceneObject* o) {
    for (; o; o = o->Parent()) {
        if (o->NextSibling())
            return o->NextSibling();
    }
    return nullptr;
}

template <class Visit>
void ForSubtree(SceneObject& root, Visit&& visit) {
    visit(root);
    for (SceneObject* child = root.FirstChild(); child; child = child->NextSibling())
        ForSubtree(*child, visit);
}

size_t SubtreeSize(SceneObject& root) {
    size_t size = 0;
    ForSubtree(root, [&](SceneObject&) { ++size; });
    return size;
}

}  // namespace

// In the scene (not destroyed, not under a template) and not inside another subtree
// waiting to be placed, which places it with itself.
bool WalkOrder::PlacesOnItsOwn(const SceneObject& o) {
    if (!o.InScene())
        return false;
    for (const SceneObject* up = o.Parent(); up; up = up->Parent()) {
        if (up->IsTemplate() || up->orderWaiting)
            return false;
    }
    return !o.IsTemplate();
}

void WalkOrder::Placed(SceneObject& root) {
    placed.push_back(root.GetHandle());
}

void WalkOrder::Attached(Component& component) {
    attached.push_back(component.GetHandle());
}

void WalkOrder::Removing(SceneObject& root) {
    Unplace(root);
}

void WalkOrder::Unplace(SceneObject& root) {
    ForSubtree(root, [&](SceneObject& o) {
        for (const auto& c : o.Components()) Leave(*c);
        o.orderPlaced = false;
    });
}

void WalkOrder::Apply(SceneObject* firstRoot) {
    if (placed.empty() && attached.empty())
        return;
    std::vector<SceneObject*> waiting;
    for (Handle h : placed) {
        auto* o = static_cast<SceneObject*>(HandleTable::Instance().Get(h));
        if (o && !o->orderWaiting) {
            o->orderWaiting = true;
            waiting.push_back(o);
        }
    }
    std::vector<SceneObject*> roots;
    for (SceneObject* o : waiting) {
        if (PlacesOnItsOwn(*o))
            roots.push_back(o);
    }
    for (SceneObject* o : waiting) o->orderWaiting = false;
    // Out first, all of them: a neighbour's key counts only once it is where it belongs.
    for (SceneObject* root : roots) Unplace(*root);
    if (roots.size() > kFewRoots) {
        Relabel(firstRoot);  // a scene load or a batch of spawns: one walk places them all
    } else {
        for (SceneObject* root : roots) {
            if (!root->orderPlaced)
                PlaceKeys(*root, firstRoot);
        }
    }
    for (SceneObject* root : roots) {
        ForSubtree(*root, [&](SceneObject& o) {
            for (const auto& c : o.Components()) Enter(*c);
        });
    }
    for (Handle h : attached) {
        auto* c = static_cast<Component*>(HandleTable::Instance().Get(h));
        if (c && !c->ordered && c->Object() && c->Object()->orderPlaced)
            Enter(*c);
    }
    placed.clear();
    attached.clear();
}

void WalkOrder::PlaceKeys(SceneObject& root, SceneObject* firstRoot) {
    SceneObject* before = Before(&root);
    while (before && !before->orderPlaced) before = Before(before);
    SceneObject* after = AfterSubtree(&root);
    // What is not placed waits whole, subtree and all: step over it.
    while (after && !after->orderPlaced) after = AfterSubtree(after);
    const uint64_t low = before ? before->orderKey : 0;
    const uint64_t high = after ? after->orderKey : std::numeric_limits<uint64_t>::max();
    const uint64_t count = SubtreeSize(root);
    uint64_t step = (high - low) / (count + 1);
    if (step == 0) {
        Relabel(firstRoot);
        return;
    }
    if (step > kMaxStep)
        step = kMaxStep;
    uint64_t key = low;
    ForSubtree(root, [&](SceneObject& o) {
        key += step;
        o.orderKey = key;
        o.orderPlaced = true;
    });
}

void WalkOrder::Relabel(SceneObject* firstRoot) {
    // Keys keep their order, so the lists stay sorted; what waits gets its keys too.
    uint64_t key = 0;
    for (SceneObject* root = firstRoot; root; root = root->NextSibling()) {
        ForSubtree(*root, [&](SceneObject& o) {
            key += kRelabelSpacing;
            o.orderKey = key;
            o.orderPlaced = true;
        });
    }
}

void WalkOrder::Enter(Component& component) {
    if (component.ordered)
        return;
    component.ordered = true;
    ForListsOf(component, [&](ComponentList& list) { list.Insert(&component); });
}

void WalkOrder::Leave(Component& component) {
    if (!component.ordered)
        return;
    component.ordered = false;
    ForListsOf(component, [&](ComponentList& list) { list.Remove(&component); });
}

template <class Visit>
void WalkOrder::ForListsOf(const Component& component, Visit&& visit) {
    const uint32_t bits = component.TypeIfKnown() ? component.TypeIfKnown()->callbacks : 0;
    if (bits & kCallsUpdate)
        visit(updates);
    if (bits & kCallsLateUpdate)
        visit(lateUpdates);
    if (bits & kCallsGui)
        visit(guis);
}

void WalkOrder::Clear() {
    updates.Clear();
    lateUpdates.Clear();
    guis.Clear();
    placed.clear();
    attached.clear();
}

const ComponentList& WalkOrder::List(uint32_t callbackBit) const {
    return callbackBit == kCallsUpdate       ? updates
           : callbackBit == kCallsLateUpdate ? lateUpdates
                                             : guis;
}

}  // namespace engine
