/*
 * Turns C++ component types, structs, enums and statics into runtime entries that can be looked up
 * by name or type. Register fills in the factory, copy function, callback bits and enabled field,
 * then returns a Builder whose chained calls add the rest, wrapping member pointers and lambdas in
 * closures that cast back to T. A base type must be registered before a derived type names it in
 * Base, and Base belongs ahead of the derived type's own handlers. The templates only prepare
 * entries; the private Slot and Put functions store them.
 */
#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// A declaration is enough for the is_base_of test in Register, which needs the derived type to be
// complete but not the base.
class Behaviour;

/// The one table of types: every behaviour and engine component registers its
/// fields, handlers and message handlers once, and the same table serves scene
/// data, InvokeLater, SendMessage, control bindings and scenarios. Game statics
/// and their reset functions register here too.
class TypeRegistry {
  public:
    template <class T>
    class Builder;
    template <class T>
    class StructBuilder;

    /// Starts (or restarts) the registration of component type T under `name`.
    template <class T>
    static Builder<T> Register(std::string name);
    template <class T>
    static StructBuilder<T> RegisterStruct(std::string name);
    template <class T>
    static void RegisterEnum(std::string name,
                             std::vector<std::pair<std::string, int32_t>> members);
    template <class T>
    static void RegisterStatic(std::string qualifiedName, T* address);
    /// `reset` puts a table of statics back to its start values (scenario restarts, tests).
    static void RegisterReset(std::string name, std::function<void()> reset);
    static void ResetStatics();

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // T must already be registered. The assert checks this only in builds without NDEBUG.
    template <class T>
    static const TypeInfo& Of() {
        const TypeInfo* info = Find(typeid(T));
        assert(info && "component type used before its registration");
        return *info;
    }
    static const StructInfo* FindStruct(std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);
    static const StaticInfo* FindStatic(std::string_view qualifiedName);

    // Gives the name an id on first use, whereas FindMessageId only looks. Builder interns each
    // message name it registers.
    static uint32_t InternMessage(std::string_view messageName);
    static std::optional<uint32_t> FindMessageId(std::string_view messageName);

    /// Makes a component of a registered type.
    static std::unique_ptr<Component> Create(const TypeInfo& type);

  private:
    // Returns an entry already emptied of any earlier registration, with only the name and C++
    // type set.
    static TypeInfo& Slot(std::type_index type, std::string name);
    static StructInfo& StructSlot(std::type_index type, std::string name);
    static void PutEnum(std::type_index type, EnumInfo info);
    static void PutStatic(StaticInfo info);
};

namespace detail {

// Detects overrides at compile time. &T::Update has the type of the class that declares it, so it
// is void (Component::*)() only while no class between Component and T declares its own. An
// override inherited from an intermediate base therefore sets the bit too. The named functions
// must be accessible here and not overloaded.
template <class T>
uint32_t CallbackBitsOf() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        bits |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        bits |= kCallsLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>)
        bits |= kCallsGui;
    using TriggerFn = void (Component::*)(const TriggerEvent&);
    using ContactFn = void (Component::*)(const ContactEvent&);
    // The four physics callbacks share one bit, so overriding just OnTriggerExit is enough to set
    // it.
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnContactEnter), ContactFn>) {
        bits |= kCallsPhysics;
    }
    return bits;
}

// Decay drops const and references, so a handler taking const std::string& counts as Text. Other
// types, such as double, stop the build at the static_assert.
template <class A>
ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int32_t>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else {
        static_assert(std::is_same_v<D, std::string>, "handlers take bool, int, float or text");
        return ArgKind::Text;
    }
}

template <class A>
std::decay_t<A> ArgAs(const HandlerArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgAsBool(arg);
    else if constexpr (std::is_same_v<D, int32_t>)
        return ArgAsInt(arg);
    else if constexpr (std::is_same_v<D, float>)
        return ArgAsFloat(arg);
    else
        return ArgAsText(arg);
}

