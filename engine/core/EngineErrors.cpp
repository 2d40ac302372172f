/*
 * Counts each engine error and writes it to standard error and the trace. Both report functions
 * share one counter, which runs until it is reset.
 */
#include "engine/core/EngineErrors.h"

#include <iostream>

#include "engine/services/Trace.h"

namespace engine {
namespace {
size_t errorCount = 0;
}

void ReportEngineError(const std::string& what) {
    ++errorCount;
    std::cerr << "engine error: " << what << '\n';
    Trace::Record("error", {{"what", what}});
}

void ReportCallbackError(std::exception_ptr error, const std::string& typeName,
                         const std::string& callback) {
    // Kept when the thrown object does not derive from std::exception, for example a thrown int.
    std::string what = "unknown exception";
    try {
        // Rethrowing gives access to the message; `error` must not be null here.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    ++errorCount;
    std::cerr << "engine error: " << typeName << " " << callback << ": " << what << '\n';
    Trace::Record("error", {{"what", what}, {"behaviour", typeName}, {"callback", callback}});
}

size_t EngineErrorCount() {
    return errorCount;
}
void ResetEngineErrorCount() {
    errorCount = 0;
}

}  // namespace engine
