/*
 * Converts reflected values to JSON and back, driven by type descriptions instead of code per
 * class. Reading makes two passes with the same converter: the first checks without a target
 * address, the second writes, so an error found by the first leaves the target as it was. Value
 * and Field call each other to walk structs and lists, and each level puts its position in front
 * of an error coming up. References are text in JSON and handles in memory: the caller's resolver
 * turns text into a handle, and the path writers turn a handle back into text.
 */
#include "engine/data/FieldJson.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ReferencePath.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Error = std::optional<std::string>;
constexpr auto Quote = &JsonFile::Quote;

// Puts an outer position in front of an inner error. An error starting with a slash already has a
// position, so "/points" and "/0: expected a number" join to "/points/0: expected a number". Any
// other error is a bare message and gets a colon first.
std::string Nested(const std::string& sub, const std::string& error) {
    return error.starts_with('/') ? sub + error : sub + ": " + error;
}

std::string Got(const std::string& expected, const json& value) {
    return "expected " + expected + ", got " + JsonFile::Describe(value);
}

// "engine::AudioClip" -> "AudioClip", for messages about assets.
std::string ShortTypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, which is why the deleter is std::free. If it
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Takes whole numbers in the int32 range, however the JSON stores them: 3.0 gives 3, while 3.5 and
// 3000000000 give nothing. Nothing is rounded or clamped.
std::optional<int32_t> IntOf(const json& value) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // is_number_integer is also true for unsigned values, so they are handled first. Read as
    // int64, a value above that type's maximum would turn negative and mislead the range test.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(kMax))
            return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (value.is_number_integer()) {
        auto i = value.get<int64_t>();
        if (i < kMin || i > kMax)
            return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // NaN fails the floor comparison because it is unequal to itself, and infinities fail the
        // range test, so the cast below stays in range.
        if (std::floor(d) != d || d < kMin || d > kMax)
            return std::nullopt;
        return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

std::optional<float> FloatOf(const json& value) {
    if (!value.is_number())
        return std::nullopt;
    double d = value.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(d);
}

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
json FloatJson(float value) {
    char buffer[32];
    // to_chars writes no terminator, so one is added for strtod; the shortest form of a float is
    // far below 32 characters, which leaves room for it. Cast straight to double, 0.1f would print
    // as 0.10000000149011612.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// Fills out[0..count) from an array of `minCount` to `maxCount` numbers.
Error NumbersOf(const json& value, size_t minCount, size_t maxCount, const std::string& form,
                float* out, size_t& count) {
    // `out` must have room for maxCount floats. Slots beyond the given numbers keep the caller's
    // values, which is how a color without alpha keeps its preset 1, and `count` is set only on
    // success.
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        return Got(form, value);
    }
    for (size_t i = 0; i < value.size(); ++i) {
        std::optional<float> f = FloatOf(value[i]);
        if (!f)
            return Nested("/" + std::to_string(i), Got("a number", value[i]));
        out[i] = *f;
    }
    count = value.size();
    return std::nullopt;
}

// The JSON's own number form picks the alternative: 2 becomes an int and 2.0 a float. An integer
// outside int32 is refused, not turned into a float. Null gives the empty argument, lists and
// objects give nothing.
std::optional<HandlerArg> ArgOf(const json& value) {
    if (value.is_null())
        return HandlerArg{};
    if (value.is_boolean())
        return HandlerArg{value.get<bool>()};
    if (value.is_number_integer()) {
        if (auto i = IntOf(value))
            return HandlerArg{*i};
        return std::nullopt;
    }
    if (value.is_number_float()) {
        if (auto f = FloatOf(value))
            return HandlerArg{*f};
        return std::nullopt;
    }
    if (value.is_string())
        return HandlerArg{value.get<std::string>()};
    return std::nullopt;
}

// The case numbers follow the order of the alternatives in HandlerArg, and std::get throws if the
// two stop agreeing. A new alternative needs a case here, or it is written as null.
json ArgJson(const HandlerArg& arg) {
    switch (arg.index()) {
        case 1:
            return std::get<bool>(arg);
        case 2:
            return std::get<int32_t>(arg);
        case 3:
            return FloatJson(std::get<float>(arg));
        case 4:
            return std::get<std::string>(arg);
        default:
            return nullptr;
    }
}

// Whether a handler taking `kind` accepts `arg` (numbers convert between int and float).
Error CheckArgKind(ArgKind kind, const HandlerArg& arg) {
    // The ArgAs functions are called only for the exception they throw when the argument does not
    // convert; the results are dropped and the exception's text becomes the error. Kind None
    // accepts every argument.
    try {
        switch (kind) {
            case ArgKind::Bool:
                ArgAsBool(arg);
                break;
            case ArgKind::Int:
                ArgAsInt(arg);
                break;
            case ArgKind::Float:
                ArgAsFloat(arg);
                break;
            case ArgKind::Text:
                ArgAsText(arg);
                break;
            case ArgKind::None:
                break;
        }
    } catch (const std::invalid_argument& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// The active alternative must match the kind: Field passes its address to Value, which writes
// through an untyped pointer, so a mismatch would write one type over another. Kinds without a
// case cannot be used for fields that go through a setter.
std::optional<FieldScalar> ScalarOfKind(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return FieldScalar{false};
        case FieldKind::Int:
            return FieldScalar{int32_t{0}};
        case FieldKind::Float:
            return FieldScalar{0.0f};
        case FieldKind::Text:
            return FieldScalar{std::string()};
        case FieldKind::Vector3:
            return FieldScalar{Vector3{}};
        case FieldKind::Quaternion:
            return FieldScalar{Quaternion{}};
        case FieldKind::Color:
            return FieldScalar{Color{}};
        default:
            return std::nullopt;
    }
}

json ScalarJson(const FieldScalar& scalar) {
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            return FieldJson::Write(TypeDescOf<T>(), &value);
        },
        scalar);
}

