#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// A component as a T, or null: what dynamic_cast<T*> gives, but the answer is kept per
/// registered type, so lookups after the first compare integers instead of walking type
/// names (the library's dynamic_cast compares type names as strings). Scene objects
/// belong to one thread, and so do these answers.
class ComponentCast {
  public:
    template <class T>
    static T* To(Component* component) {
        const TypeInfo* type = component->TypeIfKnown();
        if (!type)
            return dynamic_cast<T*>(component);
        static const size_t key = NextKey();
        std::vector<int8_t>& answers = type->castAnswers;
        if (key >= answers.size())
            answers.resize(key + 1, kUnknown);
        int8_t& answer = answers[key];
        if (answer == kUnknown) {
            T* cast = dynamic_cast<T*>(component);
            answer = cast ? kYes : kNo;
            return cast;
        }
        if (answer == kNo)
            return nullptr;
        // Types beside Component (an interface a component also has) need the real cast.
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(component);
        else
            return dynamic_cast<T*>(component);
    }

  private:
    static constexpr int8_t kUnknown = -1;
    static constexpr int8_t kNo = 0;
    static constexpr int8_t kYes = 1;

    static size_t NextKey() {
        static std::atomic<size_t> next{0};
        return next++;
    }
};

}  // namespace engine
