// Spawning: deep copies of an object tree, with references inside the copy re-pointed to it.

#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

using HandleMap = std::vector<std::pair<Handle, Handle>>;

void Remap(Handle& handle, const HandleMap& map) {
    auto it = std::lower_bound(
        map.begin(), map.end(), handle.index,
        [](const auto& entry, uint32_t index) { return entry.first.index < index; });
    if (it != map.end() && it->first == handle)
        handle = it->second;
}

void RemapValue(void* value, const TypeDesc& type, const HandleMap& map) {
    switch (type.kind) {
        case FieldKind::Object:
            Remap(static_cast<ObjectRef*>(value)->handle, map);
            break;
        case FieldKind::Component:
            Remap(static_cast<Ref<Component>*>(value)->handle, map);
            break;
        case FieldKind::Template:
            Remap(static_cast<TemplateRef*>(value)->object.handle, map);
            break;
        case FieldKind::Binding:
            Remap(static_cast<Binding*>(value)->target, map);
            break;
        case FieldKind::List: {
            size_t n = type.listSize(value);
            for (size_t i = 0; i < n; ++i) RemapValue(type.listAt(value, i), *type.element, map);
            break;
        }
        case FieldKind::Struct:
            if (const StructInfo* info = TypeRegistry::FindStruct(type.cppType)) {
                for (const FieldInfo& f : info->fields) {
                    if (f.address)
                        RemapValue(f.address(value), *f.type, map);
                }
            }
            break;
        default:
            break;
    }
}

bool HoldsReferences(const TypeDesc& type) {
    switch (type.kind) {
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Template:
        case FieldKind::Binding:
        case FieldKind::Struct:
            return true;
        case FieldKind::List:
            return HoldsReferences(*type.element);
        default:
            return false;
    }
}

}  // namespace

SceneObject* World::Spawn(const SceneObject& source, SceneObject* parent) {
    return SpawnCopy(source, parent, std::nullopt);
}

SceneObject* World::Spawn(const SceneObject& source, Vector3 position, Quaternion rotation,
                          SceneObject* parent) {
    return SpawnCopy(source, parent, std::pair{position, rotation});
}

SceneObject* World::SpawnCopy(const SceneObject& source, SceneObject* parent,
                              const std::optional<std::pair<Vector3, Quaternion>>& pose) {
    std::vector<std::pair<Handle, Handle>> map;
    BeginBuild();
    // Copied at the root, then moved: under `parent` inside the source's own tree
    // the copy would be among the children being copied.
    SceneObject* copy = CopyTree(source, nullptr, map);
    if (parent)
        Reparent(*copy, parent, false);
    RemapReferences(*copy, map);
    if (pose) {
        copy->GetTransform().SetRotation(pose->second);
        copy->GetTransform().Teleport(pose->first);
    }
    EndBuild();
    return copy;
}

SceneObject* World::CopyTree(const SceneObject& source, SceneObject* parent,
                             std::vector<std::pair<Handle, Handle>>& map) {
    SceneObject* copy = CreateObject(source.name, parent);
    copy->tag = source.tag;
    copy->layer = source.layer;
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map.emplace_back(source.handle, copy->handle);
    if (!source.activeSelf)
        copy->SetActive(false);
    for (const auto& component : source.components) {
        const TypeInfo& type = component->Type();
        if (!type.clone) {
            ReportEngineError("spawn: " + type.name + " cannot be copied");
            continue;
        }
        std::unique_ptr<Component> clone = type.clone(*component);
        Component* raw = clone.get();
        AttachComponent(*copy, std::move(clone));
        map.emplace_back(component->handle, raw->handle);
    }
    for (SceneObject* child = source.firstChild; child; child = child->nextSibling) {
        CopyTree(*child, copy, map);
    }
    return copy;
}

void World::RemapReferences(SceneObject& copy, const std::vector<std::pair<Handle, Handle>>& map) {
    HandleMap sorted = map;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        for (const auto& c : o.components) {
            const TypeInfo& type = c->Type();
            for (const FieldInfo& f : type.fields) {
                if (f.address && HoldsReferences(*f.type)) {
                    RemapValue(f.address(type.self(c.get())), *f.type, sorted);
                }
            }
        }
        for (SceneObject* child = o.firstChild; child; child = child->nextSibling) visit(*child);
    };
    visit(copy);
}

}  // namespace engine