// --- writing references back as paths ----------------------------------------

std::string ObjectPathOf(const SceneObject& object) {
    const SceneObject* root = &object;
    while (root->Parent()) root = root->Parent();
    std::string path = object.Path();
    // The template id takes the place of the root's name at the front of the path. With a root
    // named Enemy and the id foe, the first five characters are cut and "template:foe" goes there
    // instead.
    if (root->IsTemplate()) {
        // A template made without an id is written under its root's name.
        std::optional<std::string> id = root->GetWorld().TemplateIdOf(*root);
        path = "template:" + id.value_or(root->Name()) + path.substr(root->Name().size());
    }
    return "@" + path;
}

// The index counts earlier components on the owner that are of this type or derived from it, so
// the second of two Light components ends in ":Light[1]" and the first has no index. The owner is
// used unchecked, so ComponentJson tests for it first.
std::string ComponentPathOf(const Component& component) {
    const SceneObject* owner = component.Object();
    std::string text = ObjectPathOf(*owner) + ":" + component.Type().name;
    size_t index = 0;
    for (const auto& c : owner->Components()) {
        if (c.get() == &component)
            break;
        if (c->Type().IsA(component.Type()))
            ++index;
    }
    if (index > 0)
        text += "[" + std::to_string(index) + "]";
    return text;
}

json ObjectJson(Handle handle) {
    auto* object = static_cast<SceneObject*>(HandleTable::Instance().Get(handle));
    return object ? json(ObjectPathOf(*object)) : json(nullptr);
}

json ComponentJson(Handle handle) {
    auto* component = static_cast<Component*>(HandleTable::Instance().Get(handle));
    return component && component->Object() ? json(ComponentPathOf(*component)) : json(nullptr);
}

// --- reading -----------------------------------------------------------------

// One pass over a value: checking only (no address) or writing.
class Converter {
  public:
    Converter(const ReferenceResolver& resolve, bool apply) : resolve(resolve), apply(apply) {}

