#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

/// The one list test behaviours write their callbacks to, as "label:callback"
/// entries in the order they happen. Tests compare whole lists.
class CallbackRecorder {
  public:
    static void Record(std::string entry) { List().push_back(std::move(entry)); }
    static void Clear() { List().clear(); }
    /// The entries so far; the list starts again empty.
    static std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(List());
        return taken;
    }
    static size_t Count(std::string_view entry) {
        return static_cast<size_t>(std::count(List().begin(), List().end(), entry));
    }

  private:
    static std::vector<std::string>& List() {
        static std::vector<std::string> entries;
        return entries;
    }
};

}  // namespace engine::test
