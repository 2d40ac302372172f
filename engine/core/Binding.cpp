/*
 * Fires a control binding by looking its target up anew on each call, then running SetActive or a
 * registered handler.
 */
#include "engine/core/Binding.h"

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Binding::Invoke() const {
    void* entity = HandleTable::Instance().Get(target);
    if (!entity)
        return;
    try {
        if (targetIsObject) {
            // The table returns an untyped pointer, so `targetIsObject` must agree with what the
            // handle refers to.
            auto* object = static_cast<SceneObject*>(entity);
            if (method != "SetActive") {
                throw std::invalid_argument("objects only bind SetActive, not " + method);
            }
            object->SetActive(ArgAsBool(arg));
            return;
        }
        World::CallHandler(*static_cast<Component*>(entity), method, arg);
    } catch (...) {
        // The wrong-method exception above ends here too.
        ReportCallbackError(std::current_exception(), "binding", method);
    }
}

}  // namespace engine