    // `address` is null in a checking pass. In a writing pass it must point to the C++ type that
    // belongs to `type.kind`, since Put casts it without a check.
    Error Value(const json& v, const TypeDesc& type, void* address) {
        switch (type.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean())
                    return Got("true or false", v);
                Put<bool>(address, v.get<bool>());
                return std::nullopt;
            case FieldKind::Int: {
                if (!v.is_number())
                    return Got("an int", v);
                std::optional<int32_t> i = IntOf(v);
                if (!i) {
                    // Two different failures: 2.5 is not whole and is reported as a wrong type,
                    // while 3000000000 and 1e10 are whole but too large and are reported as out of
                    // range.
                    return v.is_number_float() && std::floor(v.get<double>()) != v.get<double>()
                               ? Got("an int", v)
                               : JsonFile::Describe(v) + " is out of the int range";
                }
                Put<int32_t>(address, *i);
                return std::nullopt;
            }
            case FieldKind::Float: {
                if (!v.is_number())
                    return Got("a number", v);
                std::optional<float> f = FloatOf(v);
                if (!f)
                    return JsonFile::Describe(v) + " is out of the float range";
                Put<float>(address, *f);
                return std::nullopt;
            }
            case FieldKind::Text:
                if (!v.is_string())
                    return Got("text", v);
                Put<std::string>(address, v.get<std::string>());
                return std::nullopt;
            case FieldKind::Vector3: {
                float n[3];
                size_t count = 0;
                if (auto e = NumbersOf(v, 3, 3, "[x, y, z]", n, count))
                    return e;
                Put<Vector3>(address, Vector3{n[0], n[1], n[2]});
                return std::nullopt;
            }
            case FieldKind::Quaternion:
                return ReadQuaternion(v, address);
            case FieldKind::Color: {
                float n[4] = {1, 1, 1, 1};
                size_t count = 0;
                if (auto e = NumbersOf(v, 3, 4, "[r, g, b] or [r, g, b, a]", n, count))
                    return e;
                Put<Color>(address, Color{n[0], n[1], n[2], n[3]});
                return std::nullopt;
            }
            case FieldKind::Object:
                return ReadObject(v, type, address);
            case FieldKind::Component:
                return ReadComponent(v, type, address);
            case FieldKind::Template:
                return ReadTemplate(v, type, address);
            case FieldKind::Binding:
                return ReadBinding(v, type, address);
            case FieldKind::Enum:
                return ReadEnum(v, type, address);
            case FieldKind::Struct:
                return ReadStruct(v, type, address);
            case FieldKind::List:
                return ReadList(v, type, address);
            case FieldKind::Asset:
                return ReadAsset(v, type, address);
        }
        return "unsupported field kind";
    }

    Error Field(const json& v, const FieldInfo& field, void* owner) {
        if (field.address) {
            return Value(v, *field.type, apply ? field.address(owner) : nullptr);
        }
        // Fields without an address are properties, read into a local scalar and passed to the
        // setter. A kind that ScalarOfKind does not cover, or a missing setter, is refused already
        // in the checking pass.
        std::optional<FieldScalar> scalar = ScalarOfKind(field.type->kind);
        if (!scalar || !field.set)
            return "field \"" + field.name + "\" cannot be set";
        // Properties take whole values, so the local copy is always written.
        void* slot = std::visit([](auto& x) -> void* { return &x; }, *scalar);
        if (auto e = Converter(resolve, true).Value(v, *field.type, slot))
            return e;
        // The setter is the only step here that reaches the owner, so the checking pass, whose
        // owner is null, must stop short of it.
        if (apply)
            field.set(owner, *scalar);
        return std::nullopt;
    }

  private:
    template <class T>
    void Put(void* address, T value) {
        if (apply)
            *static_cast<T*>(address) = std::move(value);
    }

    Error ReadQuaternion(const json& v, void* address) {
        float n[4];
        size_t count = 0;
        if (auto e = NumbersOf(v, 3, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]", n,
                               count)) {
            return e;
        }
        Quaternion q;
        if (count == 3) {
            q = Quaternion::Euler(n[0], n[1], n[2]);
        } else {
            q = Quaternion{n[0], n[1], n[2], n[3]};
            // [0, 0, 0, 2] has length 2 and is scaled to [0, 0, 0, 1], while a length within
            // 0.00001 of 1 is left alone. A length near zero is refused first, because normalizing
            // would divide by it.
            float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            if (length < 1e-6f)
                return "a rotation [x, y, z, w] cannot be all zeros";
            // Already unit values are kept bit for bit.
            if (std::abs(length - 1.0f) > 1e-5f)
                q = q.Normalized();
        }
        Put<Quaternion>(address, q);
        return std::nullopt;
    }

    // The parsed reference of a string field value, or the error.
    std::optional<ReferencePath> Reference(const json& v, const std::string& form, Error& error) {
        // Only parses the text; whether it names something is left to Resolve. `error` is set
        // exactly when nothing is returned, and callers rely on that when they pass it on.
        if (!v.is_string()) {
            error = Got(form, v);
            return std::nullopt;
        }
        std::string problem;
        std::optional<ReferencePath> ref = ReferencePath::Parse(v.get<std::string>(), problem);
        if (!ref)
            error = problem;
        return ref;
    }

    // `v` must be a string, which Reference has checked by then. This runs in both passes, so a
    // name that leads nowhere is found before anything is written, and the resolver is called
    // again for the write. `handle` is set only on success.
    Error Resolve(const json& v, const TypeDesc& type, Handle& handle) {
        std::string problem;
        std::optional<Handle> found = resolve(v.get<std::string>(), type, problem);
        if (!found)
            return problem.empty() ? "\"" + v.get<std::string>() + "\" names nothing" : problem;
        handle = *found;
        return std::nullopt;
    }

    Error ReadObject(const json& v, const TypeDesc& type, void* address) {
        if (v.is_null()) {
            Put<ObjectRef>(address, ObjectRef{});
            return std::nullopt;
        }
        Error error;
        auto ref = Reference(v, "an object reference \"@Path\" or null", error);
        if (!ref)
            return error;
        // A type part asks for a component, and ObjectJson later casts the stored handle to
        // SceneObject unchecked, so a component's handle must not get in here.
        if (!ref->typeName.empty()) {
            return "an object reference takes no component type: " + JsonFile::Describe(v);
        }
        ObjectRef value;
        if (auto e = Resolve(v, type, value.handle))
            return e;
        Put<ObjectRef>(address, value);
        return std::nullopt;
    }

    Error ReadComponent(const json& v, const TypeDesc& type, void* address) {
        if (v.is_null()) {
            Put<Handle>(address, Handle{});  // a Ref<T> is its handle
            return std::nullopt;
        }
        Error error;
        auto ref = Reference(v, "a component reference \"@Path:Type\" or null", error);
        if (!ref)
            return error;
        // Types are checked before the lookup: the field's own type must be registered, and the
        // type wanted by the text must be that type or derived from it. A Collider field takes
        // "@Box:BoxCollider" if BoxCollider derives from Collider, but not "@Box:Light" if Light
        // does not.
        const TypeInfo* fieldType = TypeRegistry::Find(type.cppType);
        if (!fieldType) {
            return "the field's component type " + ShortTypeName(type.cppType) +
                   " is not registered";
        }
        std::string problem;
        std::optional<const TypeInfo*> named = ref->WantedType(type, problem);
        if (!named)
            return problem;
        if (!(*named)->IsA(*fieldType)) {
            return JsonFile::Describe(v) + " names a " + (*named)->name +
                   " component, which is no " + fieldType->name;
        }
        Handle handle;
        if (auto e = Resolve(v, type, handle))
            return e;
        Put<Handle>(address, handle);
        return std::nullopt;
    }

    Error ReadTemplate(const json& v, const TypeDesc& type, void* address) {
        if (v.is_null()) {
            Put<TemplateRef>(address, TemplateRef{});
            return std::nullopt;
        }
        Error error;
        auto ref = Reference(v, "a template reference \"@template:Id\" or null", error);
        if (!ref)
            return error;
        if (!ref->toTemplate || !ref->path.empty() || !ref->typeName.empty()) {
            return Got("a template reference \"@template:Id\"", v);
        }
        TemplateRef value;
        if (auto e = Resolve(v, type, value.object.handle))
            return e;
        Put<TemplateRef>(address, value);
        return std::nullopt;
    }

    // Checks the shape first, then the method against the target's type, and the target itself
    // last, so a wrong method name is reported before a missing object. The handler is looked up
    // on the type named in the text, which needs no live component.
    Error ReadBinding(const json& v, const TypeDesc& type, void* address) {
        if (!v.is_object()) {
            return Got("a binding {\"target\": \"@Path:Type\", \"method\": \"Name\"}", v);
        }
        for (const auto& [key, unused] : v.items()) {
            if (key != "target" && key != "method" && key != "arg") {
                return "/" + key + ": unknown binding key (a binding has target, method, arg)";
            }
        }
        if (!v.contains("target"))
            return "missing \"target\"";
        if (!v.contains("method"))
            return "missing \"method\"";
        // On a const json, operator[] with an absent key is undefined behavior, so both contains
        // tests must come first.
        const json& target = v["target"];
        const json& methodJson = v["method"];
        if (!methodJson.is_string() || methodJson.get<std::string>().empty()) {
            return Nested("/method", Got("a handler name", methodJson));
        }
        std::string method = methodJson.get<std::string>();
        HandlerArg arg;
        if (v.contains("arg")) {
            std::optional<HandlerArg> given = ArgOf(v["arg"]);
            // ArgOf turns null into the empty argument, which below means that no argument was
            // given. An explicit null is refused here, so leaving out the key is the one way to
            // say that.
            if (!given || v["arg"].is_null()) {
                return Nested("/arg", Got("a bool, number or text", v["arg"]));
            }
            arg = *given;
        }
        Error error;
        auto ref = Reference(target, "a target \"@Path\" or \"@Path:Type\"", error);
        if (!ref)
            return Nested("/target", *error);
        if (ref->toTemplate)
            return Nested("/target", "a binding cannot target a template");
        if (ref->typeName.empty()) {
            // An object target only switches the object on or off.
            if (method != "SetActive") {
                return Nested("/method", "an object target only binds \"SetActive\", not " +
                                             Quote(method) + " (name a component with \":Type\")");
            }
            // With "arg": 1 the variant holds an int and the error points to /arg. Without the key
            // there is no such position, so it points to /method.
            if (!std::holds_alternative<bool>(arg)) {
                return Nested(v.contains("arg") ? "/arg" : "/method",
                              "SetActive needs a bool argument");
            }
        } else {
            const TypeInfo* targetType = TypeRegistry::Find(ref->typeName);
            if (!targetType) {
                return Nested("/target", "unknown component type " + Quote(ref->typeName));
            }
            const HandlerInfo* handler = targetType->FindHandler(method);
            if (!handler) {
                return Nested("/method", targetType->name + " has no handler " + Quote(method));
            }
            std::string full = targetType->name + "." + method;
            if (std::holds_alternative<std::monostate>(arg)) {
                if (!handler->noArg) {
                    return Nested("/method", full + " needs an argument (" +
                                                 ArgKindName(handler->argKind) + ")");
                }
            } else {
                if (!handler->withArg)
                    return Nested("/arg", full + " takes no argument");
                if (auto e = CheckArgKind(handler->argKind, arg))
                    return Nested("/arg", *e);
            }
        }
        Binding value;
        if (auto e = Resolve(target, type, value.target))
            return Nested("/target", *e);
        // Write uses this flag to choose between ObjectJson and ComponentJson, so it must match
        // the handle just resolved; a wrong flag would cast the handle to the wrong class.
        value.targetIsObject = ref->typeName.empty();
        value.method = std::move(method);
        value.arg = std::move(arg);
        Put<Binding>(address, std::move(value));
        return std::nullopt;
    }

    Error ReadEnum(const json& v, const TypeDesc& type, void* address) {
        const EnumInfo* info = TypeRegistry::FindEnum(type.cppType);
        std::string enumName = info ? info->name : ShortTypeName(type.cppType);
        int32_t raw = 0;
        if (v.is_string()) {
            if (!info)
                return "enumeration " + enumName + " has no registered member names";
            std::string name = v.get<std::string>();
            bool found = false;
            std::string names;
            // There is no early exit: the loop also gathers the names for the error text, and if a
            // name were registered twice the last value would win.
            for (const auto& [member, value] : info->members) {
                if (member == name) {
                    raw = value;
                    found = true;
                }
                names += (names.empty() ? "" : ", ") + member;
            }
            if (!found)
                return "unknown " + enumName + " " + Quote(name) + " (one of " + names + ")";
        } else if (v.is_number()) {
            std::optional<int32_t> i = IntOf(v);
            if (!i)
                return Got("a member name of " + enumName, v);
            // A number is compared with the members only if the enumeration is registered;
            // otherwise any int32 passes. With members 0, 1 and 2 the number 3 is refused.
            if (info) {
                bool known = false;
                for (const auto& member : info->members) known = known || member.second == *i;
                if (!known)
                    return std::to_string(*i) + " is no value of " + enumName;
            }
            raw = *i;
        } else {
            return Got("a member name of " + enumName, v);
        }
        if (apply)
            type.enumSet(address, raw);
        return std::nullopt;
    }

    Error ReadStruct(const json& v, const TypeDesc& type, void* address) {
        const StructInfo* info = TypeRegistry::FindStruct(type.cppType);
        if (!info)
            return "struct type " + ShortTypeName(type.cppType) + " is not registered";
        if (!v.is_object())
            return Got("an object of " + info->name + " fields", v);
        // Walks the JSON keys and not the struct's fields, so a field absent from the JSON keeps
        // its present value. nlohmann::json keeps keys sorted, so fields are written in
        // alphabetical order, not in order of registration.
        for (const auto& [key, value] : v.items()) {
            const FieldInfo* field = info->FindField(key);
            std::string sub = JsonFile::Child("", key);
            if (!field)
                return sub + ": " + info->name + " has no field " + Quote(key);
            if (auto e = Field(value, *field, address))
                return Nested(sub, *e);
        }
        return std::nullopt;
    }

    Error ReadList(const json& v, const TypeDesc& type, void* address) {
        if (!v.is_array())
            return Got("a list [...]", v);
        // Resizing has to come before any element address is taken, because it may move the
        // elements. In a checking pass the list is not touched and each element is checked with a
        // null address.
        if (apply)
            type.listResize(address, v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            void* element = apply ? type.listAt(address, i) : nullptr;
            if (auto e = Value(v[i], *type.element, element)) {
                return Nested("/" + std::to_string(i), *e);
            }
        }
        return std::nullopt;
    }

    Error ReadAsset(const json& v, const TypeDesc& type, void* address) {
        // The checking pass accepts any text here: assetSet tests the name and stores it in one
        // call, so it needs a real target.
        std::string assetName = ShortTypeName(type.cppType);
        if (!v.is_string())
            return Got("the name of a " + assetName, v);
        // Names are only known to the asset itself, so the check happens on writing.
        if (apply && !type.assetSet(address, v.get<std::string>())) {
            return "unknown " + assetName + " " + Quote(v.get<std::string>());
        }
        return std::nullopt;
    }

    const ReferenceResolver& resolve;
    bool apply;
};