// An exact type match returns a reference into the message itself, without a copy. Numeric
// parameters also accept int32_t, float or double, converted into scratch, which must outlive the
// returned reference: a float 2.7 sent to an int32_t handler arrives as 2. Text gets no
// conversion, so a stored const char* does not match std::string and throws.
template <class A>
const std::decay_t<A>& MessageArgAs(const MessageArg& arg, std::decay_t<A>& scratch) {
    using D = std::decay_t<A>;
    if (const D* value = std::any_cast<D>(&arg))
        return *value;
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto* i = std::any_cast<int32_t>(&arg))
            return scratch = static_cast<D>(*i);
        if (auto* f = std::any_cast<float>(&arg))
            return scratch = static_cast<D>(*f);
        if (auto* d = std::any_cast<double>(&arg))
            return scratch = static_cast<D>(*d);
    }
    throw std::invalid_argument(arg.has_value() ? "message argument of the wrong type"
                                                : "message needs an argument");
}

}  // namespace detail

template <class T>
class TypeRegistry::Builder {
  public:
    explicit Builder(TypeInfo& info) : info(info) {}

    /// Takes over the fields, handlers and messages of an already registered base type.
    template <class B>
    Builder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The base entry is copied as it stands now; registering the base again later does not
        // update this type.
        const TypeInfo& base = Of<B>();
        info.base = &base;
        for (FieldInfo field : base.fields) {
            if (info.FindField(field.name))
                continue;  // "enabled"
            // The stored accessor expects a B*, but the owner arrives as a T* hidden in void*.
            // Casting back to T* first lets the compiler adjust the address: if B lies 16 bytes
            // into T, the inner accessor gets owner + 16.
            if (field.address) {
                field.address = [inner = field.address](void* owner) {
                    return inner(static_cast<B*>(static_cast<T*>(owner)));
                };
            }
            // Property fields and "enabled" set get and set as a pair, so testing get covers both.
            if (field.get) {
                field.get = [inner = field.get](const void* owner) {
                    return inner(static_cast<const B*>(static_cast<const T*>(owner)));
                };
                field.set = [inner = field.set](void* owner, const FieldScalar& v) {
                    inner(static_cast<B*>(static_cast<T*>(owner)), v);
                };
            }
            info.fields.push_back(std::move(field));
        }
        // Handlers take a Component& and cast it themselves, so they need no wrapping. A base
        // handler replaces one of the same name already added here, which is why Base must come
        // before the derived type's own Handler calls for those to win.
        for (const auto& [name, handler] : base.handlers) info.handlers[name] = handler;
        for (const auto& message : base.messages) info.messages.push_back(message);
        return *this;
    }

    // C is deduced separately from T because &T::x has the base's member type when x is inherited.
    template <class C, class F>
    Builder& Field(std::string name, F C::*member) {
        info.fields.push_back(
            {std::move(name), &TypeDescOf<F>(),
             [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }, nullptr,
             nullptr});
        return *this;
    }

    /// A field reached through a getter and setter (derived values, engine state).
    template <class V>
    Builder& Property(std::string name, std::function<V(const T&)> get,
                      std::function<void(T&, V)> set) {
        // With no address to point at, such a field is reached through get and set alone. The
        // value must already hold exactly V, as std::get throws on another alternative.
        info.fields.push_back(
            {std::move(name), &TypeDescOf<V>(), nullptr,
             [get](const void* owner) { return FieldScalar(get(*static_cast<const T*>(owner))); },
             [set](void* owner, const FieldScalar& v) {
                 set(*static_cast<T*>(owner), std::get<V>(v));
             }});
        return *this;
    }

    template <class C>
    Builder& Handler(std::string name, void (C::*method)()) {
        info.handlers[std::move(name)].noArg = [method](Component& c) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }

    template <class C, class A>
    Builder& Handler(std::string name, void (C::*method)(A)) {
        // Only the one-argument form is written, so registering a no-argument method under the
        // same name fills the other half of the same entry and both stay callable.
        HandlerInfo& h = info.handlers[std::move(name)];
        h.argKind = detail::ArgKindOf<A>();
        h.withArg = [method](Component& c, const HandlerArg& arg) {
            (static_cast<T&>(c).*method)(detail::ArgAs<A>(arg));
        };
        return *this;
    }

    /// A handler given as a lambda taking T& (private steps, sequences to start).
    Builder& Handler(std::string name, std::function<void(T&)> call) {
        info.handlers[std::move(name)].noArg = [call](Component& c) { call(static_cast<T&>(c)); };
        return *this;
    }

    template <class C>
    Builder& Message(std::string_view name, void (C::*method)()) {
        // The argument is ignored, so a sender may pass one or leave it out.
        PutMessage(name,
                   [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); });
        return *this;
    }

    template <class C, class A>
    Builder& Message(std::string_view name, void (C::*method)(A)) {
        // A fresh scratch for each call lives until the method returns, so a converted value
        // passed by reference stays valid throughout the call.
        PutMessage(name, [method](Component& c, const MessageArg& arg) {
            std::decay_t<A> scratch{};
            (static_cast<T&>(c).*method)(detail::MessageArgAs<A>(arg, scratch));
        });
        return *this;
    }

  private:
    // Replaces the handler in place when the id is present, for example one copied by Base.
    // FindMessage returns the first match, so an appended duplicate would never be reached.
    void PutMessage(std::string_view name, MessageHandler handler) {
        uint32_t id = InternMessage(name);
        for (auto& [existing, h] : info.messages) {
            if (existing == id) {
                h = std::move(handler);
                return;
            }
        }
        info.messages.emplace_back(id, std::move(handler));
    }

    // Refers to the registry's own heap entry, so chained calls write straight into the live table
    // and there is no final commit step.
    TypeInfo& info;
};

