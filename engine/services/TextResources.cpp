#include "engine/services/TextResources.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

using Layer = std::map<std::string, std::string, std::less<>>;

struct ResourceState {
    std::mutex mutex;
    Layer compiled;
    Layer runtime;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

}  // namespace

void TextResources::Add(std::string name, std::string text) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    s.runtime.insert_or_assign(std::move(name), std::move(text));
}

void TextResources::AddCompiled(std::string name, std::string text) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    s.compiled.insert_or_assign(std::move(name), std::move(text));
}

const std::string* TextResources::Find(std::string_view name) {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    if (auto it = s.runtime.find(name); it != s.runtime.end())
        return &it->second;
    if (auto it = s.compiled.find(name); it != s.compiled.end())
        return &it->second;
    return nullptr;
}

void TextResources::ResetForTests() {
    ResourceState& s = State();
    std::lock_guard lock(s.mutex);
    s.runtime.clear();
}

}  // namespace engine