// The checking pass gets a null owner, and the second pass repeats the same conversion against the
// real one. A property's setter is thus called once, after its value has passed the first pass.
Error ReadField(const FieldInfo& field, void* owner, const json& value,
                const ReferenceResolver& resolve) {
    if (auto e = Converter(resolve, false).Field(value, field, nullptr))
        return e;
    return Converter(resolve, true).Field(value, field, owner);
}

// Mirrors Field: a value in memory goes through Write, a property through its getter, and a
// property without a getter gives null. The const_cast is there because the accessor takes a
// mutable pointer; the value is only read.
json WriteField(const FieldInfo& field, const void* owner) {
    if (field.address)
        return FieldJson::Write(*field.type, field.address(const_cast<void*>(owner)));
    return field.get ? ScalarJson(field.get(owner)) : json(nullptr);
}

}  // namespace

// Checks the entire value before the first write, so a number list with text as its third element
// is neither resized nor half filled.
std::optional<std::string> FieldJson::Read(const json& value, const TypeDesc& type, void* address,
                                           const ReferenceResolver& resolve) {
    if (auto e = Converter(resolve, false).Value(value, type, nullptr))
        return e;
    return Converter(resolve, true).Value(value, type, address);
}

json FieldJson::Write(const TypeDesc& type, const void* address) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(address);
        case FieldKind::Int:
            return *static_cast<const int32_t*>(address);
        case FieldKind::Float:
            return FloatJson(*static_cast<const float*>(address));
        case FieldKind::Text:
            return *static_cast<const std::string*>(address);
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(address);
            return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
        }
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(address);
            // All four components are written and not Euler degrees: reading keeps a unit
            // quaternion as it is, while three numbers would go through an angle conversion.
            return json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(address);
            return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
        }
        case FieldKind::Object:
            return ObjectJson(static_cast<const ObjectRef*>(address)->handle);
        case FieldKind::Component:
            return ComponentJson(*static_cast<const Handle*>(address));
        case FieldKind::Template:
            return ObjectJson(static_cast<const TemplateRef*>(address)->object.handle);
        case FieldKind::Binding: {
            const auto& b = *static_cast<const Binding*>(address);
            json out = {
                {"target", b.targetIsObject ? ObjectJson(b.target) : ComponentJson(b.target)},
                {"method", b.method}};
            // An absent argument is left out and not written as null, since ReadBinding refuses a
            // null "arg".
            if (!std::holds_alternative<std::monostate>(b.arg))
                out["arg"] = ArgJson(b.arg);
            return out;
        }
        case FieldKind::Enum: {
            int32_t raw = type.enumGet(address);
            if (const EnumInfo* info = TypeRegistry::FindEnum(type.cppType)) {
                // The first member with the value wins when two names share it. A value without a
                // name, or an unregistered enumeration, falls through to the plain number.
                for (const auto& [name, value] : info->members) {
                    if (value == raw)
                        return name;
                }
            }
            return raw;
        }
        case FieldKind::Struct: {
            json out = json::object();
            // Properties are among the fields, so getters may run here. An unregistered struct
            // type is written as an empty object.
            if (const StructInfo* info = TypeRegistry::FindStruct(type.cppType)) {
                for (const FieldInfo& f : info->fields) out[f.name] = WriteField(f, address);
            }
            return out;
        }
        case FieldKind::List: {
            json out = json::array();
            size_t n = type.listSize(address);
            for (size_t i = 0; i < n; ++i) {
                out.push_back(Write(*type.element, type.listAt(const_cast<void*>(address), i)));
            }
            return out;
        }
        case FieldKind::Asset:
            return type.assetName(address);
    }
    return nullptr;
}

