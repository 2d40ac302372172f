// Messages by name to an object's components, and handler calls by name (button bindings).

#include "engine/core/World.h"

#include <stdexcept>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void World::SendMessage(SceneObject* object, std::string_view message, const MessageArg& arg) {
    if (!object || !object->activeInHierarchy)
        return;
    std::optional<uint32_t> id = TypeRegistry::FindMessageId(message);
    if (!id)
        return;
    struct Receiver {
        Component* component;
        const MessageHandler* handler;
    };
    // Receivers are fixed when the message is sent.
    Receiver fixed[16];
    std::vector<Receiver> more;
    size_t count = 0;
    for (const auto& c : object->components) {
        if (const MessageHandler* h = c->Type().FindMessage(*id)) {
            if (count < std::size(fixed)) {
                fixed[count++] = {c.get(), h};
            } else {
                more.push_back({c.get(), h});
            }
        }
    }
    auto deliver = [&](const Receiver& r) {
        try {
            (*r.handler)(*r.component, arg);
        } catch (...) {
            ReportCallbackError(std::current_exception(), r.component->Type().name,
                                "message " + std::string(message));
        }
    };
    for (size_t i = 0; i < count; ++i) deliver(fixed[i]);
    for (const Receiver& r : more) deliver(r);
}

void World::CallHandler(Component& target, std::string_view handler, const HandlerArg& arg) {
    const HandlerInfo* h = target.Type().FindHandler(handler);
    if (!h) {
        throw std::invalid_argument(target.Type().name + " has no handler \"" +
                                    std::string(handler) + "\"");
    }
    if (std::holds_alternative<std::monostate>(arg)) {
        if (!h->noArg) {
            throw std::invalid_argument(target.Type().name + "." + std::string(handler) +
                                        " needs a " + ArgKindName(h->argKind) + " argument");
        }
        h->noArg(target);
        return;
    }
    if (!h->withArg) {
        throw std::invalid_argument(target.Type().name + "." + std::string(handler) +
                                    " takes no argument");
    }
    h->withArg(target, arg);
}

}  // namespace engine
