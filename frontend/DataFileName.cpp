/*
 * Tries the name on a throwaway clip, whose AssignName applies the rule.
 */
#include "frontend/DataFileName.h"

#include "engine/audio/AudioClip.h"

bool DataFileName::IsPlain(const std::string& name) {
    engine::AudioClip probe;
    return !name.empty() && name.front() != '.' && probe.AssignName(name);
}
