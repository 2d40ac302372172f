#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

/// The argument of a handler called by name: none, or one bool, int, float
/// or text (the forms control bindings, invokes and scenarios can pass).
using HandlerArg = std::variant<std::monostate, bool, int32_t, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, Text };

/// The argument of a message sent by name: none (empty) or any one value
/// (a hit record, an integer, ...).
using MessageArg = std::any;

/// Converts between the numeric forms and checks the kind; throws
/// std::invalid_argument naming what was given when it cannot.
bool ArgAsBool(const HandlerArg& arg);
int32_t ArgAsInt(const HandlerArg& arg);
float ArgAsFloat(const HandlerArg& arg);
const std::string& ArgAsText(const HandlerArg& arg);
const char* ArgKindName(ArgKind kind);
std::string DescribeArg(const HandlerArg& arg);

}  // namespace engine
