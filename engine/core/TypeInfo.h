#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FieldType.h"
#include "engine/core/HandlerArg.h"

namespace engine {

class Component;

/// A handler callable by name: a no-argument form, a one-argument form, or both.
struct HandlerInfo {
    std::function<void(Component&)> noArg;
    std::function<void(Component&, const HandlerArg&)> withArg;
    ArgKind argKind = ArgKind::None;
};

using MessageHandler = std::function<void(Component&, const MessageArg&)>;

/// The registration of one component type: how to make and copy it, its
/// fields, its handlers by name and its message handlers by name.
struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    bool isBehaviour = false;
    uint32_t callbacks = 0;  // CallbackBits
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    void* (*self)(Component*) = nullptr;  // the component as its registered C++ type
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, HandlerInfo> handlers;
    std::vector<std::pair<uint32_t, MessageHandler>> messages;
    /// Kept by ComponentCast: whether this type casts to each C++ type asked so far.
    mutable std::vector<int8_t> castAnswers;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const HandlerInfo* FindHandler(std::string_view handlerName) const;
    const MessageHandler* FindMessage(uint32_t messageId) const {
        for (const auto& [id, handler] : messages) {
            if (id == messageId)
                return &handler;
        }
        return nullptr;
    }
    bool IsA(const TypeInfo& other) const;
};

/// A plain struct used inside fields (a level's objective list, ...).
struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

/// Names of an enumeration's members and their values.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> members;
};

/// A static game value reachable by its qualified name ("GlobalScripts.CurrLevelIndex").
struct StaticInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    void* address = nullptr;
};

}  // namespace engine
