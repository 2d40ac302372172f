#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// A mesh by name, as scene data gives it: one of the built-in primitives ("quad", "box",
/// "sphere", "capsule", "plane") or a model's part by its name (the pieces of a wreck). The
/// empty name is no mesh. Names are plain: letters, digits, '_', '-' and '.', not starting
/// with '.', at most kMaxNameLength bytes, so the window can look a model up by it.
class Mesh {
  public:
    static constexpr std::array<std::string_view, 5> kPrimitives = {"quad", "box", "sphere",
                                                                    "capsule", "plane"};
    static constexpr std::size_t kMaxNameLength = 128;

    /// No mesh.
    Mesh() = default;
    /// The mesh named `name`; throws std::invalid_argument for a name AssignName refuses.
    explicit Mesh(std::string_view name);

    /// Takes `meshName` when it is a valid name (or "" for none); false and no change otherwise.
    bool AssignName(const std::string& meshName);
    std::string AssetName() const { return name; }
    const std::string& Name() const { return name; }

    bool IsSet() const { return !name.empty(); }
    /// One of kPrimitives.
    bool IsPrimitive() const;

    bool operator==(const Mesh&) const = default;

    /// True for "" and for a name a Mesh may carry.
    static bool IsValidName(std::string_view meshName);

  private:
    std::string name;
};

}  // namespace engine