std::optional<std::string> FieldJson::SetField(Component& component, const std::string& fieldName,
                                               const json& value,
                                               const ReferenceResolver& resolve) {
    const TypeInfo& type = component.Type();
    const FieldInfo* field = type.FindField(fieldName);
    if (!field)
        return type.name + " has no field " + Quote(fieldName);
    // Field accessors take an untyped owner, so the pointer must come from type.self and not
    // straight from the Component.
    return ReadField(*field, type.self(&component), value, resolve);
}

// Only an unknown field name gives nothing, and only then is `error` set here. A null JSON value
// is a real result, such as an empty reference, and not a failure.
std::optional<json> FieldJson::GetField(const Component& component, const std::string& fieldName,
                                        std::string& error) {
    const TypeInfo& type = component.Type();
    const FieldInfo* field = type.FindField(fieldName);
    if (!field) {
        error = type.name + " has no field " + Quote(fieldName);
        return std::nullopt;
    }
    return WriteField(*field, type.self(const_cast<Component*>(&component)));
}

// Statics have a fixed address and no owner, so they need no field lookup and go through the same
// two passes as a bare value.
std::optional<std::string> FieldJson::SetStatic(const StaticInfo& info, const json& value,
                                                const ReferenceResolver& resolve) {
    return Read(value, *info.type, info.address, resolve);
}

