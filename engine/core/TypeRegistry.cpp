#include "engine/core/TypeRegistry.h"

#include <map>

namespace engine {
namespace {

// Finds string keys by a string_view without making a string of it first.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct RegistryState {
    std::map<std::type_index, std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> typesByName;
    std::map<std::type_index, std::unique_ptr<StructInfo>> structs;
    std::map<std::type_index, EnumInfo> enums;
    std::vector<std::unique_ptr<StaticInfo>> statics;
    std::unordered_map<std::string, StaticInfo*> staticsByName;
    std::vector<std::pair<std::string, std::function<void()>>> resets;
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> messageIds;
};

// A function-local static is built on the first call, so registrations that run during static
// initialization of other source files find the tables ready.
RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName)
            return &f;
    }
    return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handlerName) const {
    auto it = handlers.find(std::string(handlerName));
    return it == handlers.end() ? nullptr : &it->second;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // The walk starts at this type, so a type is its own IsA. Comparing addresses is enough
    // because each C++ type keeps a single TypeInfo.
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other)
            return true;
    }
    return false;
}

const FieldInfo* StructInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName)
            return &f;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Slot(std::type_index type, std::string name) {
    RegistryState& s = State();
    auto& slot = s.types[type];
    if (!slot)
        slot = std::make_unique<TypeInfo>();
    // The old name leaves the index before the entry is cleared; otherwise a type registered again
    // under a new name would still be found by the old one.
    if (!slot->name.empty())
        s.typesByName.erase(slot->name);
    // A repeated registration starts from a clean entry; components made
    // earlier keep pointing at the same TypeInfo.
    *slot = TypeInfo{};
    slot->name = std::move(name);
    slot->cppType = type;
    s.typesByName[slot->name] = slot.get();
    return *slot;
}

StructInfo& TypeRegistry::StructSlot(std::type_index type, std::string name) {
    auto& slot = State().structs[type];
    if (!slot)
        slot = std::make_unique<StructInfo>();
    *slot = StructInfo{std::move(name), {}};
    return *slot;
}

void TypeRegistry::PutEnum(std::type_index type, EnumInfo info) {
    State().enums[type] = std::move(info);
}

void TypeRegistry::PutStatic(StaticInfo info) {
    RegistryState& s = State();
    auto it = s.staticsByName.find(info.name);
    // A known name has its StaticInfo overwritten rather than replaced by a new object, so the
    // index and pointers from FindStatic stay good and then see the new type and address.
    if (it != s.staticsByName.end()) {
        *it->second = std::move(info);
        return;
    }
    s.statics.push_back(std::make_unique<StaticInfo>(std::move(info)));
    s.staticsByName[s.statics.back()->name] = s.statics.back().get();
}

void TypeRegistry::RegisterReset(std::string name, std::function<void()> reset) {
    // Registering a name again swaps the function but keeps its place in the order. The search is
    // linear, which also keeps the list in order of first registration.
    for (auto& [existing, fn] : State().resets) {
        if (existing == name) {
            fn = std::move(reset);
            return;
        }
    }
    State().resets.emplace_back(std::move(name), std::move(reset));
}

void TypeRegistry::ResetStatics() {
    // Runs in order of first registration. A reset must not register a new one, since growing the
    // vector would invalidate this loop.
    for (auto& [name, reset] : State().resets) reset();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = State().typesByName;
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& types = State().types;
    auto it = types.find(type);
    return it == types.end() ? nullptr : it->second.get();
}

const StructInfo* TypeRegistry::FindStruct(std::type_index type) {
    auto& structs = State().structs;
    auto it = structs.find(type);
    return it == structs.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    auto& enums = State().enums;
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

const StaticInfo* TypeRegistry::FindStatic(std::string_view qualifiedName) {
    auto& byName = State().staticsByName;
    auto it = byName.find(std::string(qualifiedName));
    return it == byName.end() ? nullptr : it->second;
}

uint32_t TypeRegistry::InternMessage(std::string_view messageName) {
    auto& ids = State().messageIds;
    // The id is worked out before the insertion, so the first name gets 1 and the second 2. A
    // known name ignores the computed id and returns the one it has; entries are never removed, so
    // ids are not reused.
    auto [it, added] =
        ids.try_emplace(std::string(messageName), static_cast<uint32_t>(ids.size() + 1));
    return it->second;
}

std::optional<uint32_t> TypeRegistry::FindMessageId(std::string_view messageName) {
    // Senders name their messages with the same few literals, frame after frame: the last
    // names found, by where their text lies, skip the hashing. Ids never change once made.
    struct Recent {
        const char* text = nullptr;
        std::string name;
        uint32_t id = 0;
    };
    thread_local Recent recent[8];
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(messageName.data()) >> 4) % 8];
    if (slot.text == messageName.data() && slot.name == messageName)
        return slot.id;
    auto& ids = State().messageIds;
    auto it = ids.find(messageName);
    if (it == ids.end())
        return std::nullopt;
    slot = {messageName.data(), it->first, it->second};
    return it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& type) {
    // Register leaves create empty for types that are not default constructible, so they end here
    // with an exception.
    if (!type.create)
        throw std::invalid_argument(type.name + " cannot be made from data");
    std::unique_ptr<Component> component = type.create();
    component->typeInfo = &type;  // walks, handlers and messages all go through it
    return component;
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Text:
            return "text";
        case FieldKind::Vector3:
            return "vector [x, y, z]";
        case FieldKind::Quaternion:
            return "rotation";
        case FieldKind::Color:
            return "colour [r, g, b, a]";
        case FieldKind::Object:
            return "object reference";
        case FieldKind::Component:
            return "component reference";
        case FieldKind::Template:
            return "template reference";
        case FieldKind::Binding:
            return "control binding";
        case FieldKind::Enum:
            return "enumeration";
        case FieldKind::Struct:
            return "object";
        case FieldKind::List:
            return "list";
        case FieldKind::Asset:
            return "asset name";
    }
    return "?";
}

}  // namespace engine
