/*
 * Reads a variant argument as the kind a handler expects. Int and float stand in for each other
 * where the value allows it, while bool and text must match exactly. A mismatch throws, with
 * DescribeArg's rendering of the value in the message.
 */
#include "engine/core/HandlerArg.h"

#include <cmath>
#include <stdexcept>

namespace engine {

std::string DescribeArg(const HandlerArg& arg) {
    // The case numbers are positions in the HandlerArg variant, so reordering its types means
    // renumbering here.
    switch (arg.index()) {
        case 0:
            return "no argument";
        case 1:
            return std::get<bool>(arg) ? "true" : "false";
        case 2:
            return std::to_string(std::get<int32_t>(arg));
        case 3:
            return std::to_string(std::get<float>(arg));
        default:
            return "\"" + std::get<std::string>(arg) + "\"";
    }
}

bool ArgAsBool(const HandlerArg& arg) {
    if (auto* b = std::get_if<bool>(&arg))
        return *b;
    throw std::invalid_argument("expected a bool argument, got " + DescribeArg(arg));
}

int32_t ArgAsInt(const HandlerArg& arg) {
    if (auto* i = std::get_if<int32_t>(&arg))
        return *i;
    // A fractional value is refused rather than rounded: 3.0 gives 3, while 2.5 throws with "got
    // 2.500000".
    if (auto* f = std::get_if<float>(&arg); f && std::floor(*f) == *f) {
        return static_cast<int32_t>(*f);
    }
    throw std::invalid_argument("expected an int argument, got " + DescribeArg(arg));
}

float ArgAsFloat(const HandlerArg& arg) {
    if (auto* f = std::get_if<float>(&arg))
        return *f;
    // Large ints can round on the way: 16777217 becomes 16777216.
    if (auto* i = std::get_if<int32_t>(&arg))
        return static_cast<float>(*i);
    throw std::invalid_argument("expected a float argument, got " + DescribeArg(arg));
}

// The result refers into `arg`, so it holds only while that variant lives unchanged.
const std::string& ArgAsText(const HandlerArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg))
        return *s;
    throw std::invalid_argument("expected a text argument, got " + DescribeArg(arg));
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Text:
            return "text";
    }
    return "?";
}

}  // namespace engine
