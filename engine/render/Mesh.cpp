/*
 * Keeps mesh names valid: the constructor goes through AssignName, which stores a name only after
 * IsValidName accepts it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Fixed ASCII ranges make the result independent of the locale; bytes of accented UTF-8 letters
// fail.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

Mesh::Mesh(std::string_view meshName) {
    if (!AssignName(std::string(meshName))) {
        throw std::invalid_argument("\"" + std::string(meshName) + "\" is not a mesh name");
    }
}

bool Mesh::IsValidName(std::string_view meshName) {
    if (meshName.empty())
        return true;
    // front() relies on the empty name having returned above. A name of 128 bytes passes, 129
    // fails.
    if (meshName.size() > kMaxNameLength || meshName.front() == '.')
        return false;
    return std::all_of(meshName.begin(), meshName.end(), IsNameChar);
}

bool Mesh::AssignName(const std::string& meshName) {
    if (!IsValidName(meshName))
        return false;
    name = meshName;
    return true;
}

bool Mesh::IsPrimitive() const {
    // The match is exact and case-sensitive, so "Box" is no primitive.
    return std::find(kPrimitives.begin(), kPrimitives.end(), name) != kPrimitives.end();
}

}  // namespace engine
