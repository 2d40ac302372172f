/*
 * Tests a number for a physics setter and reports a refusal as an engine error; it changes nothing
 * itself, so the setter must return on false.
 */
#include "engine/physics/ValueCheck.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

bool ValueCheck::Accepts(const Component& owner, const char* field, float value, bool allowZero) {
    // NaN and both infinities fail the first test. Negative zero equals 0, so it passes with
    // allowZero.
    if (std::isfinite(value) && (value > 0 || (allowZero && value == 0)))
        return true;
    const SceneObject* object = owner.Object();
    std::ostringstream what;
    what << owner.Type().name << " on \"" << (object ? object->Name() : std::string("?"))
         << "\": " << field << " must be a finite number "
         << (allowZero ? "of at least 0" : "above 0") << ", not " << value
         << "; kept the old value";
    ReportEngineError(what.str());
    return false;
}

}  // namespace engine