json FieldJson::GetStatic(const StaticInfo& info) {
    return Write(*info.type, info.address);
}

// The returned function keeps a reference to `world`, so it must not be called after the world is
// gone. It works in stages: the object is found by template id or by path, and then, if
// NamesComponent says so, one of its components is picked.
ReferenceResolver FieldJson::WorldResolver(World& world) {
    return [&world](const std::string& text, const TypeDesc& type,
                    std::string& error) -> std::optional<Handle> {
        std::optional<ReferencePath> ref = ReferencePath::Parse(text, error);
        if (!ref)
            return std::nullopt;
        SceneObject* object = nullptr;
        if (ref->toTemplate) {
            SceneObject* root = world.FindTemplate(ref->templateId);
            if (!root) {
                error = "no template " + Quote(ref->templateId);
                return std::nullopt;
            }
            object = ref->path.empty() ? root : root->FindPath(ref->path);
        } else {
            object = world.FindPath(ref->path);
        }
        if (!object) {
            error = "no object " + Quote(ref->ObjectText());
            return std::nullopt;
        }
        if (!ref->NamesComponent(type))
            return object->GetHandle();
        std::optional<const TypeInfo*> wanted = ref->WantedType(type, error);
        if (!wanted)
            return std::nullopt;
        // `types` has the same order as the object's components, so the index from PickComponent
        // can be used on Components() directly. Skipping an entry here would shift the index to a
        // different component.
        std::vector<const TypeInfo*> types;
        for (const auto& c : object->Components()) types.push_back(&c->Type());
        std::optional<size_t> index = ref->PickComponent(types, *wanted, error);
        if (!index)
            return std::nullopt;
        return object->Components()[*index]->GetHandle();
    };
}

}  // namespace engine