template <class T>
class TypeRegistry::StructBuilder {
  public:
    explicit StructBuilder(StructInfo& info) : info(info) {}

    template <class F>
    StructBuilder& Field(std::string name, F T::*member) {
        info.fields.push_back(
            {std::move(name), &TypeDescOf<F>(),
             [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }, nullptr,
             nullptr});
        return *this;
    }

  private:
    StructInfo& info;
};

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = Slot(typeid(T), std::move(name));
    info.isBehaviour = std::is_base_of_v<Behaviour, T>;
    info.callbacks = detail::CallbackBitsOf<T>();
    // Field accessors cast their void* straight to T*, so they need the pointer this returns. A
    // Component* passed as void* could be a different address when T has several bases.
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // Types that cannot be copied leave clone empty, so test it before calling. The cast is
    // unchecked: the component passed in must really be a T.
    if constexpr (std::is_copy_constructible_v<T>) {
        info.clone = [](const Component& c) {
            return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
        };
    }
    // Every component type has its enabled flag as a field.
    info.fields.push_back(
        {"enabled", &TypeDescOf<bool>(), nullptr,
         [](const void* owner) {
             // Goes from void* back to T* before converting to Component*, the reverse of what
             // self does.
             return FieldScalar(
                 static_cast<const Component*>(static_cast<const T*>(owner))->Enabled());
         },
         [](void* owner, const FieldScalar& v) {
             // Uses SetEnabled rather than an address, so a write from data takes the same path as
             // a call from code.
             static_cast<Component*>(static_cast<T*>(owner))->SetEnabled(std::get<bool>(v));
         }});
    return Builder<T>(info);
}

template <class T>
TypeRegistry::StructBuilder<T> TypeRegistry::RegisterStruct(std::string name) {
    return StructBuilder<T>(StructSlot(typeid(T), std::move(name)));
}

template <class T>
void TypeRegistry::RegisterEnum(std::string name,
                                std::vector<std::pair<std::string, int32_t>> members) {
    PutEnum(typeid(T), EnumInfo{std::move(name), std::move(members)});
}

template <class T>
void TypeRegistry::RegisterStatic(std::string qualifiedName, T* address) {
    // Only the address is kept, not a copy, so the variable must live as long as anything may look
    // it up.
    PutStatic(StaticInfo{std::move(qualifiedName), &TypeDescOf<T>(), address});
}

}  // namespace engine
