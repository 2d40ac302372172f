#pragma once

#include <exception>
#include <string>

namespace engine {

/// An engine error (bad scene name, unknown handler, ...): standard error and
/// the trace (kind "error"), never the game's debug log.
void ReportEngineError(const std::string& what);

/// An exception that escaped a callback, invoke or sequence step of a component
/// of type `typeName`; the frame goes on.
void ReportCallbackError(std::exception_ptr error, const std::string& typeName,
                         const std::string& callback);

/// How many engine errors were reported since the last reset (tests, the runner).
size_t EngineErrorCount();
void ResetEngineErrorCount();

}  // namespace engine
