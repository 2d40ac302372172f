#pragma once

#include <cstddef>
#include <string>

namespace engine::test {

/// `part` written `count` times: deep or long inputs made by the test itself.
inline std::string Repeated(const std::string& part, size_t count) {
    std::string out;
    out.reserve(part.size() * count);
    for (size_t i = 0; i < count; ++i) out += part;
    return out;
}

}  // namespace engine::test
