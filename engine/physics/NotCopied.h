#pragma once

namespace engine {

/// A member that a copy of its owner starts afresh with (a spawned copy of a
/// collider is not registered yet, a copied body has no pending move).
template <class T>
struct NotCopied {
    T value{};

    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
};

}  // namespace engine
