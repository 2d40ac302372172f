#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// What a registered field holds, as scene data and scenarios see it.
enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Vector3,
    Quaternion,
    Color,
    Object,     // ObjectRef: "@Path"
    Component,  // Ref<T>: "@Path:Type"
    Template,   // TemplateRef: "@template:Id"
    Binding,    // a control binding {target, method, arg}
    Enum,
    Struct,
    List,
    Asset,  // a named asset (clip, sprite, ...): a text name in data
};

/// Describes a C++ field type to the loaders. Made by TypeDescOf<T>().
struct TypeDesc {
    FieldKind kind = FieldKind::Int;
    std::type_index cppType = typeid(void);  // referenced component, enum, struct or asset type
    const TypeDesc* element = nullptr;       // List
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t size) = nullptr;
    void* (*listAt)(void* list, size_t index) = nullptr;
    int32_t (*enumGet)(const void* value) = nullptr;
    void (*enumSet)(void* value, int32_t raw) = nullptr;
    bool (*assetSet)(void* value, const std::string& name) = nullptr;
    std::string (*assetName)(const void* value) = nullptr;
};

/// The value of a field reached through a getter/setter pair (a property).
using FieldScalar = std::variant<bool, int32_t, float, std::string, Vector3, Quaternion, Color>;

/// One field of a component or struct type. `address` gives the field inside
/// an owner (the owner pointer is of the registered C++ type); properties have
/// no address but a getter and setter.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* owner)> address;
    std::function<FieldScalar(const void* owner)> get;
    std::function<void(void* owner, const FieldScalar& value)> set;
};

/// An asset type: constructible from its name in the data.
template <class T>
concept NamedAsset = requires(T asset, const T& constAsset, const std::string& name) {
    { asset.AssignName(name) } -> std::same_as<bool>;
    { constAsset.AssetName() } -> std::convertible_to<std::string>;
};

template <class T>
struct IsVectorField : std::false_type {};
template <class E>
struct IsVectorField<std::vector<E>> : std::true_type {};
template <class T>
struct IsRefField : std::false_type {};
template <class C>
struct IsRefField<Ref<C>> : std::true_type {
    using Target = C;
};

template <class T>
const TypeDesc& TypeDescOf();

template <class T>
TypeDesc MakeTypeDesc() {
    TypeDesc d;
    if constexpr (std::is_same_v<T, bool>) {
        d.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        d.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        d.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        d.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<T, ObjectRef>) {
        d.kind = FieldKind::Object;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        d.kind = FieldKind::Template;
    } else if constexpr (std::is_same_v<T, Binding>) {
        d.kind = FieldKind::Binding;
    } else if constexpr (IsRefField<T>::value) {
        d.kind = FieldKind::Component;
        d.cppType = typeid(typename IsRefField<T>::Target);
    } else if constexpr (IsVectorField<T>::value) {
        using E = typename T::value_type;
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int32_t> for flags");
        d.kind = FieldKind::List;
        d.element = &TypeDescOf<E>();
        d.listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
        d.listResize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
        d.listAt = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else if constexpr (std::is_enum_v<T>) {
        d.kind = FieldKind::Enum;
        d.cppType = typeid(T);
        d.enumGet = [](const void* v) { return static_cast<int32_t>(*static_cast<const T*>(v)); };
        d.enumSet = [](void* v, int32_t raw) { *static_cast<T*>(v) = static_cast<T>(raw); };
    } else if constexpr (NamedAsset<T>) {
        d.kind = FieldKind::Asset;
        d.cppType = typeid(T);
        d.assetSet = [](void* v, const std::string& n) {
            return static_cast<T*>(v)->AssignName(n);
        };
        d.assetName = [](const void* v) {
            return std::string(static_cast<const T*>(v)->AssetName());
        };
    } else {
        static_assert(std::is_class_v<T>, "unsupported field type");
        d.kind = FieldKind::Struct;  // must be registered with TypeRegistry::RegisterStruct
        d.cppType = typeid(T);
    }
    return d;
}

template <class T>
const TypeDesc& TypeDescOf() {
    static const TypeDesc desc = MakeTypeDesc<T>();
    return desc;
}

const char* FieldKindName(FieldKind kind);

}  // namespace engine
